// Discovery and the top bar's Connect against simulated units, run by
// netns-tests.sh inside the namespaces it makes: this program in the
// application namespace, one simdevice per device namespace, all joined by
// a bridge. Refuses to run anywhere else, because discovery broadcasts.

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "panels/TopComponent.h"
#include "tests/netns/DelayedUnit.h"
#include "tests/netns/PacketTap.h"
#include "tests/netns/SimUnit.h"
#include "tests/netns/TestNamespace.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/MessagePump.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
// Splits the variable on spaces. An unset variable gives an empty array, so the address below
// becomes an empty string and the environment check stops the run.
juce::StringArray fromEnvironment (const char* name)
{
    const auto* value = std::getenv (name);
    return juce::StringArray::fromTokens (value != nullptr ? value : "", " ", "");
}

// These come from the script that made the namespaces. Entry k - 1 belongs to unit k.
const juce::String appAddress = fromEnvironment ("HARMOSET_APP_ADDRESS")[0];
const juce::StringArray deviceNamespaces = fromEnvironment ("HARMOSET_DEVICE_NETNS");
const juce::StringArray deviceAddresses = fromEnvironment ("HARMOSET_DEVICE_ADDRESSES");

// Stops the whole program before any test when it is not where it may
// broadcast.
class NamespaceCheck : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // A fatal failure here keeps every test from running.
        const auto why = TestNamespace::whyNotInside();
        ASSERT_TRUE (why.isEmpty()) << "REFUSED: discovery tests run only inside their namespace: " << why;

        // Five of each, because the tests start units 1 to 5.
        ASSERT_EQ (deviceNamespaces.size(), 5);
        ASSERT_EQ (deviceAddresses.size(), 5);
        ASSERT_TRUE (appAddress.isNotEmpty());
        ASSERT_TRUE (juce::File (SimUnit::program()).existsAsFile());
    }
};

// Registered during static initialisation, so the check runs before the first test; gtest owns the
// object.
[[maybe_unused]] auto* const namespaceCheck = ::testing::AddGlobalTestEnvironment (new NamespaceCheck);

// Every discovery of these tests goes through here: the check again, then
// the call.
void findUnits()
{
    const auto why = TestNamespace::whyNotInside();
    ASSERT_TRUE (why.isEmpty()) << why;
    // Returns once the listening time is over; the tests below time this call against
    // Command::discoveryListeningMs.
    sendCommand.FindIpAddr();
}

juce::StringArray foundList()
{
    juce::StringArray list;

    // The found list is indexed from 1 to getIpAddrLen().
    for (int i = 1; i <= sendCommand.getIpAddrLen(); ++i)
        list.add (sendCommand.getIpAddr (i));

    return list;
}

// Options for the simulated unit: answer with this text, sent `times` times for each request.
juce::StringArray announce (const juce::String& text, int times = 1)
{
    return {"--announce", text, "--announce-count", juce::String (times)};
}

// Answer with these raw bytes, given in hex, so the answer's length and content are exact.
juce::StringArray announceHex (const juce::String& hex)
{
    return {"--announce-hex", hex};
}

class Discovery : public ::testing::Test
{
protected:
    // Alerts are closed and pumped away, and the chosen address is cleared, so the next test
    // starts with no open alert and no unit chosen.
    ~Discovery() override
    {
        closeAllAlerts();
        pumpMessages (50);
        sendCommand.setCurrentIpAddr ({});
    }

    // Starts unit k (1..5) in its own namespace.
    SimUnit& start (int k, juce::StringArray options = {})
    {
        // By default a unit answers with its own address.
        if (options.isEmpty())
            options = announce (deviceAddresses[k - 1]);

        units[(size_t)k - 1].reset(); // one unit per namespace: its ports must be free
        units[(size_t)k - 1] = std::make_unique<SimUnit> (deviceNamespaces[k - 1], options);
        // EXPECT rather than ASSERT, because the function must still return the unit.
        EXPECT_TRUE (units[(size_t)k - 1]->isReady()) << "unit " << k;
        return *units[(size_t)k - 1];
    }

    void stop (int k) { units[(size_t)k - 1].reset(); }

    std::array<std::unique_ptr<SimUnit>, 5> units;
};

