// The whole link against a simulated unit: the main view in the application
// namespace finds the unit by Connect, chooses it, and shows what the unit
// replies; the unit's data blocks land in the cache files and are drawn; a
// measuring point is started with the X server's own pointer.
// Run by netns-tests.sh inside its namespaces, like the discovery tests.

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "link/CacheFiles.h"
#include "link/CacheWords.h"
#include "link/Receiver.h"
#include "tests/netns/SimUnit.h"
#include "tests/netns/TestNamespace.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/CurveTestHelpers.h"
#include "tests/support/HeldUdpPorts.h"
#include "tests/support/LeftComponentParts.h"
#include "tests/support/MessagePump.h"
#include "tests/support/RightComponentParts.h"
#include "tests/support/TempMusicFolder.h"
#include "tools/shared/FrequencyResponseFiles.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace
{
juce::String environment (const char* name, int token)
{
    const auto* value = std::getenv (name);
    return juce::StringArray::fromTokens (value != nullptr ? value : "", " ", "")[token];
}

// Lets the message loop run until the condition holds or the time is up.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pumpMessages (20);
    }

    return true;
}

class EndToEnd : public ::testing::Test
{
protected:
    EndToEnd()
    {
        juce::LookAndFeel::getDefaultLookAndFeel(); // the main view draws with the default look
        view = std::make_unique<MainContentComponent>();
        // On screen, as in the application: the top bar raises its alert when it paints.
        view->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        view->setVisible (true);
        pumpMessages (100); // start-up notifications
    }

    ~EndToEnd() override
    {
        TopComponent::timepasted = 15;
        closeAllAlerts();
        pumpMessages (50);
        view.reset();
        unit.reset();
        sendCommand.setCurrentIpAddr ({});
    }

    void startUnit (const juce::StringArray& scriptLines, juce::StringArray options = {})
    {
        script = music.music().getSiblingFile ("unit.script");
        script.replaceWithText (scriptLines.joinIntoString ("\n").replace ("ADDR", unitAddress) + "\n");
        options.addArray ({"--announce", unitAddress, "--script", script.getFullPathName()});
        unit = std::make_unique<SimUnit> (environment ("HARMOSET_DEVICE_NETNS", 0), options);
        ASSERT_TRUE (unit->isReady());
    }

    // Connect, then choose the first unit, as the user does.
    void connectAndChoose()
    {
        ASSERT_TRUE (TestNamespace::whyNotInside().isEmpty());
        view->topComponent.connectButton->triggerClick();
        ASSERT_TRUE (pumpUntil ([this] { return view->topComponent.unitAddress1->getButtonText() == unitAddress; }));
        view->topComponent.unitAddress1->triggerClick();
        ASSERT_TRUE (pumpUntil ([] { return sendCommand.getCurrentIpAddr().isNotEmpty(); }));
        EXPECT_EQ (sendCommand.getCurrentIpAddr(), unitAddress);
    }

    // The commands the unit received, in order, without the heartbeats.
    juce::StringArray receivedLetters()
    {
        unit->skipPrinted (100);
        juce::StringArray letters;

        for (const auto& line : unit->printed())
            if (line.startsWith ("RECV ") && ! line.startsWith ("RECV NS"))
                letters.add (
                    line.fromFirstOccurrenceOf ("RECV ", false, false).upToFirstOccurrenceOf (" ", false, false));

        return letters;
    }

    TempMusicFolder music;
    const juce::String unitAddress = environment ("HARMOSET_DEVICE_ADDRESSES", 0);
    std::unique_ptr<MainContentComponent> view;
    std::unique_ptr<SimUnit> unit;
    juce::File script;
};

// Moves the real pointer with xdotool while the message loop runs, so that
// the window receives the X server's own events.
bool runXdotool (const juce::StringArray& steps)
{
    juce::StringArray command{"xdotool"};
    command.addArray (steps);
    juce::ChildProcess xdotool;

    if (! xdotool.start (command, 0))
        return false;

    for (int waited = 0; xdotool.isRunning() && waited < 10000; waited += 20)
        pumpMessages (20);

    pumpMessages (100);
    return xdotool.getExitCode() == 0;
}

