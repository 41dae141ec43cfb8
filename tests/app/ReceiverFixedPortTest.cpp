#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "curve/CornerDragger.h"
#include "link/MeterMaths.h"
#include "link/Receiver.h"
#include "lookandfeel/MeterDrawing.h"
#include "tests/support/CacheBlocks.h"
#include "tests/support/MessagePump.h"
#include "tests/support/SentCommands.h"
#include "tests/support/TempMusicFolder.h"
#include "tests/support/UdpListener.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace
{
const juce::String unit = "127.0.0.1";
const juce::String otherUnit = "127.0.0.2";

template <typename... Args> juce::OSCMessage reply (char c0, char c1, Args&&... args)
{
    return Command::makeMessage (c0, c1, std::forward<Args> (args)...);
}

// Lets posted notifications run, then collects what reached the unit.
juce::StringArray sentCommands (UdpListener& device)
{
    pumpMessages (50);
    juce::StringArray lines;

    for (const auto& m : device.drain())
        lines.add (describeCommand (m));

    return lines;
}

// The same reply without its last argument.
juce::OSCMessage withoutLast (const juce::OSCMessage& m)
{
    juce::OSCMessage shorter{m.getAddressPattern()};
    for (int i = 0; i + 1 < m.size(); ++i)
        shorter.addArgument (m[i]);
    return shorter;
}

// Everything the window shows that a reply could change: every label's
// text, every slider's value, every combo box's choice, every button's
// text and colours, the curve handles, and the meter statics.
void describeComponent (juce::Component& c, juce::StringArray& out)
{
    if (auto* l = dynamic_cast<juce::Label*> (&c))
        out.add ("label " + l->getText());
    else if (auto* s = dynamic_cast<juce::Slider*> (&c))
        out.add ("slider " + juce::String (s->getValue()) + " " + juce::String (s->getMaxValue()));
    else if (auto* cb = dynamic_cast<juce::ComboBox*> (&c))
        out.add ("combo " + juce::String (cb->getSelectedId()));
    else if (auto* b = dynamic_cast<juce::TextButton*> (&c))
        out.add ("button " + b->getButtonText() + " " + b->findColour (juce::TextButton::buttonColourId).toString() +
                 " " + b->findColour (juce::TextButton::textColourOffId).toString());
    else if (dynamic_cast<CornerDragger*> (&c) != nullptr)
        out.add ("handle " + c.getBounds().toString());

    for (auto* child : c.getChildren())
        describeComponent (*child, out);
}

juce::String windowState (MainContentComponent& main)
{
    juce::StringArray out;
    describeComponent (main, out);

    for (auto v : Receiver::recieve_va_old)
        out.add (juce::String (v));

    auto& editor = main.centerComponent.curveDesignPage.curveEditor;
    out.add (editor.startPoint.toString() + " " + editor.endPoint.toString() + " " +
             juce::String (CurveComponent::currentPos) + " " + juce::String (CurveComponent::currentPosH));
    out.add (juce::String (LeftComponent::getMlValue()) + " " + juce::String (LeftComponent::getNlValue()));
    out.add ("bypass " + juce::String ((int)RightComponent::onoff) + " mute " +
             juce::String ((int)RightComponent::mute));
    return out.joinIntoString ("\n");
}

std::vector<juce::Slider*> barMeters (juce::Component& panel)
{
    std::vector<juce::Slider*> meters;
    for (auto* child : panel.getChildren())
        if (auto* s = dynamic_cast<juce::Slider*> (child);
            s != nullptr && s->getSliderStyle() == juce::Slider::LinearBarVertical)
            meters.push_back (s);
    std::sort (meters.begin(), meters.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
    return meters;
}

juce::StringArray labelTexts (juce::Component& panel)
{
    juce::StringArray texts;
    for (auto* child : panel.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            texts.add (l->getText());
    return texts;
}

juce::OSCMessage block (const juce::MemoryBlock& b)
{
    juce::OSCMessage m{Command::addressPattern};
    m.addBlob (b);
    return m;
}

juce::OSCMessage meters (float value, const juce::String& address)
{
    auto m = reply ('V', 'A');
    for (int i = 0; i < 20; ++i)
        m.addFloat32 (value);
    m.addString (address);
    return m;
}

// Sends device messages to the reply port from one loopback address: the
// chosen unit's, or another host's (Linux takes all of 127/8 as local).
class Peer
{
public:
    explicit Peer (const juce::String& address)
    {
        bound = socket.bindToPort (0, address) && sender.connectToSocket (socket, "127.0.0.1", Receiver::replyPort);
    }

    void send (const juce::OSCMessage& m) { sender.send (m); }

    bool bound = false;

private:
    juce::DatagramSocket socket{false};
    juce::OSCSender sender;
};

//==============================================================================
// The whole main view, whose receiver reaches the real panels; a unit on
// loopback records what the application sends back.
class ReplyDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (device.isBound());
        main = std::make_unique<MainContentComponent>();
        pumpMessages (100); // the panels' start-up notifications, sent to no unit
        sendCommand.setCurrentIpAddr (unit);
        device.drain (20);
    }

    void TearDown() override
    {
        sendCommand.setCurrentIpAddr ({});
        main.reset();
        pumpMessages (20);
    }

    void receive (const juce::OSCMessage& m) { main->receiver.oscMessageReceived (m); }

    // Receives the reply, lets the notifications run and returns what was sent back.
    juce::StringArray answer (const juce::OSCMessage& m)
    {
        receive (m);
        return sentCommands (device);
    }

    void writeCache (const juce::String& name, const juce::MemoryBlock& b)
    {
        music.file (name).replaceWithData (b.getData(), b.getSize());
    }

    CurveComponent& editor() { return main->centerComponent.curveDesignPage.curveEditor; }

    int handleCount()
    {
        const juce::ScopedLock lock (editor().points.getLock());
        return editor().points.size();
    }

    TempMusicFolder music;
    UdpListener device;
    std::unique_ptr<MainContentComponent> main;
};

TEST_F (ReplyDispatch, RowsWithAnAddressApplyOnlyTheCurrentUnitsReplies)
{
    auto& right = main->rightComponent;

    const struct
    {
        const char* name;
        std::function<juce::OSCMessage (juce::String)> make;
        std::function<bool()> applied;
    } rows[] = {
        {"G,N", [] (juce::String a) { return reply ('G', 'N', -12.0f, a); },
         [&] { return right.getMasterSliderValue() == -12.0f; }},
        {"A,A", [] (juce::String a) { return reply ('A', 'A', 1, a); },
         [&] { return right.getAnalogComboValue() == 1; }},
        // The panel shows bypass and mute (below): each reply asks for the opposite.
        {"B,P", [] (juce::String a) { return reply ('B', 'P', 1, a); }, [] { return RightComponent::onoff == false; }},
        {"M,T", [] (juce::String a) { return reply ('M', 'T', 0, a); }, [] { return RightComponent::mute == false; }},
        {"C,S", [] (juce::String a) { return reply ('C', 'S', 6, a); },
         [&] { return main->bottomSystemComponent.getComboCSValue() == 6; }},
        {"V,A",
         [] (juce::String a)
         {
             auto m = reply ('V', 'A');
             for (int i = 0; i < 20; ++i)
                 m.addFloat32 (1677721.6f); // -20 dB
             m.addString (a);
             return m;
         },
         [] { return juce::approximatelyEqual (Receiver::recieve_va_old[0], -20.0f); }},
    };

    for (const auto& row : rows)
    {
        std::fill (std::begin (Receiver::recieve_va_old), std::end (Receiver::recieve_va_old), -100.0f);
        right.setByPassStatus_1 (false);
        right.setMuteStatus (true);

        const auto before = windowState (*main);
        EXPECT_TRUE (answer (row.make (otherUnit)).isEmpty()) << row.name;
        EXPECT_TRUE (answer (row.make ("127.0.0.10")).isEmpty()) << row.name;
        EXPECT_TRUE (answer (row.make ("127.0.0.")).isEmpty()) << row.name;
        EXPECT_TRUE (answer (row.make ({})).isEmpty()) << row.name;
        EXPECT_EQ (windowState (*main), before) << row.name << ": another unit's reply changed the window";

        answer (row.make (unit));
        EXPECT_TRUE (row.applied()) << row.name << ": the current unit's reply was not applied";
    }
}

TEST_F (ReplyDispatch, OnlyTheChosenUnitsDatagramsPassTheGate)
{
    Peer chosen (unit), stranger (otherUnit);
    ASSERT_TRUE (chosen.bound);
    ASSERT_TRUE (stranger.bound);
    auto& right = main->rightComponent;

    const struct
    {
        const char* name;
        std::function<std::vector<juce::OSCMessage> (juce::String)> make; // given the address a reply names
        std::function<void()> reset;
        std::function<bool()> arrived;
    } kinds[] = {
        {"heartbeat answer", [] (juce::String) { return std::vector<juce::OSCMessage>{reply ('O', 'K')}; },
         [] { waitAbleEvent.reset(); }, [] { return waitAbleEvent.wait (0); }},
        {"meters", [] (juce::String a) { return std::vector<juce::OSCMessage>{meters (1677721.6f, a)}; }, // -20 dB
         [] { std::fill (std::begin (Receiver::recieve_va_old), std::end (Receiver::recieve_va_old), -100.0f); },
         [] { return juce::approximatelyEqual (Receiver::recieve_va_old[0], -20.0f); }},
        {"gain", [] (juce::String a) { return std::vector<juce::OSCMessage>{reply ('G', 'N', -12.0f, a)}; },
         [&] { right.setMasterSliderValue (0.0f); }, [&] { return right.getMasterSliderValue() == -12.0f; }},
        {"register blocks",
         [] (juce::String)
         {
             return std::vector<juce::OSCMessage>{block (CacheBlocks::marker (17)), block (CacheBlocks::payload (56)),
                                                  block (CacheBlocks::marker (85))};
         },
         [this] { music.file ("reg").deleteFile(); }, [this] { return music.file ("reg").getSize() == 56; }},
    };

    const auto sendAll = [] (Peer& peer, const std::vector<juce::OSCMessage>& messages)
    {
        for (const auto& m : messages)
            peer.send (m);

        pumpMessages (200);
    };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        kind.reset();
        pumpMessages (20);

        sendAll (stranger, kind.make (unit));
        EXPECT_FALSE (kind.arrived()) << "from another host";

        // Not even what the dispatch itself would take with no unit chosen.
        sendCommand.setCurrentIpAddr ({});
        sendAll (chosen, kind.make ({}));
        EXPECT_FALSE (kind.arrived()) << "with no unit chosen";
        sendCommand.setCurrentIpAddr (unit);

        sendAll (chosen, kind.make (unit));
        EXPECT_TRUE (kind.arrived()) << "from the chosen unit";
    }

    sentCommands (device);
}

