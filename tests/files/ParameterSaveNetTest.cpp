#include "app/MainComponent.h"
#include "link/BlockWriter.h"
#include "link/CacheFiles.h"
#include "tests/curve/CurveTestHelpers.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TempMusicFolder.h"

#include <gtest/gtest.h>

// "Save Parameter File" once the file is chosen: the settings of the main
// view's panels, then the caches collected on the save thread.
namespace
{
struct ParameterSave : public ::testing::Test
{
    ~ParameterSave() override
    {
        closeAllAlerts();
        pumpMessages();
    }

    // Saves and waits for the outcome; the titles of the alerts shown.
    juce::StringArray save (const juce::File& file)
    {
        view.topComponent.startParameterSave (file);
        return outcome();
    }

    // The alerts shown once the progress window has gone.
    static juce::StringArray outcome()
    {
        const auto progressShown = [] { return shownAlertTitles().contains ("busy saving parameters"); };
        EXPECT_TRUE (progressShown());

        for (int i = 0; i < 250 && (progressShown() || shownAlertTitles().isEmpty()); ++i)
            pumpMessages (20);

        auto titles = shownAlertTitles();
        closeAllAlerts();
        pumpMessages();
        return titles;
    }

    std::unique_ptr<juce::XmlElement> parse (const juce::File& file)
    {
        auto root = juce::parseXML (file);
        EXPECT_NE (root, nullptr);
        return root;
    }

    static juce::StringArray tagsOf (const juce::XmlElement& root)
    {
        juce::StringArray tags;

        for (auto* e : root.getChildIterator())
            tags.add (e->getTagName());

        return tags;
    }

    TempMusicFolder music;
    MainContentComponent view;
    juce::File file = music.file ("room.parameter");
};
} // namespace

TEST_F (ParameterSave, WritesTheSettingsInOrderAndSaysSo)
{
    // A press on the measurement panel outside its discs counts result 1.
    auto& measure = view.bottomMeasureComponent;
    measure.mouseDown (mouseAt (measure, {2.0f, 2.0f}));
    measure.getTextNote()->setText ({}, false);

    EXPECT_EQ (save (file), juce::StringArray (" "));
    const auto root = parse (file);
    ASSERT_NE (root, nullptr);

    EXPECT_EQ (tagsOf (*root).joinIntoString (" "),
               "circle0 circle1 p1 p2 currentPos currentPosH micGain signal m48v muteStatus bypassStatus "
               "masterValue anaAes clockSource sampleClock stereoFormat with amptitude red green blue m1mute m2mute "
               "m3mute m4mute freq1 freq2 freq3 level1 level3 level5 level7 maxNum textNote");

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("<micGain ml=\"190\"/>"));
    EXPECT_TRUE (text.contains ("<signal nl=\"-80\"/>"));
    EXPECT_TRUE (text.contains ("<maxNum maxNum=\"1\"/>"));
    EXPECT_TRUE (text.contains ("<textNote textNote=\"\"/>"));
    EXPECT_TRUE (text.contains ("<circle0 x=\"294\" y=\"106\"/>"));

    // A second save holds every element once.
    measure.getTextNote()->setText ("second \"room\"", false);
    EXPECT_EQ (save (file), juce::StringArray (" "));
    const auto again = parse (file);
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (tagsOf (*again), tagsOf (*root));
    EXPECT_EQ (again->getChildByName ("textNote")->getStringAttribute ("textNote"), "second \"room\"");
}

TEST_F (ParameterSave, AFailedWriteIsReportedNotOk)
{
    ASSERT_TRUE (file.replaceWithText ("an earlier save"));

    EXPECT_EQ (save (file.getChildFile ("under-a-file.parameter")), juce::StringArray ("Failed to save file..."));
    EXPECT_EQ (file.loadFileAsString(), "an earlier save");
}

TEST_F (ParameterSave, WaitsForARunOfBlocksToEnd)
{
    // The device is sending the register file when the save starts; the
    // save takes it once it is complete, not half-written.
    const auto word = [] (juce::int32 w)
    {
        juce::MemoryOutputStream out;
        out.writeInt (w);
        return out.getMemoryBlock();
    };

    juce::MemoryOutputStream registers;
    for (int i = 0; i < 14; ++i)
        registers.writeInt (100 + i);

    Receiver::blockWriter.write (word (BlockWriter::regMarker));
    view.topComponent.startParameterSave (file);
    pumpMessages (300);
    Receiver::blockWriter.write (registers.getMemoryBlock());
    Receiver::blockWriter.write (word (BlockWriter::closeMarker));

    EXPECT_EQ (outcome(), juce::StringArray (" "));
    const auto root = parse (file);
    ASSERT_NE (root, nullptr);
    ASSERT_NE (root->getChildByName ("reg13"), nullptr);
    EXPECT_EQ (root->getChildByName ("reg0")->getIntAttribute ("regValue"), 100);
    EXPECT_EQ (root->getChildByName ("reg13")->getIntAttribute ("regValue"), 113);
}