// Pixels of a row near the colour.
int pixelsInRow (const juce::Image& image, int y, juce::Colour colour)
{
    int count = 0;

    for (int x = 0; x < image.getWidth(); ++x)
    {
        const auto p = image.getPixelAt (x, y);
        count += std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen()) +
                             std::abs (p.getBlue() - colour.getBlue()) <=
                         6
                     ? 1
                     : 0;
    }

    return count;
}

juce::String meterArguments (const juce::String& level, const juce::String& peak)
{
    juce::StringArray args;

    for (int k = 0; k < 10; ++k)
        args.add ("f:" + level);

    for (int k = 0; k < 10; ++k)
        args.add ("f:" + peak);

    return args.joinIntoString (" ");
}
} // namespace

TEST_F (EndToEnd, RepliesShowInThePanelsAndResultsAreDrawn)
{
    startUnit ({
        "wait S,R 20000",
        "reply G,N f:-12 s:ADDR",
        "reply A,A i:1 s:ADDR",
        "reply O,T f:80 f:1500 f:0 f:-20 i:1 i:2 i:2 i:100 i:200 i:300",
        "reply L,V i:2 f:-6",
        "reply U,N s:\"Hall A\"",
        "reply V,R s:1000203",
        "reply V,A " + meterArguments ("167772.16", "167772.16") + " s:ADDR",
        "reply 4,8 i:1",
        "sleep 300",
        "reply R,F",
        "sleep 300",
        "result 3 synth",
    });

    connectAndChoose();

    EXPECT_TRUE (pumpUntil ([this] { return view->rightComponent.getMasterSliderValue() == -12.0f; }));
    EXPECT_TRUE (pumpUntil ([this] { return view->rightComponent.getAnalogComboValue() == 1; }));
    EXPECT_TRUE (pumpUntil ([this] { return view->bottomPanelComponent.getSliderValueLevel5() == -6.0f; }));
    EXPECT_TRUE (pumpUntil ([this] { return view->topComponent.unitName1.getText() == "Hall A"; }));
    // O,T's second crossover stays: the green marker is hidden in MAIN. The
    // first is the blue marker's, which O,T has put at x = 100, once drawn.
    EXPECT_TRUE (pumpUntil ([] { return BottomPanelComponent::freq2 == 1500; }));
    EXPECT_EQ (view->centerComponent.responsePage.getCurrentPosBlue(), 100);
    auto* firmware = dynamic_cast<juce::Label*> (view->bottomSaveComponent.getChildComponent (0));
    ASSERT_NE (firmware, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return firmware->getText() == "2.03"; })) << firmware->getText();
    EXPECT_TRUE (pumpUntil ([] { return LeftComponent::getM48v(); }));

    // A -40 dB level on every meter: the two output meters show -22.641.
    RightComponentParts output (view->rightComponent);
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (output.meter1.getValue() + 22.641) < 0.01; }))
        << output.meter1.getValue();

    // The measured result: its blocks fill the cache file, M,N has the page draw it.
    const auto result = CacheFiles::resultPath (3);
    EXPECT_TRUE (pumpUntil ([&] { return juce::File (result).getSize() == 5608; }, 8000)) << result;
    EXPECT_TRUE (pumpUntil ([this] { return view->centerComponent.responsePage.getIsPrepared(); }, 8000));
    EXPECT_TRUE (pumpUntil ([] { return BottomPanelComponent::freq1 == 41; })) << BottomPanelComponent::freq1;

    // R,F has the application push its settings back, in this order.
    const juce::StringArray pushBack{"FO", "MU", "GA", "LV", "LV", "LV", "LV",
                                     "ML", "NL", "SE", "MT", "MT", "MT", "MT"};
    const auto received = receivedLetters();
    const auto joined = received.joinIntoString (" ");
    EXPECT_TRUE (joined.contains (pushBack.joinIntoString (" "))) << joined;
    EXPECT_EQ (received[0], "SR") << joined;

    // The unit answers every heartbeat: its light stays on and nothing is missed.
    pumpMessages (2500);
    EXPECT_EQ (view->topComponent.missedBeats.load(), 0);
    EXPECT_TRUE (shownAlertTitles().isEmpty()) << shownAlertTitles().joinIntoString (", ");
}