TEST_F (ReplyDispatch, ABurstOfRestoreRequestsIsServedOnceFromTheLastOnesCache)
{
    // n points spread over the editor; a restore rebuilds n - 2 handles.
    const auto curve = [] (int n, float y)
    {
        auto b = CacheBlocks::despoint (n, 13.0f, 688.0f, {});
        for (int i = 0; i < n; ++i)
            CacheBlocks::appendFloat (b, 5.0f + (float)(675 * i / (n - 1)));
        for (int i = 0; i < n; ++i)
            CacheBlocks::appendFloat (b, y + (float)i);
        return b;
    };

    writeCache ("despoint", curve (64, 60.0f));
    // Every register restore sends the four mutes; with all four set, each
    // restore shows as one "MT 1 1" at the unit.
    writeCache ("reg", CacheBlocks::ints ({0, 0, 0, 0, 0, 0, 0, 0, 0, 48, 0, 0, 0b1111, 0}));
    Peer chosen (unit);
    ASSERT_TRUE (chosen.bound);

    // On the screen, as in the window, where each restore costs milliseconds.
    main->addToDesktop (0);
    main->setVisible (true);
    pumpMessages (100);

    // Paced a little, so that the kernel keeps every datagram.
    for (int i = 0; i < 500; ++i)
    {
        chosen.send (reply ('R', 'K'));
        if (i % 20 == 19)
            juce::Thread::sleep (1);
    }

    // The last request of the burst comes after a new curve; the one after
    // it is never asked for.
    for (const auto& m : {block (CacheBlocks::marker (102)), block (curve (10, 50.0f)),
                          block (CacheBlocks::marker (85)), reply ('R', 'K'), block (CacheBlocks::marker (102)),
                          block (curve (5, 20.0f)), block (CacheBlocks::marker (85))})
        chosen.send (m);

    // The message thread takes nothing until the decoding thread has posted
    // the whole burst: a restore that ran before the later requests were
    // posted would find none newer on its way. The deadlines only keep a
    // lost datagram from hanging the test.
    const auto start = juce::Time::getMillisecondCounterHiRes();

    while (main->receiver.getRestoreRequestsPosted() < 501 &&
           juce::Time::getMillisecondCounterHiRes() - start < 10000.0)
        juce::Thread::sleep (1);

    ASSERT_EQ (main->receiver.getRestoreRequestsPosted(), 501u) << "restore requests that reached the decoder";
    chosen.send (reply ('G', 'N', -12.0f, unit));

    while (main->rightComponent.getMasterSliderValue() != -12.0f &&
           juce::Time::getMillisecondCounterHiRes() - start < 60000.0)
        pumpMessages (1);

    ASSERT_EQ (main->rightComponent.getMasterSliderValue(), -12.0f);
    const auto sent = sentCommands (device);
    EXPECT_EQ (std::count (sent.begin(), sent.end(), juce::String ("MT 1 1")), 1) << "restores for 501 requests";

    // The curve of the last request: 10 points, handles at x 5 + 75 i.
    ASSERT_EQ (handleCount(), 8);
    const juce::ScopedLock lock (editor().points.getLock());
    EXPECT_EQ (editor().points[0]->getBounds().getCentre(), juce::Point<int> (80, 51));
    EXPECT_EQ (editor().points[7]->getBounds().getCentre(), juce::Point<int> (605, 58));
}

