#include <gtest/gtest.h>

#include "app/KorvadApplication.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/BottomMeasureParts.h"
#include "tests/support/CurveTestHelpers.h"
#include "tests/support/FileDialogs.h"
#include "tests/support/MainViewWithUnit.h"
#include "tests/support/OddFile.h"
#include "tests/support/RightComponentParts.h"
#include "tests/support/SentCommands.h"
#include "tests/support/TempMusicFolder.h"

namespace
{
// The whole main view on the desktop, pressed through its peer as a user
// would, with a unit on loopback that records what arrives. Timer ticks
// are driven by hand.
class MeasureWire : public MainViewWithUnit
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (mouse.ready());
        MainViewWithUnit::SetUp();
    }

    void TearDown() override
    {
        MainViewWithUnit::TearDown();
        TopComponent::timepasted = 15;
        closeAllAlerts();
        pumpMessages (20);
    }

    void measureModeOn()
    {
        view.leftComponent.setM48v (true);
        device.drain (20);
    }

    // A click at main-view coordinates.
    void click (juce::Point<int> p) { mouse.click (p.toFloat()); }

    juce::Point<int> centreOf (juce::Component& c) { return view.getLocalPoint (&c, c.getLocalBounds().getCentre()); }

    // What arrived, without running the message loop: a phase's own timer
    // must not tick while the test drives the ticks.
    juce::StringArray sent (const char* letters = "PN")
    {
        const auto wanted = juce::StringArray::fromTokens (letters, false);
        juce::StringArray lines;

        for (const auto& m : device.drain (30))
            if (wanted.contains (m.letters()))
                lines.add (describeCommand (m));

        return lines;
    }

    bool mainViewHears()
    {
        bool self = false, children = false;
        view.getInterceptsMouseClicks (self, children);
        EXPECT_EQ (self, children);
        return self;
    }

    PeerMouse mouse{view};
    BottomMeasureComponent& panel = view.bottomMeasureComponent;
    BottomMeasureParts parts{panel};
    const juce::Point<int> disc1{21, 471}, disc2{56, 471};
};

// The data blocks that arrived, as "size" or "size:first word" for markers.
juce::StringArray receivedBlocks (UdpListener& device)
{
    juce::StringArray lines;
    pumpMessages (20);

    for (const auto& m : device.drain())
    {
        if (m.letters().isNotEmpty())
            continue;

        EXPECT_EQ (m.typeTags, "b");
        const auto& b = m.args[0].b;
        auto line = juce::String ((int)b.getSize());
        if (b.getSize() == 4)
            line << ":" << (int)juce::ByteOrder::littleEndianInt (b.getData());
        lines.add (line);
    }

    return lines;
}

juce::File writeFile (const TempMusicFolder& folder, const juce::String& name, size_t size)
{
    auto f = folder.music().getSiblingFile ("Documents").getChildFile (name);
    f.deleteFile();
    f.create();
    juce::MemoryBlock bytes (size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (char)('0' + i % 10);
    if (size > 0)
        f.replaceWithData (bytes.getData(), size);
    return f;
}
} // namespace

TEST_F (MeasureWire, DiscPressSendsPNAndKeepsTheMainViewDeafForTheTenSeconds)
{
    connect();
    RightComponentParts output (view.rightComponent);
    const auto mute = centreOf (output.mute);

    // With measure mode off the input panel keeps the discs from the mouse.
    click (disc1);
    EXPECT_TRUE (sent().isEmpty());
    EXPECT_FALSE (panel.isPhaseRunning());

    measureModeOn();
    click (disc2); // point 1 first
    EXPECT_TRUE (sent().isEmpty());
    click (disc1);
    EXPECT_EQ (sent(), juce::StringArray ("PN 1"));
    EXPECT_FALSE (mainViewHears());

    click (mute);
    EXPECT_TRUE (sent ("MU PN").isEmpty());

    parts.tick (24);
    EXPECT_FALSE (mainViewHears());
    parts.tick (1);
    EXPECT_TRUE (mainViewHears());
    EXPECT_TRUE (panel.isPointMeasured (1));

    click (mute);
    EXPECT_EQ (sent ("MU").size(), 1);
    click (disc2);
    EXPECT_EQ (sent(), juce::StringArray ("PN 2"));
}

// Reset during a point ends it: nothing turns green later and the main
// view hears at once. The response page drops its measured traces.
TEST_F (MeasureWire, ResetSendsPN0AndEndsARunningPoint)
{
    connect();
    measureModeOn();
    click (disc1);
    parts.tick (25);
    click (disc2);
    parts.tick (20);
    sent();
    view.centerComponent.responsePage.setIsPrepared (true);

    // The mouse cannot reach Reset now; the keyboard can.
    panel.buttonClicked (&parts.button ("Reset"));

    EXPECT_EQ (sent(), juce::StringArray ("PN 0"));
    EXPECT_FALSE (panel.isPhaseRunning());
    EXPECT_TRUE (mainViewHears());
    EXPECT_FALSE (parts.anyPointBarShown());
    EXPECT_FALSE (panel.isPointMeasured (1));
    EXPECT_FALSE (view.centerComponent.responsePage.getIsPrepared());

    parts.tick (50);
    EXPECT_FALSE (panel.isPointMeasured (2));
}