TEST_F (EndToEnd, ASilentUnitRaisesTheNetworkDown)
{
    startUnit ({}, {"--silent-heartbeat"});
    view->topComponent.setTimePassed (2);
    connectAndChoose();

    EXPECT_TRUE (pumpUntil ([] { return shownAlertTitles().contains ("the network down"); }, 10000))
        << "missed beats: " << view->topComponent.missedBeats.load();
}

namespace
{
// A click of the X server's pointer, as a user makes it, at main-view coordinates.
void clickOnScreen (juce::Component& view, juce::Point<int> p)
{
    const auto at = view.localPointToGlobal (p);
    const auto command = "xdotool mousemove " + juce::String (at.x) + " " + juce::String (at.y) + " click 1";
    ASSERT_EQ (std::system (command.toRawUTF8()), 0) << command;
}

// The unit's "RECV" lines from index `from` on, heartbeats left out.
juce::StringArray commandsFrom (SimUnit& unit, int from)
{
    unit.skipPrinted (100);
    juce::StringArray lines;
    const auto& printed = unit.printed();

    for (int i = from; i < printed.size(); ++i)
        if (printed[i].startsWith ("RECV ") && ! printed[i].startsWith ("RECV NS"))
            lines.add (printed[i].fromFirstOccurrenceOf ("RECV ", false, false));

    return lines;
}
} // namespace

// A measuring point with the real pointer: the press on disc 1 reaches the
// unit as P,N 1; for the point's ten seconds the whole view ignores clicks,
// then disc 1 is green and the view takes clicks again.
TEST_F (EndToEnd, AMeasuringPointKeepsTheViewDeafForTenSeconds)
{
    startUnit ({});
    connectAndChoose();

    const auto screen = view->getScreenBounds();
    ASSERT_TRUE (juce::Desktop::getInstance().getDisplays().getTotalBounds (true).contains (screen))
        << screen.toString();

    auto& panel = view->bottomMeasureComponent;
    RightComponentParts output (view->rightComponent);
    const auto mute = view->getLocalPoint (&output.mute, output.mute.getLocalBounds().getCentre());
    const juce::Point<int> measureButton (56, 76), disc1 (21, 471);

    clickOnScreen (*view, measureButton);
    ASSERT_TRUE (pumpUntil ([] { return LeftComponent::getM48v(); }));

    unit->skipPrinted (200);
    const auto start = unit->printed().size();
    clickOnScreen (*view, disc1);
    ASSERT_TRUE (pumpUntil ([&] { return panel.isPhaseRunning(); }));
    const auto pointStarted = juce::Time::getMillisecondCounter();

    const bool muted = RightComponent::mute;
    clickOnScreen (*view, mute);
    pumpMessages (500);
    EXPECT_EQ (RightComponent::mute, muted);
    EXPECT_EQ (commandsFrom (*unit, start).joinIntoString (", "), "PN i:1");

    ASSERT_TRUE (pumpUntil ([&] { return ! panel.isPhaseRunning(); }, 20000));
    const auto took = (int)(juce::Time::getMillisecondCounter() - pointStarted);
    EXPECT_GE (took, 9500);
    EXPECT_LE (took, 14000); // ticks come late on a busy machine, never early

    pumpMessages (100);
    const auto picture = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (picture.getPixelAt (10, 50), juce::Colour (11, 92, 24)); // disc 1's ring
    EXPECT_EQ (picture.getPixelAt (45, 50), juce::Colours::grey);       // disc 2's

    const auto afterPoint = unit->printed().size();
    clickOnScreen (*view, mute);
    EXPECT_TRUE (pumpUntil ([&] { return RightComponent::mute != muted; }));
    EXPECT_EQ (commandsFrom (*unit, afterPoint).joinIntoString (", "), juce::String ("MU i:") + (muted ? "0" : "1"));
}

namespace
{
// The reply fuzzer's seed inputs as datagrams: each input is a run of
// datagrams, each preceded by its length in two little-endian bytes.
std::vector<juce::MemoryBlock> fuzzerSeedDatagrams()
{
    std::vector<juce::MemoryBlock> datagrams;

    for (const auto& file : juce::File (HARMOSET_FUZZ_CORPUS).findChildFiles (juce::File::findFiles, false))
    {
        juce::MemoryBlock input;
        file.loadFileAsData (input);
        const auto* bytes = static_cast<const unsigned char*> (input.getData());
        size_t at = 0;

        while (at + 2 <= input.getSize())
        {
            const auto length = juce::jmin ((size_t)(bytes[at] | (bytes[at + 1] << 8)), input.getSize() - at - 2);
            datagrams.emplace_back (bytes + at + 2, length);
            at += 2 + length;
        }
    }

    return datagrams;
}
} // namespace

