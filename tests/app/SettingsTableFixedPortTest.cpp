#include "app/Globals.h"
#include "app/SettingsTable.h"
#include "link/CacheFiles.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/SentCommands.h"
#include "tests/support/TempMusicFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

// The save, the load and the device-cache restore, each through its own
// entry point (the top bar's save, the load of a parameter file, reply R,K),
// all reach the panels through the one settings table: a row put wrong shows
// in what a save writes, in what a load restores and sends, or in what R,K
// restores and sends.
namespace
{
using Setting = ParameterFormat::Setting;

struct SettingsTableTest : public ::testing::Test
{
    ~SettingsTableTest() override
    {
        view.reset();
        sendCommand.setCurrentIpAddr ({});
        closeAllAlerts();
        pumpMessages();
    }

    // A main view as the program starts it, its start-up notifications
    // delivered while no unit is chosen; then the unit on loopback is.
    MainContentComponent& freshView()
    {
        sendCommand.setCurrentIpAddr ({});
        view.reset();
        view = std::make_unique<MainContentComponent>();
        pumpMessages (50);
        sendCommand.setCurrentIpAddr ("127.0.0.1");
        device.drain (20);
        return *view;
    }

    // Saves through the top bar as the file menu does; the file's text.
    juce::String save()
    {
        const auto file = music.file ("room.parameter");
        view->topComponent.startParameterSave (file);
        EXPECT_TRUE (pumpMessagesUntil ([] { return shownAlertTexts().contains (" . save parameter ok!"); }, 20000));
        closeAllAlerts();
        pumpMessages();
        return file.loadFileAsString();
    }

    // Loads a file of the given settings children through the top bar; the
    // commands that reached the unit, during the load and after it, other
    // than the load's own M,N.
    juce::StringArray load (const juce::String& children)
    {
        auto file = music.file ("one.parameter");
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n \n<allValue>" + children + "</allValue>");
        view->topComponent.OpenPara (file);
        pumpMessages (100);
        return commandsSent();
    }

    juce::StringArray commandsSent()
    {
        juce::StringArray lines;

        for (const auto& m : device.drain (100))
            if (m.letters().isNotEmpty() && m.letters() != "MN")
                lines.add (describeCommand (m));

        return lines;
    }

    // A setting as a save writes it.
    juce::String shown (Setting setting)
    {
        const auto& element = *std::find_if (ParameterFormat::settings.begin(), ParameterFormat::settings.end(),
                                             [setting] (const auto& e) { return e.setting == setting; });
        return ParameterFormat::textOf (element.kind, SettingsTable::rowOf (setting).read (*view));
    }