TEST_F (ReplyDispatch, WithNoUnitChosenOnlyAnEmptyAddressMatches)
{
    sendCommand.setCurrentIpAddr ({});

    auto meters = [] (const juce::OSCMessage& address)
    {
        auto m = reply ('V', 'A');
        for (int i = 0; i < 20; ++i)
            m.addFloat32 (167772.16f); // -40 dB
        m.addArgument (address[0]);
        return m;
    };

    juce::OSCMessage someUnit{"/x"}, noText{"/x"}, empty{"/x"};
    someUnit.addString (unit);
    noText.addInt32 (127); // not a text: reads as the empty one
    empty.addString ({});

    receive (meters (someUnit));
    EXPECT_EQ (Receiver::recieve_va_old[3], -100.0f);

    receive (meters (empty));
    EXPECT_FLOAT_EQ (Receiver::recieve_va_old[3], -40.0f);

    std::fill (std::begin (Receiver::recieve_va_old), std::end (Receiver::recieve_va_old), -100.0f);
    receive (meters (noText));
    EXPECT_FLOAT_EQ (Receiver::recieve_va_old[3], -40.0f);
}

TEST_F (ReplyDispatch, MetersReachTheOutputBandPanelAndTheOutputPanel)
{
    auto m = reply ('V', 'A');
    for (int i = 0; i < 10; ++i)
        m.addFloat32 (167772.16f); // level -40 dB: meter -22.641
    for (int i = 0; i < 10; ++i)
        m.addFloat32 (0.0f);
    m.addString (unit);

    answer (m);

    const auto band = barMeters (main->bottomPanelComponent);
    const auto output = barMeters (main->rightComponent);
    ASSERT_EQ (band.size(), 8u);
    ASSERT_EQ (output.size(), 2u);

    for (auto* meter : band)
        EXPECT_NEAR (meter->getValue(), -22.641, 1e-3);
    for (auto* meter : output)
        EXPECT_NEAR (meter->getValue(), -22.641, 1e-3);
}