TEST_F (EndToEnd, TheFuzzersInputsOnEveryPortLeaveTheLinkWorking)
{
    startUnit ({
        "wait S,R 20000",
        "wait S,R 60000",
        "reply G,N f:-7 s:ADDR",
    });

    connectAndChoose();

    const auto datagrams = fuzzerSeedDatagrams();
    ASSERT_GE (datagrams.size(), 30u);

    const auto ports = heldUdpPorts();
    ASSERT_NE (std::find (ports.begin(), ports.end(), Receiver::replyPort), ports.end());

    juce::DatagramSocket socket (false);

    for (const auto port : ports)
        for (const auto& d : datagrams)
        {
            socket.write ("127.0.0.1", port, d.getData(), (int)d.getSize());
            pumpMessages (2);
        }

    pumpMessages (500);

    // The unit's heartbeats are still answered, and its replies still shown.
    view->topComponent.missedBeats = 0;
    sendCommand.sendSRCommand();
    EXPECT_TRUE (pumpUntil ([this] { return view->rightComponent.getMasterSliderValue() == -7.0f; }))
        << view->rightComponent.getMasterSliderValue();
    pumpMessages (2500);
    EXPECT_EQ (view->topComponent.missedBeats.load(), 0);
    EXPECT_EQ (sendCommand.getCurrentIpAddr(), unitAddress);
}

// Results 1 and 11 from the unit are drawn on the page; the blue marker,
// dragged by the real pointer, sets the first crossover, and Apply CrossOver
// sends it for the current system mode.
TEST_F (EndToEnd, MeasuredTracesAndTheBlueMarkerAppliedToTheUnit)
{
    // A point trace on row 150 and a channel trace on row 200 of the page.
    ResultBytes point, channel;
    std::fill (point.magnitudes.begin(), point.magnitudes.end(), (float)std::pow (10.0, -4.47));
    channel.traceNumber = 11;
    std::fill (channel.magnitudes.begin(), channel.magnitudes.end(), -255.5f);
    const auto pointFile = music.music().getSiblingFile ("point.bin");
    const auto channelFile = music.music().getSiblingFile ("channel.bin");
    writeFile (pointFile, point.bytes());
    writeFile (channelFile, channel.bytes());

    startUnit ({"wait S,R 20000", "sleep 300", "result 1 " + pointFile.getFullPathName(),
                "result 11 " + channelFile.getFullPathName()});
    connectAndChoose();

    auto& page = view->centerComponent.responsePage;
    const auto traced = []
    {
        const juce::ScopedLock sl (FrequencyResponseAndCrossoverComponent::pathsLock);
        return ! FrequencyResponseAndCrossoverComponent::myPath1.isEmpty() &&
               ! FrequencyResponseAndCrossoverComponent::myPathL.isEmpty();
    };
    ASSERT_TRUE (pumpUntil ([&] { return traced() && page.getIsPrepared(); }, 10000));

    const auto picture = page.createComponentSnapshot (page.getLocalBounds());
    EXPECT_GT (pixelsInRow (picture, 150, juce::Colours::darkgrey), 500);
    EXPECT_GT (pixelsInRow (picture, 200, juce::Colours::green), 500);

    // The first label reads the blue marker's 21 Hz; dragged to x = 200 it
    // reads 115.
    EXPECT_TRUE (pumpUntil ([this] { return view->bottomPanelComponent.freq1Label.getText() == "21"; }));
    const auto screen = [&page] (int x, int y)
    {
        const auto p = page.localPointToGlobal (juce::Point<int> (x, y));
        return juce::StringArray{juce::String (p.x), juce::String (p.y)};
    };
    juce::StringArray drag{"mousemove"};
    drag.addArray (screen (34, 150));
    drag.addArray ({"sleep", "0.2", "mousedown", "1", "sleep", "0.2", "mousemove"});
    drag.addArray (screen (120, 150));
    drag.addArray ({"sleep", "0.2", "mousemove"});
    drag.addArray (screen (200, 150));
    drag.addArray ({"sleep", "0.2", "mouseup", "1"});
    ASSERT_TRUE (runXdotool (drag));

    EXPECT_EQ (page.getCurrentPosBlue(), 200);
    EXPECT_TRUE (pumpUntil ([this] { return view->bottomPanelComponent.freq1Label.getText() == "115"; }))
        << view->bottomPanelComponent.freq1Label.getText();

    // MAIN+1 SUB, then Apply CrossOver by the real pointer.
    view->bottomSystemComponent.setComboSubValue (2);
    pumpMessages (200);
    unit->skipPrinted (200);
    const auto before = unit->printed().size();
    const auto button = page.getChildComponent (0)->getBounds().getCentre();
    juce::StringArray click{"mousemove"};
    click.addArray (screen (button.x, button.y));
    click.addArray ({"sleep", "0.2", "click", "1"});
    ASSERT_TRUE (runXdotool (click));
    // The click may reach the window only after xdotool has ended: the
    // message loop runs while the unit's line is awaited.
    ASSERT_TRUE (pumpUntil ([this] { return unit->awaitLine ("RECV CM", 10); }, 5000));
    unit->skipPrinted (200);

    juce::StringArray crossover;

    for (int i = before; i < unit->printed().size(); ++i)
        if (unit->printed()[i].startsWith ("RECV ") && ! unit->printed()[i].startsWith ("RECV NS"))
            crossover.add (unit->printed()[i].fromFirstOccurrenceOf ("RECV ", false, false));

    EXPECT_EQ (crossover.joinIntoString ("|"), "CP i:200 i:400 i:600|HI i:1 i:1 i:115 i:24|FO i:12|CM i:2");
}