TEST_F (MeasureWire, LfeFormatChangeResetsTheMeasurement)
{
    connect();
    measureModeOn();
    click (disc1);
    parts.tick (25);
    sent();

    view.bottomSystemComponent.setComboSubValue (4);
    pumpMessages (20);
    EXPECT_EQ (sent ("FO PN"), juce::StringArray ({"FO 1", "PN 0"}));
    EXPECT_FALSE (panel.isPointMeasured (1));
    EXPECT_EQ (panel.getMaxNum(), 0);
}

TEST_F (MeasureWire, ComputeSendsAFlatFourPointCurveAndAllowsSixtySeconds)
{
    connect();
    panel.buttonClicked (&parts.button ("Compute"));

    const auto messages = device.drain (50);
    std::vector<DecodedMessage> curve;
    for (const auto& m : messages)
        if (m.letters() == "DP" || m.letters() == "AT")
            curve.push_back (m);

    ASSERT_EQ (curve.size(), 2u);
    EXPECT_EQ (describeCommand (curve[0]), "DP 4 20 688 0 1 300 500 24000 112 112 112 112");
    EXPECT_EQ (describeCommand (curve[1]), "AT 4 20 24000 0 1 300 500 24000 0 0 0 0");
    for (const auto& m : curve)
        EXPECT_EQ (m.typeTags, "iiiffiffffffff") << m.letters();

    // The device computes: the watchdog waits twice as long, the view is deaf.
    EXPECT_EQ (TopComponent::timepasted, 30);
    EXPECT_FALSE (mainViewHears());
    parts.tick (2500);
    EXPECT_EQ (TopComponent::timepasted, 30);
    parts.tick (1);
    EXPECT_EQ (TopComponent::timepasted, 15);
    EXPECT_TRUE (mainViewHears());
    EXPECT_FALSE (panel.isPhaseRunning());
}

TEST_F (MeasureWire, ComputeWithoutAUnitSendsNothingYetProcesses)
{
    panel.buttonClicked (&parts.button ("Compute"));
    EXPECT_TRUE (device.drain (100).empty());
    EXPECT_TRUE (panel.isPhaseRunning());
    EXPECT_EQ (TopComponent::timepasted, 30);
    parts.tick (2501);
    EXPECT_EQ (TopComponent::timepasted, 15);
}

TEST_F (MeasureWire, ResetDuringTheProcessingGivesTheWatchdogItsLimitBack)
{
    panel.ProcessButtonClicked();
    parts.tick (100);
    panel.resetMeasureStatus();
    EXPECT_EQ (TopComponent::timepasted, 15);
    EXPECT_TRUE (mainViewHears());
    EXPECT_FALSE (panel.isPhaseRunning());

    // A reset while nothing runs leaves the view's mouse input alone.
    view.setInterceptsMouseClicks (false, false);
    panel.resetMeasureStatus();
    EXPECT_FALSE (mainViewHears());
}

// The curve editor's APPLY and RESET TO FLAT hand the device its curve and
// then give it the processing time.
TEST_F (MeasureWire, CurveEditorButtonsStartTheProcessing)
{
    auto& editor = view.centerComponent.curveDesignPage.curveEditor;

    for (auto* button : {editor.applyButton.get(), editor.resetButton.get()})
    {
        SCOPED_TRACE (button->getButtonText());
        editor.buttonClicked (button);
        EXPECT_EQ (panel.getTimerInterval(), 24);
        EXPECT_EQ (TopComponent::timepasted, 30);
        EXPECT_FALSE (mainViewHears());
        parts.tick (2501);
        EXPECT_TRUE (mainViewHears());
    }
}