TEST_F (ReplyDispatch, RepliesWithTooFewArgumentsAreIgnored)
{
    const juce::OSCMessage full[] = {
        reply ('S', 'C', 1, 2),
        reply ('O', 'T', 1200.0f, 2400.0f, 3600.0f, -20.0f, 2, 2, 3, 100, 200, 300),
        reply ('I', 'L', -30.0f),
        reply ('G', 'N', -12.0f, unit),
        reply ('A', 'A', 1, unit),
        reply ('B', 'P', 0, unit),
        reply ('M', 'T', 0, unit),
        reply ('C', 'S', 5, unit),
        reply ('4', '8', 1),
        reply ('V', 'R', juce::String ("1000203")),
        reply ('U', 'N', juce::String ("Stage")),
        reply ('L', 'V', 1, -7.0f),
        reply ('M', 'N', 13),
    };

    const auto before = windowState (*main);
    const auto modeBefore = FrequencyResponseAndCrossoverComponent::mydisplayModeAll.load();

    for (const auto& m : full)
    {
        const auto letters = juce::String::charToString ((char)m[0].getInt32()) + (char)m[1].getInt32();
        EXPECT_TRUE (answer (withoutLast (m)).isEmpty()) << letters;
        EXPECT_EQ (windowState (*main), before) << letters;
    }

    auto meters = reply ('V', 'A');
    for (int i = 0; i < 20; ++i)
        meters.addFloat32 (16777216.0f);
    receive (meters); // 22 arguments: no address
    EXPECT_EQ (windowState (*main), before);
    EXPECT_EQ (FrequencyResponseAndCrossoverComponent::mydisplayModeAll.load(), modeBefore);
}

TEST_F (ReplyDispatch, NoArgumentsNoLettersOrUnknownLettersAreIgnored)
{
    const auto before = windowState (*main);

    juce::OSCMessage none{Command::addressPattern}, one{Command::addressPattern}, floats{Command::addressPattern};
    one.addInt32 ('O');
    floats.addFloat32 ('O');
    floats.addFloat32 ('K');

    for (const auto& m : {none, one, floats, reply ('Z', 'Z', 1, 2, 3), reply ('K', 'O')})
        EXPECT_TRUE (answer (m).isEmpty());

    EXPECT_EQ (windowState (*main), before);
    EXPECT_FALSE (waitAbleEvent.wait (0));
}

TEST_F (ReplyDispatch, OnlyTheLowEightBitsOfTheLettersCount)
{
    waitAbleEvent.reset();
    juce::OSCMessage m{Command::addressPattern};
    m.addInt32 ('O' + 0x1200);
    m.addInt32 ('K' - 0x100);
    receive (m);
    EXPECT_TRUE (waitAbleEvent.wait (0));
}

TEST_F (ReplyDispatch, ArgumentsOfAnotherTypeReadAsZero)
{
    // L,V with a text for the channel reads channel 0: the TWEETER level.
    answer (reply ('L', 'V', juce::String ("one"), -9.0f));
    EXPECT_EQ (main->bottomPanelComponent.getSliderValueLevel5(), -9.0f);

    // G,N with an int gain reads 0 dB.
    main->rightComponent.setMasterSliderValue (-20.0f);
    sentCommands (device);
    EXPECT_EQ (answer (reply ('G', 'N', 5, unit)), juce::StringArray ("GA 0"));
}

TEST_F (ReplyDispatch, GainsAndLevelsThatAreNoNumbersAreIgnored)
{
    const auto before = windowState (*main);
    const auto nan = std::nanf ("");

    for (const auto& m : {reply ('G', 'N', nan, unit), reply ('G', 'N', INFINITY, unit), reply ('L', 'V', 1, nan),
                          reply ('L', 'V', 3, -INFINITY), reply ('I', 'L', nan),
                          reply ('O', 'T', nan, 1.0f, 1.0f, 1.0f, 1, 1, 1, 1, 1, 1)})
        EXPECT_TRUE (answer (m).isEmpty());

    EXPECT_EQ (windowState (*main), before);
}

TEST_F (ReplyDispatch, BandLevelByChannel)
{
    const struct
    {
        int channel;
        float level;
        std::function<float()> get;
        const char* sent;
    } cases[] = {
        {1, -1.0f, [] { return BottomPanelComponent::level1; }, "LV 1 -1"},
        {3, -2.0f, [] { return BottomPanelComponent::level3; }, "LV 3 -2"},
        {5, -3.0f, [] { return BottomPanelComponent::level5; }, "LV 5 -3"},
        {2, -4.0f, [] { return BottomPanelComponent::level5; }, "LV 5 -4"}, // channel 2 is the TWEETER too
        {0, -5.0f, [] { return BottomPanelComponent::level5; }, "LV 5 -5"},
        {7, -6.0f, [] { return BottomPanelComponent::level7; }, "LV 7 -6"},
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (answer (reply ('L', 'V', c.channel, c.level)), juce::StringArray (c.sent)) << c.channel;
        EXPECT_EQ (c.get(), c.level) << c.channel;
    }

    EXPECT_TRUE (answer (reply ('L', 'V', 1, -1.0f)).isEmpty()); // unchanged: nothing sent back
}

TEST_F (ReplyDispatch, SampleClockTextsAndSourceFourChangesNothing)
{
    auto& system = main->bottomSystemComponent;

    answer (reply ('S', 'C', 2, 5));
    EXPECT_EQ (system.getLabelSL(), "96k Hz");
    answer (reply ('S', 'C', 3, 9));
    EXPECT_EQ (system.getLabelSL(), "Not Support");

    const auto before = windowState (*main);
    EXPECT_TRUE (answer (reply ('S', 'C', 4, 1)).isEmpty());
    EXPECT_EQ (windowState (*main), before);
}