namespace
{
// A unit's line as the parameter-load tests compare them: "H n count" for a
// result header, "M value" for a marker, "D size" for any other block, and
// a command's line as printed.
juce::StringArray shortLines (const juce::StringArray& lines)
{
    juce::StringArray shortened;

    for (const auto& line : lines)
    {
        const auto t = juce::StringArray::fromTokens (line, " ", "");

        if (t[0] != "BLOB")
            shortened.add (line);
        else if (t[1] == "4")
            shortened.add ("M " + t[2]);
        else if (t[1] == "12" && t[2] == "170")
            shortened.add ("H " + t[3] + " " + t[4]);
        else
            shortened.add ("D " + t[1]);
    }

    return shortened;
}

juce::StringArray resultUpload (int n)
{
    juce::StringArray lines ("H " + juce::String (n) + " 1400");

    for (int i = 0; i < 5; ++i)
        lines.add ("D 1024");

    lines.addArray ({"D 480", "M 187"});
    return lines;
}

juce::StringArray repeated (const juce::String& line, int times)
{
    juce::StringArray lines;

    for (int i = 0; i < times; ++i)
        lines.add (line);

    return lines;
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// A folder of its own for the unit's filed uploads, gone with the test.
struct UnitHome
{
    UnitHome() { home.createDirectory(); }
    ~UnitHome() { home.deleteRecursively(); }

    juce::File music (const juce::String& name) const { return home.getChildFile ("Music").getChildFile (name); }

    const juce::File home = juce::File::createTempFile ("unit-home");
};
} // namespace

// The switches' commands at once in document order, M,N, each result
// between its header and 187, the tables between their markers with S,A
// last; the sliders' commands once the notifications arrive. A spectrum's
// tail that starts with 170 goes out inside a 16-byte block, so the unit
// files it as data.
TEST_F (EndToEnd, AParameterLoadReachesTheUnitInOrder)
{
    UnitHome unitHome;
    startUnit ({}, {"--keep-uploads", unitHome.home.getFullPathName()});
    connectAndChoose();
    pumpMessages (300);

    auto file = music.file ("order.parameter");
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n \n<allValue>"
                          "<micGain ml=\"150\"/><m48v m48vValue=\"1\"/><muteStatus mute=\"1\"/>"
                          "<maxNum maxNum=\"2\"/><m3mute m3mute=\"1\"/><reg0 regValue=\"5\"/>"
                          "<psdr32768 psdrValue=\"170\"/><fft10 fftValue=\"1\"/><fft11 fftValue=\"1400\"/>"
                          "<fft12 fftValue=\"1065353216\"/></allValue>");