TEST_F (MeasureWire, CalibrationUploadSendsItsBytesInFramedBlocks)
{
    TempMusicFolder home;
    connect();

    // After whole block i of N (from 0) the bar stands at i / N, so an
    // upload leaves it at (N - 1) / N; with no whole block it keeps its value.
    struct Case
    {
        size_t size;
        juce::StringArray blocks;
        double progress;
    };

    const Case cases[] = {
        {0, {"4:204", "4:85"}, 0.0},
        {2048, {"4:204", "1024", "1024", "4:85"}, 0.5},
        {1500, {"4:204", "1024", "476", "4:85"}, 0.0},
        {3072, {"4:204", "1024", "1024", "1024", "4:85"}, 2.0 / 3.0},
        {500, {"4:204", "500", "4:85"}, 2.0 / 3.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.size) + " bytes");
        const auto file = writeFile (home, "mic" + juce::String ((int)c.size) + ".txt", c.size);
        panel.uploadMicCal (file);

        EXPECT_EQ (receivedBlocks (device), c.blocks);
        EXPECT_EQ (parts.label().getText(), file.getFullPathName());
        EXPECT_FALSE (parts.uploadBar().isVisible());
        EXPECT_TRUE (shownAlertTitles().isEmpty());

        auto* handler = parts.uploadBar().getAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getValueInterface()->getCurrentValue(), c.progress);
    }
}

// A file that cannot be opened (here a FIFO, which would hold the message
// thread until a writer came, and a link to /dev/zero, which reads as
// empty) ends the action without a message: the label shows the path,
// nothing is sent and the bar stays hidden.
TEST_F (MeasureWire, CalibrationFileThatCannotBeOpenedSendsNothingAndSaysNothing)
{
    TempMusicFolder home;
    connect();

    for (const auto kind : {OddFile::Kind::fifo, OddFile::Kind::zeroDevice})
    {
        SCOPED_TRACE (OddFile::nameOf (kind));
        const auto file = home.music().getSiblingFile ("Documents").getChildFile ("mic.txt");
        const OddFile odd (file, kind, OddFile::Use::reading);
        ASSERT_TRUE (odd.wasMade());
        parts.label().setText (" ", juce::dontSendNotification);

        panel.uploadMicCal (file);
        pumpMessages (50);

        EXPECT_FALSE (odd.blockedSomeone());
        EXPECT_TRUE (receivedBlocks (device).isEmpty());
        EXPECT_TRUE (shownAlertTitles().isEmpty());
        EXPECT_EQ (parts.label().getText(), file.getFullPathName());
        EXPECT_FALSE (parts.uploadBar().isVisible());
    }
}

TEST_F (MeasureWire, CalibrationFilesThatCannotBeSentAreRefusedWithAMessage)
{
    TempMusicFolder home;
    connect();

    const auto missing = home.music().getChildFile ("gone.txt");
    const auto markerShaped = writeFile (home, "short.txt", 4);
    const auto huge = writeFile (home, "huge.txt", 1024 * 1024 + 1);

    struct Case
    {
        juce::File file;
        const char* title;
        juce::String label;
    };

    const Case cases[] = {
        {missing, "The file doesn't exist", " "},
        {markerShaped, "The file cannot be sent", markerShaped.getFullPathName()},
        {huge, "The file is too large", huge.getFullPathName()},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        panel.uploadMicCal (c.file);
        pumpMessages (50);

        EXPECT_TRUE (receivedBlocks (device).isEmpty());
        EXPECT_EQ (shownAlertTitles(), juce::StringArray (c.title));
        EXPECT_EQ (parts.label().getText(), c.label);
        closeAllAlerts();
        pumpMessages (20);
    }
}

// The chooser as a user meets it (the framework's own dialog where the
// desktop has none): its title, the Documents folder; a typed path and
// Return choose the file, and the upload follows.
TEST_F (MeasureWire, SelectMicCalOpensTheChooserAndUploadsTheTypedFile)
{
    TempMusicFolder home;
    connect();
    const auto file = writeFile (home, "mic.txt", 1500);

    ChooserTyper user (file, "wav");
    panel.buttonClicked (&parts.button ("Select Mic Cal"));

    EXPECT_EQ (user.title, "Open Mic Calabration  file From");
    EXPECT_EQ (user.folder, home.music().getSiblingFile ("Documents"));
    EXPECT_TRUE (user.takesTheFile);
    EXPECT_FALSE (user.takesOtherExtensions);
    EXPECT_EQ (receivedBlocks (device), juce::StringArray ({"4:204", "1024", "476", "4:85"}));
    EXPECT_EQ (parts.label().getText(), file.getFullPathName());
}

// The upload holds the whole window deaf while its blocks go out; once they
// are out, the window hears again.
TEST (MeasureUpload, TheWindowHearsAgainAfterAnUpload)
{
    TempMusicFolder home;
    KorvadApplication::MainWindow window ("QYD");
    pumpMessages (50);

    auto* view = dynamic_cast<MainContentComponent*> (window.getContentComponent());
    ASSERT_NE (view, nullptr);
    ASSERT_EQ (view->getParentComponent(), &window);

    const auto file = writeFile (home, "mic.txt", 1500);
    view->bottomMeasureComponent.uploadMicCal (file);
    BottomMeasureParts parts{view->bottomMeasureComponent};
    ASSERT_EQ (parts.label().getText(), file.getFullPathName());

    bool self = false, children = false;
    window.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_TRUE (children);
}