TEST_F (ReplyDispatch, StatusReplySetsFrequenciesSignalClockFilterAndMarkers)
{
    const auto sent = answer (reply ('O', 'T', 1200.9f, -80.5f, 30000.0f, -20.0f, 2, 4, 3, 111, 222, 333));

    EXPECT_EQ (main->bottomPanelComponent.getFreq1(), 1200);
    EXPECT_EQ (main->bottomPanelComponent.getFreq2(), -80);
    EXPECT_EQ (main->bottomPanelComponent.getFreq3(), 30000);
    EXPECT_EQ (LeftComponent::getNlValue(), -20.0f);
    EXPECT_EQ (main->bottomSystemComponent.getLabelSL(), "44.1k");
    EXPECT_EQ (main->bottomSystemComponent.getComboCSValue(), 5);
    EXPECT_EQ (main->bottomSystemComponent.getComboFilterValue(), 3);

    auto& page = main->centerComponent.responsePage;
    EXPECT_EQ (page.getCurrentPosBlue(), 111);
    EXPECT_EQ (page.getCurrentPosGreen(), 222);
    EXPECT_EQ (page.getCurrentPosRed(), 333);

    EXPECT_TRUE (sent.contains ("NL -20")) << sent.joinIntoString (", ");
    EXPECT_TRUE (sent.contains ("CS 2")) << sent.joinIntoString (", "); // AES
    EXPECT_TRUE (sent.contains ("AP 1024")) << sent.joinIntoString (", ");

    // The same status again changes nothing and sends nothing.
    EXPECT_TRUE (answer (reply ('O', 'T', 1200.9f, -80.5f, 30000.0f, -20.0f, 2, 4, 3, 111, 222, 333)).isEmpty());

    // Rate code 7 leaves the label, clock source 4 leaves the combo.
    answer (reply ('O', 'T', 1.0f, 2.0f, 3.0f, -20.0f, 4, 7, 3, 1, 2, 3));
    EXPECT_EQ (main->bottomSystemComponent.getLabelSL(), "44.1k");
    EXPECT_EQ (main->bottomSystemComponent.getComboCSValue(), 5);
}

TEST_F (ReplyDispatch, InputLevelAndItsText)
{
    auto* meter = main->leftComponent.getinputLevelSlider();

    const struct
    {
        float v;
        double meter;
        const char* text;
    } cases[] = {
        {-100.0f, -0.5, "-3.0dB"},
        {-30.0f, -32.0, "67.0dB"},
        {0.0f, -80.0, "97.0dB"}, // -84 on the meter's scale, which ends at -80
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (answer (reply ('I', 'L', c.v)).isEmpty());
        EXPECT_EQ (meter->getValue(), c.meter) << c.v;
        EXPECT_EQ (main->leftComponent.getTopLabel()->getText(), c.text) << c.v;
    }

    answer (reply ('C', 'L'));
    EXPECT_EQ (meter->getValue(), 0.0);
}

TEST_F (ReplyDispatch, MeasureModeFromAnyUnitVersionAndNameWithoutUnit)
{
    EXPECT_EQ (answer (reply ('4', '8', 1)), juce::StringArray ({"MT 5 1", "CR 1", "MD 83"}));
    EXPECT_TRUE (LeftComponent::getM48v());

    sendCommand.setCurrentIpAddr (otherUnit);
    answer (reply ('4', '8', 0));
    EXPECT_FALSE (LeftComponent::getM48v());
    sendCommand.setCurrentIpAddr (unit);

    answer (reply ('V', 'R', juce::String ("1000203")));
    const auto texts = labelTexts (main->bottomSaveComponent);
    EXPECT_TRUE (texts.contains ("2.03")) << texts.joinIntoString ("|");
    EXPECT_TRUE (texts.contains ("1000")) << texts.joinIntoString ("|");

    // No unit has been chosen on the top bar: a name changes no label.
    const auto before = windowState (*main);
    EXPECT_TRUE (answer (reply ('U', 'N', juce::String ("Stage left"))).isEmpty());
    EXPECT_EQ (windowState (*main), before);
}

TEST_F (ReplyDispatch, TextCutShortInUtf8ReadsAsEmpty)
{
    // V,R "1000203" followed by a lone lead byte, as the decoder hands it on.
    const char datagram[] = "/juce/rotaryknob\0\0\0\0,iis\0\0\0\0\0\0\0V\0\0\0R1000203\xF4\0\0\0\0";
    juce::DatagramSocket socket (false);
    ASSERT_EQ (socket.write ("127.0.0.1", Receiver::replyPort, datagram, (int)sizeof (datagram) - 1),
               (int)sizeof (datagram) - 1);
    pumpMessages (200);

    const auto texts = labelTexts (main->bottomSaveComponent);
    EXPECT_TRUE (texts.contains (".")) << texts.joinIntoString ("|"); // the firmware text of an empty version
    EXPECT_FALSE (texts.contains ("1000")) << texts.joinIntoString ("|");
}

TEST_F (ReplyDispatch, HeartbeatAnswerSignalsTheWatchdogsEvent)
{
    waitAbleEvent.reset();
    const auto sent = answer (reply ('O', 'K'));
    EXPECT_TRUE (sent.isEmpty()) << sent.joinIntoString (", ");
    EXPECT_TRUE (waitAbleEvent.wait (0));
}