    unit->skipPrinted (200);
    const auto start = unit->printed().size();
    view->topComponent.OpenPara (file);
    ASSERT_TRUE (unit->awaitLine ("RECV SA", 10000));
    pumpMessages (300);

    juce::StringArray expected{"MT i:5 i:1", "CR i:1", "MD i:83", "MU i:1", "MT i:3 i:1", "MN i:2"};

    for (int n : {1, 2, 11, 12})
        expected.addArray (resultUpload (n));

    expected.addArray ({"M 17", "D 56", "M 85", "M 34", "D 864", "M 85", "M 51"});
    expected.addArray (repeated ("D 1024", 32));
    expected.addArray ({"M 85", "M 119"});
    expected.addArray (repeated ("D 1024", 128));
    expected.addArray ({"D 12", "M 85", "M 136"});
    expected.addArray (repeated ("D 1024", 127));
    expected.addArray ({"D 1020", "D 16", "M 85", "SA", "ML f:150"});

    EXPECT_EQ (shortLines (commandsFrom (*unit, start)).joinIntoString ("|"), expected.joinIntoString ("|"));

    // The unit filed what it was given, the tail's 170 as data.
    const auto registers = bytesOf (unitHome.music ("reg"));
    ASSERT_EQ (registers.getSize(), 56u);
    EXPECT_EQ (CacheWords::at (registers.getData(), 0), 5);
    const auto right = bytesOf (unitHome.music ("psd_R.bin"));
    ASSERT_EQ (right.getSize(), 4u * 32771);
    EXPECT_EQ (CacheWords::at (right.getData(), 32768), 170);
    const auto first = bytesOf (unitHome.music ("reveivefft1.bin"));
    ASSERT_EQ (first.getSize(), 5608u);
    EXPECT_EQ (CacheWords::at (first.getData(), 0), 1);
    EXPECT_EQ (CacheWords::at (first.getData(), 1), 1400);
    EXPECT_EQ (CacheWords::floatAt (first.getData(), 2), 1.0f);
}