// The texts that the answers to port 9001 carried, distinct, in the order
// they crossed the wire.
juce::StringArray answersInArrivalOrder (const std::vector<PacketTap::Datagram>& seen)
{
    // Only answers of 16 or more bytes into port 9001 are counted, each read up to its first NUL
    // within 16 bytes. A repeated text is listed once.
    juce::StringArray texts;

    for (const auto& d : seen)
        if (! d.outgoing && d.destinationPort == 9001 && d.payload.getSize() >= 16)
        {
            const auto* bytes = static_cast<const char*> (d.payload.getData());
            texts.addIfNotAlreadyThere (juce::String::fromUTF8 (bytes, (int)strnlen (bytes, 16)));
        }

    return texts;
}
} // namespace

TEST_F (Discovery, TheRequestIsNineBytesToTheBroadcastAddressFromPort9001)
{
    auto& unit = start (1);
    PacketTap tap (TestNamespace::interfaceName());
    ASSERT_TRUE (tap.isOpen());

    // Exactly one datagram may leave: the broadcast from the application's address and port 9001
    // to port 12811.
    findUnits();

    std::vector<PacketTap::Datagram> sent;
    for (auto& d : tap.collect())
        if (d.outgoing)
            sent.push_back (d);

    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].sourceHost, appAddress);
    EXPECT_EQ (sent[0].sourcePort, 9001);
    EXPECT_EQ (sent[0].destinationHost, "255.255.255.255");
    EXPECT_EQ (sent[0].destinationPort, 12811);
    EXPECT_EQ (sent[0].payload, juce::MemoryBlock ("GetIPAddr", 9));

    // It reached the unit in the other namespace as one 9-byte request.
    EXPECT_TRUE (unit.awaitLine ("DISCOVERY " + appAddress + ":9001 9 bytes", 1000));
}

TEST_F (Discovery, TwoUnitsAnsweringAreBothListed)
{
    start (1);
    start (2);

    // Five rounds, each sorted, because two units answering at once may arrive in either order.
    for (int round = 0; round < 5; ++round)
    {
        findUnits();
        auto found = foundList();
        found.sort (false);
        EXPECT_EQ (found, juce::StringArray (deviceAddresses[0], deviceAddresses[1]));
    }
}

// Units that answer at the same moment arrive in no fixed order, so here
// one of the two answers 6 ms after the other.
TEST_F (Discovery, UnitsAreListedInTheOrderTheirAnswersArrived)
{
    // Both units are destroyed at the end of each pass, which frees port 12811 in their namespaces
    // for the next pass.
    for (const auto fourthFirst : {true, false})
    {
        const DelayedUnit fourth (deviceNamespaces[3], deviceAddresses[3], fourthFirst ? 0 : 6);
        const DelayedUnit fifth (deviceNamespaces[4], deviceAddresses[4], fourthFirst ? 6 : 0);
        ASSERT_TRUE (fourth.isReady() && fifth.isReady());

        PacketTap tap (TestNamespace::interfaceName());
        findUnits();

        const auto expected = fourthFirst ? juce::StringArray (deviceAddresses[3], deviceAddresses[4])
                                          : juce::StringArray (deviceAddresses[4], deviceAddresses[3]);
        // The tap shows the wire order, so a wrong found list points at how answers are read, not
        // at the network.
        EXPECT_EQ (answersInArrivalOrder (tap.collect()), expected);
        EXPECT_EQ (foundList(), expected);
    }
}