TEST_F (ReplyDispatch, PushBackSendsTheSettingsInOrder)
{
    const struct
    {
        int lfeFormatId;
        const char* foCode;
    } modes[] = {{5, "FO 0"}, {2, "FO 12"}, {3, "FO 4"}, {4, "FO 0"}, {1, "FO 0"}};

    main->rightComponent.setMasterSliderValue (-6.0f);
    main->bottomPanelComponent.setSliderValueLevel3 (-2.0f);
    main->rightComponent.setAnalogComboValue (1);
    pumpMessages();

    for (const auto& mode : modes)
    {
        main->bottomSystemComponent.setComboSubValue (mode.lfeFormatId);
        sentCommands (device);

        const auto sent = answer (reply ('R', 'F'));
        const juce::StringArray expected{mode.foCode, RightComponent::mute ? "MU 1" : "MU 0",
                                         "GA -6",     "LV 1 0",
                                         "LV 3 -2",   "LV 5 0",
                                         "LV 7 0",    "ML 190",
                                         "NL -80",    "SE 1",
                                         "MT 1 0",    "MT 2 0",
                                         "MT 3 0",    "MT 4 0"};
        EXPECT_EQ (sent, expected) << "LFE FORMAT " << mode.lfeFormatId;
    }
}

TEST_F (ReplyDispatch, RegisterRestoreSetsGainModeMicGainAndMutes)
{
    juce::int32 gainBits;
    const float gain = 0.5f; // -6.02 dB
    std::memcpy (&gainBits, &gain, 4);
    writeCache ("reg", CacheBlocks::ints ({0, 0, 0, gainBits, 0, 0, 0, 0, 0, 48 + 12, 150, 0, 0b0101, 0}));

    const auto sent = answer (reply ('R', 'K'));

    EXPECT_EQ (main->rightComponent.getMasterSliderValue(), -6.0f); // -6.02 dB on a fader of whole dB
    EXPECT_EQ (main->bottomSystemComponent.getComboSFValue(), 1);
    EXPECT_EQ (main->bottomSystemComponent.getComboSubValue(), 2);
    EXPECT_EQ (LeftComponent::getMlValue(), 150.0f);
    EXPECT_TRUE (main->bottomPanelComponent.getM1Mute());
    EXPECT_FALSE (main->bottomPanelComponent.getM2Mute());
    EXPECT_TRUE (main->bottomPanelComponent.getM3Mute());
    EXPECT_FALSE (main->bottomPanelComponent.getM4Mute());

    for (auto line : {"MT 1 1", "MT 2 0", "MT 3 1", "MT 4 0", "ML 150", "FO 12"})
        EXPECT_TRUE (sent.contains (line)) << line << " not in " << sent.joinIntoString (", ");
    EXPECT_TRUE (sent[0].startsWith ("MT 1")) << sent.joinIntoString (", ");

    // Again: the mutes are sent again, nothing else has changed.
    EXPECT_EQ (answer (reply ('R', 'K')), juce::StringArray ({"MT 1 1", "MT 2 0", "MT 3 1", "MT 4 0"}));
}

TEST_F (ReplyDispatch, CurveRestoreWithoutRegisterFile)
{
    writeCache ("despoint", CacheBlocks::despoint (2, 40.0f, 600.0f, {5, 688, 150, 80}));
    const auto masterBefore = main->rightComponent.getMasterSliderValue();

    EXPECT_TRUE (answer (reply ('R', 'K')).isEmpty());

    EXPECT_EQ (handleCount(), 0);
    EXPECT_EQ (editor().startPoint, juce::Point<int> (5, 150));
    EXPECT_EQ (editor().endPoint.y, 80);
    EXPECT_EQ (CurveComponent::getCurrentPos(), 40);
    EXPECT_EQ (CurveComponent::getCurrentPosH(), 600);
    EXPECT_EQ (main->rightComponent.getMasterSliderValue(), masterBefore);
}

TEST_F (ReplyDispatch, CurveRestoreBuildsHandlesForThePointsBetweenTheEnds)
{
    writeCache ("despoint", CacheBlocks::despoint (4, 13.0f, 688.0f, {5, 200, 400, 688, 112, 90, 130, 112}));
    answer (reply ('R', 'K'));

    const juce::ScopedLock lock (editor().points.getLock());
    ASSERT_EQ (editor().points.size(), 2);
    EXPECT_EQ (editor().points[0]->getBounds(), juce::Rectangle<int> (194, 84, 12, 12));
    EXPECT_EQ (editor().points[1]->getBounds(), juce::Rectangle<int> (394, 124, 12, 12));
    EXPECT_EQ (editor().points[0]->getParentComponent(), &editor());
    EXPECT_TRUE (editor().points[1]->isVisible());
}

TEST_F (ReplyDispatch, CurveRestoreKeepsFarPointsEndsAndMarkersOnTheEditor)
{
    // x: 5, far right, far left, 688; y: 112, far up, far down, far down.
    writeCache ("despoint",
                CacheBlocks::despoint (4, -1.0e9f, 1.0e9f, {5, 1.0e9f, -1.0e9f, 688, 112, -1.0e9f, 1.0e9f, 1.0e9f}));
    answer (reply ('R', 'K'));

    const auto w = editor().getWidth();
    const auto h = editor().getHeight();
    EXPECT_EQ (editor().startPoint.y, 112);
    EXPECT_EQ (editor().endPoint.y, h);
    EXPECT_EQ (CurveComponent::getCurrentPos(), 0.0f);
    EXPECT_EQ (CurveComponent::getCurrentPosH(), (float)w);

    const juce::ScopedLock lock (editor().points.getLock());
    ASSERT_EQ (editor().points.size(), 2);
    EXPECT_EQ (editor().points[0]->getBounds().getCentre(), juce::Point<int> (w, 0));
    EXPECT_EQ (editor().points[1]->getBounds().getCentre(), juce::Point<int> (0, h));
}