// A state set through the panels and the unit's uploads, saved by the save
// and loaded into a fresh main view, comes back: the panels, the curve, the
// markers, the note, the result files byte for byte; and the unit gets back
// the very words it sent.
TEST_F (EndToEnd, AParameterFileBringsBackWhatWasSavedAndTheUnitsOwnData)
{
    // The unit's data, every word different, a spectrum ending in 170 1 2.
    juce::StringArray lines{"wait S,R 20000", "result 1 synth", "result 11 synth", "result 12 synth"};
    int next = 1;

    const auto run = [&] (int marker, int words, std::initializer_list<int> tail = {})
    {
        lines.add ("marker " + juce::String (marker));
        juce::StringArray block;

        for (int i = 0; i < words; ++i)
        {
            block.add ("i:" + juce::String (next++ * 7919));

            if (block.size() == 256 || i == words - 1)
            {
                lines.add ("block " + block.joinIntoString (" "));
                block.clear();

                // Now and then a pause, so that the application's socket never overflows.
                if (i % (16 * 256) == 255)
                    lines.add ("sleep 5");
            }
        }

        if (tail.size() > 0)
        {
            for (auto w : tail)
                block.add ("i:" + juce::String (w));

            lines.add ("block " + block.joinIntoString (" "));
        }

        lines.add ("marker 85");
    };

    run (17, 14);
    run (34, 216);
    run (51, 8192);
    run (119, 32768, {3, 4, 5});
    run (136, 32767, {6, 170, 1, 2}); // the last data block ends 16 bytes long
    lines.add ("reply U,N s:done");

    UnitHome unitHome;
    startUnit (lines, {"--keep-uploads", unitHome.home.getFullPathName()});
    connectAndChoose();
    // The unit echoes each script line; reading them keeps its output flowing.
    ASSERT_TRUE (pumpUntil (
        [this]
        {
            unit->skipPrinted (1);
            return view->topComponent.unitName1.getText() == "done";
        },
        20000));

    const juce::String cacheNames[] = {"reg",       "cross",           "amplitude",        "psd_L.bin",
                                       "psd_R.bin", "reveivefft1.bin", "reveivefft11.bin", "reveivefft12.bin"};
    std::map<juce::String, juce::MemoryBlock> cached;

    for (const auto& name : cacheNames)
        cached[name] = bytesOf (music.file (name));

    ASSERT_EQ (cached["psd_R.bin"].getSize(), 4u * 32771);
    ASSERT_EQ (CacheWords::at (cached["psd_R.bin"].getData(), 32768), 170);
    ASSERT_EQ (cached["reveivefft11.bin"].getSize(), 5608u);

    // The panels as a user sets them.
    LeftComponentParts left (view->leftComponent);
    RightComponentParts right (view->rightComponent);
    left.micGain->setValue (150.0, juce::sendNotificationSync);
    left.signal->setValue (-20.0, juce::sendNotificationSync);
    left.measure().triggerClick();
    right.master.setValue (-12.0, juce::sendNotificationSync);
    right.mute.triggerClick();
    view->bottomPanelComponent.bandMute2->triggerClick();
    view->bottomPanelComponent.levelFader2.setValue (-6.0, juce::sendNotificationSync);
    view->bottomSystemComponent.setComboSubValue (4);
    view->bottomMeasureComponent.getTextNote()->setText ("stage left", false);
    view->centerComponent.responsePage.setCurrentPosRed (300);
    auto& editor = view->centerComponent.curveDesignPage.curveEditor;
    editor.addHandle ({400, 80, 12, 12});
    CurveComponent::setCurrentPos (40.0f);
    pumpMessages (300);

    // After the crossover mode's reset: result 1 counts.
    view->bottomMeasureComponent.mouseDown (mouseAt (view->bottomMeasureComponent, {2.0f, 2.0f}));
    ASSERT_EQ (view->bottomMeasureComponent.getMaxNum(), 1);

    // What the user sees, to be seen again after the load.
    const auto shown = [this]
    {
        auto& v = *view;
        auto& curve = v.centerComponent.curveDesignPage.curveEditor;
        juce::StringArray s;
        s.add ("ml " + juce::String (LeftComponent::getMlValue()) + " nl " +
               juce::String (LeftComponent::getNlValue()));
        s.add ("m48v " + juce::String ((int)LeftComponent::getM48v()));
        s.add ("master " + juce::String (v.rightComponent.getMasterSliderValue()) + " mute " +
               juce::String ((int)v.rightComponent.getMuteStatus()));
        s.add ("band2 " + juce::String ((int)v.bottomPanelComponent.getM2Mute()) + " level3 " +
               juce::String (v.bottomPanelComponent.getSliderValueLevel3()));
        s.add ("with " + juce::String (v.bottomSystemComponent.getComboSubValue()));
        s.add ("note " + v.bottomMeasureComponent.getTextNote()->getText());
        s.add ("red " + juce::String (v.centerComponent.responsePage.getCurrentPosRed()));
        s.add ("from " + juce::String (CurveComponent::getCurrentPos()));

        const juce::ScopedLock lock (curve.points.getLock());
        for (auto* handle : curve.points)
            s.add ("point " + handle->getBounds().toString());

        return s.joinIntoString ("|");
    };

    const auto before = shown();
    const auto file = music.file ("room.parameter");
    view->topComponent.startParameterSave (file);
    ASSERT_TRUE (pumpUntil ([] { return shownAlertTitles().contains (" "); }, 20000));
    closeAllAlerts();
    pumpMessages (100);

    for (int n : {1, 11, 12})
        ASSERT_TRUE (juce::File (CacheFiles::resultPath (n)).deleteFile());

    // A fresh main view, showing something else until the file is loaded.
    view.reset();
    view = std::make_unique<MainContentComponent>();
    view->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    view->setVisible (true);
    pumpMessages (300);
    ASSERT_NE (shown(), before);

    unit->skipPrinted (200);
    auto chosen = file;
    view->topComponent.OpenPara (chosen);
    ASSERT_TRUE (unit->awaitLine ("RECV SA", 10000));
    pumpMessages (500);

    EXPECT_EQ (shown(), before);

    for (const auto& name : cacheNames)
    {
        if (name.startsWith ("reveivefft"))
        {
            EXPECT_EQ (bytesOf (music.file (name)), cached[name]) << name << " in the application's folder";
        }

        EXPECT_EQ (bytesOf (unitHome.music (name)), cached[name]) << name << " as the unit filed it";
    }
}