    TempMusicFolder music;
    UdpListener device;
    std::unique_ptr<MainContentComponent> view;
};

// One setting changed on its panel, as its text in a save, and the commands
// its load into a fresh view sends.
struct Change
{
    Setting setting;
    void (*set) (MainContentComponent&);
    const char* saved;
    juce::StringArray loadSends;
};

const Change changes[] = {
    {Setting::micGain, [] (MainContentComponent& v) { v.leftComponent.setMlValue (150.0f); }, "150", {"ML 150"}},
    {Setting::signal, [] (MainContentComponent& v) { v.leftComponent.setNlValue (-20.0f); }, "-20", {"NL -20"}},
    {Setting::m48v, [] (MainContentComponent& v) { v.leftComponent.setM48v (true); }, "1", {"MT 5 1", "CR 1", "MD 83"}},
    {Setting::muteStatus, [] (MainContentComponent& v) { v.rightComponent.setMuteStatus1 (false); }, "0", {"MU 0"}},
    {Setting::bypassStatus, [] (MainContentComponent& v) { v.rightComponent.setByPassStatus (false); }, "0", {"OP 1"}},
    {Setting::masterValue,
     [] (MainContentComponent& v) { v.rightComponent.setMasterSliderValue (-12.0f); },
     "-12",
     {"GA -12"}},
    {Setting::anaAes, [] (MainContentComponent& v) { v.rightComponent.setAnalogComboValue (1); }, "1", {"SE 1"}},
    {Setting::clockSource,
     [] (MainContentComponent& v) { v.bottomSystemComponent.setComboCSValue (5); },
     "5",
     {"CS 2"}},
    {Setting::sampleClock,
     [] (MainContentComponent& v) { v.bottomSystemComponent.setLabelSL ("96k Hz"); },
     "96k Hz",
     {}},
    {Setting::stereoFormat, [] (MainContentComponent& v) { v.bottomSystemComponent.setComboSFValue (2); }, "2", {}},
    {Setting::with,
     [] (MainContentComponent& v) { v.bottomSystemComponent.setComboSubValue (3); },
     "3",
     {"FO 4", "PN 0"}},
    {Setting::amptitude,
     [] (MainContentComponent& v) { v.bottomSystemComponent.setComboFilterValue (2); },
     "2",
     {"AP 512"}},
    {Setting::red, [] (MainContentComponent& v) { v.centerComponent.responsePage.setCurrentPosRed (321); }, "321", {}},
    {Setting::green,
     [] (MainContentComponent& v) { v.centerComponent.responsePage.setCurrentPosGreen (222); },
     "222",
     {}},
    {Setting::blue,
     [] (MainContentComponent& v) { v.centerComponent.responsePage.setCurrentPosBlue (111); },
     "111",
     {}},
    {Setting::m1mute, [] (MainContentComponent& v) { v.bottomPanelComponent.setM1Mute (true); }, "1", {"MT 1 1"}},
    {Setting::m2mute, [] (MainContentComponent& v) { v.bottomPanelComponent.setM2Mute (true); }, "1", {"MT 2 1"}},
    {Setting::m3mute, [] (MainContentComponent& v) { v.bottomPanelComponent.setM3Mute (true); }, "1", {"MT 3 1"}},
    {Setting::m4mute, [] (MainContentComponent& v) { v.bottomPanelComponent.setM4Mute (true); }, "1", {"MT 4 1"}},
    {Setting::freq1, [] (MainContentComponent& v) { v.bottomPanelComponent.setFreq1 (120); }, "120", {}},
    {Setting::freq2, [] (MainContentComponent& v) { v.bottomPanelComponent.setFreq2 (2500); }, "2500", {}},
    {Setting::freq3, [] (MainContentComponent& v) { v.bottomPanelComponent.setFreq3 (9000); }, "9000", {}},
    {Setting::level1,
     [] (MainContentComponent& v) { v.bottomPanelComponent.setSliderValueLevel1 (-3.0f); },
     "-3",
     {"LV 1 -3"}},
    {Setting::level3,
     [] (MainContentComponent& v) { v.bottomPanelComponent.setSliderValueLevel3 (-2.0f); },
     "-2",
     {"LV 3 -2"}},
    {Setting::level5,
     [] (MainContentComponent& v) { v.bottomPanelComponent.setSliderValueLevel5 (-5.0f); },
     "-5",
     {"LV 5 -5"}},
    {Setting::level7,
     [] (MainContentComponent& v) { v.bottomPanelComponent.setSliderValueLevel7 (-7.0f); },
     "-7",
     {"LV 7 -7"}},
    {Setting::textNote,
     [] (MainContentComponent& v) { v.bottomMeasureComponent.getTextNote()->setText ("room \"A\" & <b>", false); },
     "room \"A\" & <b>",
     {}},
};
} // namespace

TEST_F (SettingsTableTest, EachSettingIsSavedAndLoadedThroughItsRow)
{
    auto& before = freshView();

    for (const auto& change : changes)
    {
        ASSERT_NE (shown (change.setting), change.saved) << "already shown at start: " << change.saved;
        change.set (before);
    }

    pumpMessages (100);
    const auto saved = juce::parseXML (save());
    ASSERT_NE (saved, nullptr);

    for (const auto& change : changes)
    {
        const auto& element = *std::find_if (ParameterFormat::settings.begin(), ParameterFormat::settings.end(),
                                             [&change] (const auto& e) { return e.setting == change.setting; });
        const auto* child = saved->getChildByName (element.tag);
        ASSERT_NE (child, nullptr) << element.tag;
        EXPECT_EQ (child->getStringAttribute (element.attribute), change.saved) << element.tag;

        // Into a fresh view, the setting alone.
        freshView();
        const auto sent = load (child->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()));
        EXPECT_EQ (shown (change.setting), change.saved) << element.tag;
        EXPECT_EQ (sent.joinIntoString (", "), change.loadSends.joinIntoString (", ")) << element.tag;
    }
}