TEST_F (Discovery, AnswersAreReadAsTheTextBeforeTheFirstNulOfTheFirst16Bytes)
{
    struct Case
    {
        const char* name;
        juce::StringArray options;
        juce::StringArray expected;
    };

    // Per the expected lists: a repeated answer is listed once, and answers under 16 bytes are
    // ignored. A longer answer is cut to its first 16 bytes, and an all-NUL answer lists one empty
    // text.
    const std::vector<Case> cases = {
        {"an answer sent twice", announce ("10.213.0.11", 2), {"10.213.0.11"}},
        {"20 bytes, NULs after the address", announceHex ("31302e3231332e302e3131000000000000000000"), {"10.213.0.11"}},
        {"12 bytes", announceHex ("31302e3231332e302e313131"), {}},
        {"15 bytes", announceHex ("31302e3231332e302e313131313131"), {}},
        {"16 characters, no NUL", announceHex ("31302e3231332e3130302e3130303132"), {"10.213.100.10012"}},
        {"24 bytes, no NUL", announceHex ("313233343536373839303132333435363738393031323334"), {"1234567890123456"}},
        {"not an address", announce ("hello, unit"), {"hello, unit"}},
        {"all NULs", announceHex ("00000000000000000000000000000000"), {""}},
        {"UTF-8 text", announceHex ("42c3bc686e6520310000000000000000"), {juce::String::fromUTF8 ("B\xc3\xbchne 1")}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case restarts unit 1 with its own answer and stops it afterwards.
        start (1, c.options);
        findUnits();
        EXPECT_EQ (foundList(), c.expected);
        stop (1);
    }
}

// Units that stopped drop out of the next list, and finding no unit shows no alert.
TEST_F (Discovery, ASecondDiscoveryStartsFromAnEmptyList)
{
    start (1);
    start (2);
    findUnits();
    EXPECT_EQ (sendCommand.getIpAddrLen(), 2);

    stop (2);
    findUnits();
    EXPECT_EQ (foundList(), juce::StringArray (deviceAddresses[0]));

    stop (1);
    findUnits();
    EXPECT_EQ (sendCommand.getIpAddrLen(), 0);
    EXPECT_TRUE (shownAlertTitles().isEmpty());
}

TEST_F (Discovery, APort9001AlreadyTakenGivesBindErrorAndNothingIsSent)
{
    auto& unit = start (1);
    findUnits();
    ASSERT_EQ (sendCommand.getIpAddrLen(), 1);
    unit.skipPrinted();

    // Another program holds the port: one without address reuse, and one
    // with it (a second instance of the application, say).
    for (const int reuse : {0, 1})
    {
        SCOPED_TRACE (reuse ? "holder with address reuse" : "holder without address reuse");

        // The application's bind must fail whether the other holder asked for address reuse or
        // not.
        const auto other = socket (AF_INET, SOCK_DGRAM, 0);
        setsockopt (other, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof (reuse));
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons (9001);
        any.sin_addr.s_addr = htonl (INADDR_ANY);
        ASSERT_EQ (bind (other, reinterpret_cast<sockaddr*> (&any), sizeof (any)), 0);

        PacketTap tap (TestNamespace::interfaceName());
        findUnits();
        // Pumped so that the error alert has been shown before the checks.
        pumpMessages (100);
        // Closed here, so that the recovery discovery below can bind the port.
        close (other);

        EXPECT_EQ (sendCommand.getIpAddrLen(), 0);
        EXPECT_EQ (shownAlertTitles(), juce::StringArray ("bind error"));

        for (const auto& d : tap.collect())
            EXPECT_FALSE (d.outgoing) << "sent to " << d.destinationHost << ":" << d.destinationPort;

        // No request reaches the unit within 300 ms.
        EXPECT_FALSE (unit.awaitLine ("DISCOVERY", 300));

        // The port free again, discovery works as before.
        closeAllAlerts();
        pumpMessages (50);
        findUnits();
        EXPECT_EQ (sendCommand.getIpAddrLen(), 1);
        unit.skipPrinted();
    }
}

TEST_F (Discovery, ABroadcastThatCannotBeSentGivesWriteErrorAndAnEmptyList)
{
    start (1);
    findUnits();
    ASSERT_EQ (sendCommand.getIpAddrLen(), 1);

    // With no route for it, the broadcast cannot leave.
    ASSERT_EQ (std::system ("ip route del default"), 0);
    findUnits();
    pumpMessages (100);
    // The route is restored right away, before the checks, so later tests have it whatever the
    // checks find.
    EXPECT_EQ (std::system (("ip route add default dev " + TestNamespace::interfaceName()).toRawUTF8()), 0);

    EXPECT_EQ (sendCommand.getIpAddrLen(), 0);
    EXPECT_EQ (shownAlertTitles(), juce::StringArray ("write error"));
}

// Every neighbour table of the test forgotten: the units must resolve the
// application's address before they can answer, as on a real network.
void forgetNeighbours()
{
    // Flushed in the application namespace and, through ip -n, in every device namespace.
    EXPECT_EQ (std::system ("ip neigh flush all > /dev/null"), 0);

    for (const auto& ns : deviceNamespaces)
        EXPECT_EQ (std::system (("ip -n " + ns + " neigh flush all > /dev/null").toRawUTF8()), 0);
}

double timedDiscovery()
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    findUnits();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

TEST_F (Discovery, SlowUnitsAreFoundInTheOrderOfTheirAnswersAndALateOneIsNot)
{
    // Answers come after 0, 150 and 400 ms, inside the listening time, and one comes 300 ms after
    // it ends. The units are created out of order, so the list must follow answer time, not start
    // order. The lower bound shows listening is not cut short once answers arrive; 250 ms is the
    // allowed overrun.
    const auto window = Command::discoveryListeningMs;
    forgetNeighbours();

    const DelayedUnit third (deviceNamespaces[2], deviceAddresses[2], 400);
    const DelayedUnit first (deviceNamespaces[0], deviceAddresses[0], 0);
    const DelayedUnit late (deviceNamespaces[3], deviceAddresses[3], window + 300);
    const DelayedUnit second (deviceNamespaces[1], deviceAddresses[1], 150);
    ASSERT_TRUE (first.isReady() && second.isReady() && third.isReady() && late.isReady());

    const auto ms = timedDiscovery();

    EXPECT_EQ (foundList(), juce::StringArray (deviceAddresses[0], deviceAddresses[1], deviceAddresses[2]));
    EXPECT_GE (ms, window);
    EXPECT_LT (ms, window + 250);
}

// The time is the same with nobody answering and with datagrams pouring in.
TEST_F (Discovery, ListeningLastsItsTimeWhateverArrives)
{
    const auto window = Command::discoveryListeningMs;

    for (const bool flood : {false, true})
    {
        SCOPED_TRACE (flood ? "short datagrams pouring in" : "nobody answering");
        std::atomic<bool> stop{false};
        // In flood mode, 11-byte datagrams go to the listening port over loopback. Answers shorter
        // than 16 bytes are ignored, so the list must stay empty while the time stays the same.
        std::thread sender (
            [&]
            {
                juce::DatagramSocket socket (false);

                while (flood && ! stop)
                    socket.write ("127.0.0.1", 9001, "10.213.0.99", 11);
            });

        const auto ms = timedDiscovery();
        // The sender is stopped and joined before the checks, so no datagram is in flight
        // afterwards.
        stop = true;
        sender.join();

        EXPECT_GE (ms, window);
        EXPECT_LT (ms, window + 250);
        EXPECT_EQ (sendCommand.getIpAddrLen(), 0);
    }
}

//==============================================================================
namespace
{
class ConnectButton : public Discovery
{
protected:
    // Gives the bar a size, so it lays out its buttons and can be snapshotted at a width of 1022.
    ConnectButton() { bar.setBounds (1, 1, 1022, 58); }

    juce::StringArray shownUnits()
    {
        juce::StringArray texts;

        for (auto* b : {bar.unitAddress1.get(), bar.unitAddress2.get(), bar.unitAddress3.get(), bar.unitAddress4.get()})
            texts.add (b->getButtonText());

        return texts;
    }

    void connect()
    {
        const auto why = TestNamespace::whyNotInside();
        ASSERT_TRUE (why.isEmpty()) << why;
        // Calls the click handler directly, so discovery has finished when connect() returns.
        bar.buttonClicked (bar.connectButton.get());
    }

    TopComponent bar;
};

// The text a unit button shows when it holds no unit.
const juce::String none ("0.0.0.0");
} // namespace

TEST_F (ConnectButton, ShowsOneToFourFoundUnitsAndOtherwiseNone)
{
    struct Case
    {
        int units;
        int shown;
    };

    // More than four units fill no button at all. Setting each button to "stale" first shows that
    // every Connect rewrites all four.
    for (const auto& c : {Case{2, 2}, Case{5, 0}, Case{0, 0}, Case{4, 4}, Case{1, 1}})
    {
        SCOPED_TRACE (juce::String (c.units) + " units answering");

        for (int k = 1; k <= 5; ++k)
            if (k <= c.units)
                start (k);
            else
                stop (k);

        for (auto* b : {bar.unitAddress1.get(), bar.unitAddress2.get(), bar.unitAddress3.get(), bar.unitAddress4.get()})
            b->setButtonText ("stale");

        connect();

        const auto found = foundList();
        // ASSERT, so that found[k] below stays in range.
        ASSERT_EQ (found.size(), c.units);

        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (shownUnits()[k], k < c.shown ? found[k] : none) << "button " << k + 1;
    }

    // Connect alone chooses no unit.
    EXPECT_EQ (bar.selectedUnit, 0);
    EXPECT_TRUE (sendCommand.getCurrentIpAddr().isEmpty());
}

TEST_F (ConnectButton, AgainAfterAChoiceKeepsTheChosenUnitAndItsColours)
{
    start (1);
    start (2);
    connect();
    const auto secondAddress = shownUnits()[1];
    // Choosing unit 2 sets the current address.
    bar.buttonClicked (bar.unitAddress2.get());
    ASSERT_EQ (sendCommand.getCurrentIpAddr(), secondAddress);

    stop (2);
    connect();

    // After unit 2 is gone, the list shows unit 1 only, yet the choice, the current address and
    // button 2's green text are kept.
    EXPECT_EQ (shownUnits(), juce::StringArray (deviceAddresses[0], none, none, none));
    EXPECT_EQ (bar.selectedUnit, 2);
    EXPECT_EQ (sendCommand.getCurrentIpAddr(), secondAddress);
    EXPECT_EQ (bar.unitAddress2->findColour (juce::TextButton::textColourOffId), juce::Colours::lightgreen);
}

TEST_F (ConnectButton, AChosenUnitIsAskedForItsStatusAndHeartbeated)
{
    auto& unit = start (1);
    connect();
    ASSERT_EQ (shownUnits()[0], deviceAddresses[0]);

    bar.buttonClicked (bar.unitAddress1.get());
    // The unit prints a line for each command it receives: SR within 2 s of the choice, then NS
    // within a further 2.5 s.
    EXPECT_TRUE (unit.awaitLine ("RECV SR", 2000));
    EXPECT_TRUE (unit.awaitLine ("RECV NS", 2500));
}

// Whatever bytes an answer holds, button 1 shows the same text as the list's entry 1, the bar can
// be drawn, and choosing the button sets that text as the current address.
TEST_F (ConnectButton, AnyAnswerBytesBecomeAButtonTextThatCanBeShownAndChosen)
{
    // Invalid UTF-8, no NUL, encoded surrogates, text that is no address,
    // nothing but NULs, blanks and a line break.
    for (const auto* hex : {"fffe80c328a0a1e228a1f0288cbc0102", "c0c1f5f8fcfdfeff8081828384858687aabb",
                            "eda080edb080efbfbf01020304050607", "68656c6c6f2c20756e697400000000000000",
                            "00000000000000000000000000000000", "2020202020202020202020202020200a"})
    {
        SCOPED_TRACE (hex);
        start (1, announceHex (hex));
        connect();

        ASSERT_EQ (sendCommand.getIpAddrLen(), 1);
        EXPECT_EQ (shownUnits()[0], sendCommand.getIpAddr (1));

        // Made visible so that the snapshot paints it.
        bar.unitAddress1->setVisible (true);
        const auto image = bar.createComponentSnapshot (bar.getLocalBounds());
        EXPECT_EQ (image.getWidth(), 1022);

        bar.buttonClicked (bar.unitAddress1.get());
        EXPECT_EQ (sendCommand.getCurrentIpAddr(), sendCommand.getIpAddr (1));
        stop (1);
    }
}

TEST_F (ConnectButton, PressingItAgainAndAgainIsSafe)
{
    start (1);
    start (2);

    // triggerClick posts each click as a message, so these four run only when messages are pumped
    // below.
    for (int i = 0; i < 4; ++i)
        bar.connectButton->triggerClick();

    pumpMessages (1000);
    connect();
    connect();

    EXPECT_TRUE (shownAlertTitles().isEmpty());
    EXPECT_EQ (sendCommand.getIpAddrLen(), 2);

    auto shown = shownUnits();
    // Drops buttons 3 and 4, which show none, and sorts the two found units, whose order is not
    // fixed.
    shown.removeRange (2, 2);
    shown.sort (false);
    EXPECT_EQ (shown, juce::StringArray (deviceAddresses[0], deviceAddresses[1]));
}