TEST_F (ReplyDispatch, CurveRestoreOfAnOversizedOrShortFileStaysWithinWhatIsThere)
{
    // 100 points declared and present: the file is read only up to its
    // ceiling (n, From, To and 128 values), so only the handles whose y lies
    // within it; the right end's y lies beyond, and the end keeps its y.
    juce::MemoryBlock big = CacheBlocks::despoint (100, 13.0f, 688.0f, {});
    for (int i = 0; i < 100; ++i)
        CacheBlocks::appendFloat (big, 20.0f + (float)i);
    for (int i = 0; i < 100; ++i)
        CacheBlocks::appendFloat (big, 50.0f + (float)i);
    writeCache ("despoint", big);
    answer (reply ('R', 'K'));
    EXPECT_EQ (handleCount(), 27);
    EXPECT_EQ (editor().startPoint.y, 50);
    EXPECT_EQ (editor().endPoint.y, 112);

    // 40 declared, 50 values: 9 handles whose y is there; the right end keeps its y.
    juce::MemoryBlock shortFile = CacheBlocks::despoint (40, 13.0f, 688.0f, {});
    for (int i = 0; i < 50; ++i)
        CacheBlocks::appendFloat (shortFile, 100.0f);
    writeCache ("despoint", shortFile);
    answer (reply ('R', 'K'));
    EXPECT_EQ (handleCount(), 9);
    EXPECT_EQ (editor().endPoint.y, 112);
}

TEST_F (ReplyDispatch, AnEmptyCurveRunDeletesEveryPoint)
{
    const auto block = [] (const juce::MemoryBlock& b)
    {
        juce::OSCMessage m{Command::addressPattern};
        m.addBlob (b);
        return m;
    };

    writeCache ("despoint", CacheBlocks::despoint (4, 13.0f, 688.0f, {5, 200, 400, 688, 112, 90, 130, 112}));
    answer (reply ('R', 'K'));
    ASSERT_EQ (handleCount(), 2);

    // The device's curve run with nothing in it: its marker closed at once.
    receive (block (CacheBlocks::marker (102)));
    receive (block (CacheBlocks::marker (85)));
    ASSERT_TRUE (music.file ("despoint").existsAsFile());
    answer (reply ('R', 'K'));
    EXPECT_EQ (handleCount(), 0);
    EXPECT_EQ (CurveComponent::getCurrentPos(), 13); // no ends or markers to set
}

TEST_F (ReplyDispatch, ShortRegisterFileSkipsTheRegisterStepOnly)
{
    writeCache ("reg", CacheBlocks::ints ({0, 0, 0, 0x3f000000, 0, 0, 0, 0, 0, 48 + 12, 150, 0, 15}));
    writeCache ("despoint", CacheBlocks::despoint (2, 30.0f, 500.0f, {5, 688, 112, 112}));
    const auto masterBefore = main->rightComponent.getMasterSliderValue();

    EXPECT_TRUE (answer (reply ('R', 'K')).isEmpty());
    EXPECT_EQ (main->rightComponent.getMasterSliderValue(), masterBefore);
    EXPECT_FALSE (main->bottomPanelComponent.getM1Mute());
    EXPECT_EQ (CurveComponent::getCurrentPos(), 30);
}

TEST_F (ReplyDispatch, NoCacheFilesNoRestore)
{
    const auto before = windowState (*main);
    EXPECT_TRUE (answer (reply ('R', 'K')).isEmpty());
    EXPECT_EQ (windowState (*main), before);
    EXPECT_EQ (handleCount(), 2);
}

// A unit and another host pour replies and blocks of every kind into the
// reply port while main views are built and destroyed: nothing may reach a
// view that is going, nor a socket or thread outlive what it uses (most
// telling under AddressSanitizer), and the view goes at once.
TEST (MainViewTeardown, RepliesPouringInWhileTheViewGoes)
{
    TempMusicFolder music;
    UdpListener device;
    sendCommand.setCurrentIpAddr (unit);
    std::atomic<bool> done{false};

    std::thread flood (
        [&done]
        {
            Peer chosen (unit), stranger (otherUnit);
            const juce::OSCMessage kinds[] = {reply ('O', 'K'),
                                              meters (1677721.6f, unit),
                                              reply ('G', 'N', -6.0f, unit),
                                              reply ('R', 'K'),
                                              reply ('R', 'F'),
                                              reply ('M', 'N', 13),
                                              reply ('M', 'N', 5),
                                              reply ('4', '8', 1),
                                              reply ('O', 'T', 100.0f, 200.0f, 300.0f, -20.0f, 1, 1, 3, 100, 200, 300),
                                              reply ('I', 'L', -30.0f),
                                              reply ('L', 'V', 1, -3.0f),
                                              reply ('U', 'N', juce::String ("unit")),
                                              block (CacheBlocks::marker (119)),
                                              block (CacheBlocks::payload (1000)),
                                              block (CacheBlocks::marker (85)),
                                              block (CacheBlocks::resultHeader (3, 1400)),
                                              block (CacheBlocks::payload (1024)),
                                              block (CacheBlocks::marker (187))};

            while (! done)
            {
                for (const auto& m : kinds)
                {
                    chosen.send (m);
                    stranger.send (m);
                }

                // Well within what the message thread serves even under the
                // sanitizers on a loaded machine: the framework's message loop
                // serves every posted message before it returns, so a flood
                // faster than that would keep the test's own pump from
                // returning at all.
                juce::Thread::sleep (20);
            }
        });

    for (int round = 0; round < 6; ++round)
    {
        auto view = std::make_unique<MainContentComponent>();
        pumpMessages (100 + 20 * round);

        // The gate's and the decoder's threads stop at once, flood or not.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        view.reset();
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1000.0) << "round " << round;
        pumpMessages (10);
    }

    done = true;
    flood.join();
    sendCommand.setCurrentIpAddr ({});
    pumpMessages (50);
    device.drain (20);
    FrequencyResponseAndCrossoverComponent::mydisplayModeAll = 0;
    FrequencyResponseAndCrossoverComponent::mydisplayMode.clear();
}
} // namespace