// Every setting with a value other than its start, so that a row reading
// the wrong control shows in the bytes; the number formats are the file's.
TEST_F (SettingsTableTest, ASaveWritesTheSettingsByteForByte)
{
    auto& v = freshView();

    for (const auto& change : changes)
        change.set (v);

    pumpMessages (100);
    const auto text = save();
    const auto settings = text.fromFirstOccurrenceOf ("<micGain", true, false);

    EXPECT_EQ (settings, "<micGain ml=\"150\"/>\r\n"
                         "  <signal nl=\"-20\"/>\r\n"
                         "  <m48v m48vValue=\"1\"/>\r\n"
                         "  <muteStatus mute=\"0\"/>\r\n"
                         "  <bypassStatus bypass=\"0\"/>\r\n"
                         "  <masterValue masterValue=\"-12\"/>\r\n"
                         "  <anaAes anaAes=\"1\"/>\r\n"
                         "  <clockSource clockSource=\"5\"/>\r\n"
                         "  <sampleClock sampleClock=\"96k Hz\"/>\r\n"
                         "  <stereoFormat stereoFormat=\"2\"/>\r\n"
                         "  <with with=\"3\"/>\r\n"
                         "  <amptitude amptitude=\"2\"/>\r\n"
                         "  <red red=\"321\"/>\r\n"
                         "  <green green=\"222\"/>\r\n"
                         "  <blue blue=\"111\"/>\r\n"
                         "  <m1mute m1mute=\"1\"/>\r\n"
                         "  <m2mute m2mute=\"1\"/>\r\n"
                         "  <m3mute m3mute=\"1\"/>\r\n"
                         "  <m4mute m4mute=\"1\"/>\r\n"
                         "  <freq1 freq1=\"120\"/>\r\n"
                         "  <freq2 freq2=\"2500\"/>\r\n"
                         "  <freq3 freq3=\"9000\"/>\r\n"
                         "  <level1 level1=\"-3\"/>\r\n"
                         "  <level3 level3=\"-2\"/>\r\n"
                         "  <level5 level5=\"-5\"/>\r\n"
                         "  <level7 level7=\"-7\"/>\r\n"
                         "  <maxNum maxNum=\"0\"/>\r\n"
                         "  <textNote textNote=\"room &quot;A&quot; &amp; &lt;b&gt;\"/>\r\n"
                         "</allValue>\r\n");
}

// R,K restores the register's four settings through their rows, in the
// order the unit has always had them: the band mutes at once, then the
// master gain, the crossover mode and the mic gain as their notifications
// arrive.
TEST_F (SettingsTableTest, RegisterRestoreGoesThroughTheRowsInItsOrder)
{
    auto& v = freshView();

    juce::int32 gainBits;
    const float gain = 0.25f; // -12.04 dB
    std::memcpy (&gainBits, &gain, 4);
    const juce::int32 words[CacheFiles::regWords] = {0, 0, 0, gainBits, 0, 0, 0, 0, 0, 48 + 4, 120, 0, 0b1010, 0};
    ASSERT_TRUE (juce::File (CacheFiles::cachePath (CacheFiles::regName)).replaceWithData (words, sizeof (words)));

    juce::OSCMessage reply{Command::addressPattern};
    reply.addInt32 ('R');
    reply.addInt32 ('K');
    v.receiver.oscMessageReceived (reply);
    pumpMessages (100);

    const struct
    {
        Setting setting;
        const char* restored;
    } restored[] = {{Setting::masterValue, "-12"}, {Setting::stereoFormat, "1"}, {Setting::with, "3"},
                    {Setting::micGain, "120"},     {Setting::m1mute, "0"},       {Setting::m2mute, "1"},
                    {Setting::m3mute, "0"},        {Setting::m4mute, "1"}};

    EXPECT_EQ (commandsSent().joinIntoString (", "), "MT 1 0, MT 2 1, MT 3 0, MT 4 1, GA -12, FO 4, PN 0, ML 120");

    for (const auto& r : restored)
        EXPECT_EQ (shown (r.setting), r.restored) << (int)r.setting;
}

// A setting of the file without its row would be looked up past the table.
TEST (SettingsTableRows, HoldEachSettingOfTheFileOnce)
{
    for (const auto& element : ParameterFormat::settings)
        EXPECT_EQ (std::count_if (SettingsTable::rows.begin(), SettingsTable::rows.end(),
                                  [&element] (const auto& row) { return row.setting == element.setting; }),
                   1)
            << element.tag;
}