// A status reply applies all of its numbers or none: with any frequency or
// the signal level not a finite number, nothing changes and nothing is sent.
TEST_F (ReplyDispatch, AStatusReplyWithAFrequencyOrTheSignalLevelNotFiniteChangesNothing)
{
    const auto before = windowState (*main);

    for (int index = 2; index <= 5; ++index)
    {
        for (const auto bad : {std::nanf (""), INFINITY, -INFINITY})
        {
            float values[] = {1234.0f, 2345.0f, 3456.0f, -21.0f};
            values[index - 2] = bad;
            const auto m = reply ('O', 'T', values[0], values[1], values[2], values[3], 2, 4, 3, 111, 222, 333);

            EXPECT_TRUE (answer (m).isEmpty()) << "argument " << index << " " << bad;
            EXPECT_EQ (windowState (*main), before) << "argument " << index << " " << bad;
            EXPECT_NE (main->centerComponent.responsePage.getCurrentPosRed(), 333)
                << "argument " << index << " " << bad;
        }
    }
}

// A curve cache that declares no points has no ends and no From/To to give:
// the editor is emptied, its ends and markers stay where they are.
TEST_F (ReplyDispatch, ACurveCacheWithNoPointsLeavesTheEndsAndMarkersWhereTheyAre)
{
    writeCache ("despoint", CacheBlocks::despoint (4, 40.0f, 600.0f, {5, 200, 400, 688, 112, 90, 130, 100}));
    answer (reply ('R', 'K'));
    ASSERT_EQ (handleCount(), 2);
    const auto start = editor().startPoint;
    const auto end = editor().endPoint;

    for (const int n : {0, -1})
    {
        // From, To and the values of two points follow all the same.
        writeCache ("despoint", CacheBlocks::despoint (n, 100.0f, 500.0f, {5, 688, 30, 60}));
        answer (reply ('R', 'K'));

        EXPECT_EQ (handleCount(), 0) << n;
        EXPECT_EQ (CurveComponent::getCurrentPos(), 40) << n;
        EXPECT_EQ (CurveComponent::getCurrentPosH(), 600) << n;
        EXPECT_EQ (editor().startPoint, start) << n;
        EXPECT_EQ (editor().endPoint, end) << n;
    }

    CurveComponent::setCurrentPos (13.0f);
    CurveComponent::setCurrentPosH (688.0f);
}

// Ten meters, ten levels, ten peaks, all different: each meter shows the
// level and the peak of its own place in the reply.
TEST_F (ReplyDispatch, EachMeterShowsItsOwnLevelAndItsOwnPeak)
{
    std::fill (std::begin (Receiver::recieve_va_old), std::end (Receiver::recieve_va_old), -100.0f);
    std::fill (std::begin (Receiver::peakHoldCount), std::end (Receiver::peakHoldCount), 0);

    const auto raw = [] (double db) { return (float)(16777216.0 * std::pow (10.0, db / 20.0)); };
    const auto levelDb = [] (int i) { return -60.0 + 2.0 * i; };
    const auto peakDb = [] (int i) { return -30.0 + i; };

    auto m = reply ('V', 'A');
    for (int i = 0; i < 10; ++i)
        m.addFloat32 (raw (levelDb (i)));
    for (int i = 0; i < 10; ++i)
        m.addFloat32 (raw (peakDb (i)));
    m.addString (unit);
    answer (m);

    auto meters = barMeters (main->bottomPanelComponent);
    const auto output = barMeters (main->rightComponent);
    ASSERT_EQ (meters.size(), 8u);
    ASSERT_EQ (output.size(), 2u);
    meters.insert (meters.end(), output.begin(), output.end());

    // Each meter is known by its level; its peak must be the one of the same place.
    std::vector<int> placesShown;

    for (auto* meter : meters)
    {
        int place = -1;

        for (int i = 0; i < 10; ++i)
            if (std::abs (meter->getValue() - MeterMaths::outputMeterValue ((float)levelDb (i))) < 1e-3)
                place = i;

        ASSERT_GE (place, 0) << "a meter shows " << meter->getValue() << ", no level of the reply";
        placesShown.push_back (place);
        EXPECT_NEAR (MeterDrawing::getPeakValue (*meter), MeterMaths::outputMeterValue ((float)peakDb (place)), 1e-3)
            << "the meter of place " << place;
    }

    std::sort (placesShown.begin(), placesShown.end());
    EXPECT_EQ (placesShown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// An L,V that lacks its level is malformed: no fader moves to a level of 0.
TEST_F (ReplyDispatch, ABandLevelReplyWithoutItsLevelMovesNoFader)
{
    auto& bands = main->bottomPanelComponent;
    bands.setSliderValueLevel1 (-7.0f);
    bands.setSliderValueLevel3 (-8.0f);
    bands.setSliderValueLevel5 (-9.0f);
    bands.setSliderValueLevel7 (-10.0f);
    sentCommands (device);
    const auto before = windowState (*main);

    for (const int channel : {1, 3, 5, 7, 2})
    {
        EXPECT_TRUE (answer (reply ('L', 'V', channel)).isEmpty()) << channel;
        EXPECT_EQ (windowState (*main), before) << channel;
    }

    EXPECT_EQ (bands.getSliderValueLevel1(), -7.0f);
    EXPECT_EQ (bands.getSliderValueLevel7(), -10.0f);
}
