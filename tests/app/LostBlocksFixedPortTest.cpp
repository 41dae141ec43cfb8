#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/LostRunAlert.h"
#include "app/PanelReplies.h"
#include "link/Receiver.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/CacheBlocks.h"
#include "tests/support/MessagePump.h"
#include "tests/support/RawUnit.h"
#include "tests/support/TempMusicFolder.h"
#include "tools/shared/ReplyDatagrams.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace
{
const juce::String unit = "127.0.0.1";

using Blocks = std::vector<juce::MemoryBlock>;

std::vector<std::string> datagrams (const Blocks& blocks)
{
    std::vector<std::string> out;
    for (const auto& b : blocks)
        out.push_back (ReplyDatagrams::block (b));
    return out;
}

// The stat files of this process's threads, read before a fork so that the
// child needs nothing but system calls.
std::vector<std::string> threadStatFiles()
{
    std::vector<std::string> files;
    const auto pid = juce::String ((int)::getpid());

    for (const auto& task : juce::File ("/proc/" + pid + "/task").findChildFiles (juce::File::findDirectories, false))
        files.push_back ((task.getFullPathName() + "/stat").toStdString());

    return files;
}

// In a forked child, until every thread of the stopped parent is stopped (or
// gone), at most five seconds.
void waitUntilStopped (const std::vector<std::string>& statFiles)
{
    timespec start{};
    ::clock_gettime (CLOCK_MONOTONIC, &start);

    for (const auto& path : statFiles)
    {
        for (;;)
        {
            char text[512] = {};
            const auto fd = ::open (path.c_str(), O_RDONLY);

            if (fd < 0)
                break; // the thread has ended

            const auto n = ::read (fd, text, sizeof (text) - 1);
            ::close (fd);

            // The state follows the name, which ends with the last ')'.
            const char* state = nullptr;
            for (ssize_t i = 0; i < n; ++i)
                if (text[i] == ')' && i + 2 < n)
                    state = text + i + 2;

            if (state != nullptr && (*state == 'T' || *state == 't'))
                break;

            timespec now{};
            ::clock_gettime (CLOCK_MONOTONIC, &now);

            if (now.tv_sec - start.tv_sec > 5)
                break;

            const timespec pause{0, 200 * 1000};
            ::nanosleep (&pause, nullptr);
        }
    }
}

// The unit sends these while every thread of this process is stopped, as on
// a machine too loaded to schedule the application: the kernel keeps what
// the socket's receive buffer holds and drops the rest.
void sendWhileStalled (const RawUnit& sender, const Blocks& blocks)
{
    const auto sent = datagrams (blocks);
    const auto statFiles = threadStatFiles();
    const auto parent = ::getpid();
    const auto child = ::fork();
    ASSERT_GE (child, 0);

    if (child == 0)
    {
        ::kill (parent, SIGSTOP);
        waitUntilStopped (statFiles);

        for (const auto& d : sent)
            sender.send (d);

        ::kill (parent, SIGCONT);
        ::_exit (0);
    }

    int status = 0;
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
}

// Bytes waiting in the reply port's receive buffer, as /proc/net/udp of
// this network namespace tells them; -1 when the port is not found.
long replyPortBacklog()
{
    juce::StringArray lines;
    lines.addLines (juce::File ("/proc/net/udp").loadFileAsString());
    const auto port = ":" + juce::String::toHexString (Receiver::replyPort).toUpperCase().paddedLeft ('0', 4);

    for (const auto& line : lines)
    {
        juce::StringArray fields;
        fields.addTokens (line.trim(), " ", {});
        fields.removeEmptyStrings();

        if (fields.size() > 4 && fields[1].endsWith (port))
            return (long)fields[4].fromFirstOccurrenceOf (":", false, false).getHexValue64();
    }

    return -1;
}

// Until the application's reading thread has taken all that waits for it.
bool replyPortDrained()
{
    const auto start = juce::Time::getMillisecondCounterHiRes();

    while (replyPortBacklog() != 0)
    {
        if (juce::Time::getMillisecondCounterHiRes() - start > 10000.0)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}

// Sends each block, then a heartbeat answer, and lets the message thread
// run until that answer is in: all before it has then been handled.
void sendAndWait (const RawUnit& sender, const Blocks& blocks)
{
    waitAbleEvent.reset();

    for (const auto& d : datagrams (blocks))
        ASSERT_TRUE (sender.send (d));

    ASSERT_TRUE (sender.send (Command::makeMessage ('O', 'K')));
    ASSERT_TRUE (pumpMessagesUntil ([] { return waitAbleEvent.wait (0); }, 10000.0)) << "the heartbeat never came";
}

juce::StringArray lostRunAlerts()
{
    juce::StringArray texts;

    for (const auto& text : shownAlertTexts())
        if (text.startsWith (LostRunAlert::title() + ". "))
            texts.add (text);

    return texts;
}

juce::StringArray filesInMusic (const TempMusicFolder& music)
{
    juce::StringArray names;
    for (const auto& f : music.music().findChildFiles (juce::File::findFiles, false))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}

class LostBlocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        closeAllAlerts();
        sendCommand.setCurrentIpAddr (unit);
        ASSERT_TRUE (sender.bound);
    }

    void TearDown() override
    {
        sendCommand.setCurrentIpAddr ({});
        closeAllAlerts();
        pumpMessages (20);
    }

    // The run whose blocks are lost, the whole run after it, and what the
    // cache files must hold in the end.
    void expectOnlyTheWholeRunKept (const char* keptName, const juce::MemoryBlock& kept)
    {
        sendAndWait (sender, {CacheBlocks::marker (51), CacheBlocks::payload (64, 9), CacheBlocks::marker (85)});

        EXPECT_EQ (music.file ("psd_L.bin").loadFileAsString(), "earlier spectrum");
        EXPECT_TRUE (contents ("amplitude") == CacheBlocks::payload (64, 9));

        if (keptName != nullptr)
        {
            EXPECT_TRUE (contents (keptName) == kept) << keptName;
        }

        // No hidden run file is left behind.
        for (const auto& name : filesInMusic (music))
            EXPECT_FALSE (name.startsWithChar ('.')) << name;

        // The user is told once, and where.
        const auto alerts = lostRunAlerts();
        ASSERT_EQ (alerts.size(), 1) << shownAlertTexts().joinIntoString (" | ");
        EXPECT_TRUE (alerts[0].contains ("\n" + music.file ("psd_L.bin").getFullPathName() + "\n")) << alerts[0];
    }

    juce::MemoryBlock contents (const juce::String& name) const
    {
        juce::MemoryBlock held;
        music.file (name).loadFileAsData (held);
        return held;
    }

    TempMusicFolder music;
    RawUnit sender{unit};
};

Blocks payloads (int count, int first)
{
    Blocks blocks;
    for (int k = 0; k < count; ++k)
        blocks.push_back (CacheBlocks::payload (1024, first + k));
    return blocks;
}

Blocks operator+ (Blocks a, const Blocks& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// The kernel drops blocks of a run for a full receive buffer, while the
// application is stalled: the run is discarded, whether more of it comes
// after the hole or its closing marker is lost and the next opening marker
// ends it; the run after it is kept.
TEST_F (LostBlocks, ARunTheKernelDroppedBlocksOfIsDiscarded)
{
    using namespace CacheBlocks;

    const struct
    {
        const char* name;
        Blocks whileStalled, after;
        const char* keptName;
        juce::MemoryBlock kept;
    } cases[] = {
        {"a hole in the middle", payloads (40, 1), {payload (1024, 99), marker (85)}, nullptr, {}},
        {"the closing marker lost",
         payloads (40, 1) + Blocks{marker (85)},
         {marker (136), payload (1024, 7), marker (85)},
         "psd_R.bin",
         payload (1024, 7)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (music.file ("psd_L.bin").replaceWithText ("earlier spectrum"));

        // Room for a few blocks only.
        PanelReplies replies;
        Receiver receiver (sendCommand, replies, Receiver::replyPort, 16 * 1024);
        sendAndWait (sender, {marker (119), payload (1024)});
        ASSERT_TRUE (Receiver::blockWriter.hasOpenRun());

        const auto overflowsBefore = ReplyDatagrams::udpReceiveBufferErrors();
        sendWhileStalled (sender, c.whileStalled);
        ASSERT_GT (ReplyDatagrams::udpReceiveBufferErrors(), overflowsBefore) << "the kernel dropped nothing";

        // What follows must not find the buffer still full.
        ASSERT_TRUE (replyPortDrained());

        sendAndWait (sender, c.after);
        expectOnlyTheWholeRunKept (c.keptName, c.kept);

        closeAllAlerts();
        pumpMessages (20);
    }
}

// The application's own ceiling on what it holds for the message thread is
// reached: the blocks beyond it are lost as surely as those the kernel
// drops, whether more of the run comes after them or nothing at all.
TEST_F (LostBlocks, ARunThatOutgrewWhatTheApplicationHoldsIsDiscarded)
{
    using namespace CacheBlocks;

    for (const auto closed : {true, false})
    {
        SCOPED_TRACE (closed ? "closed after the hole" : "nothing after the hole");
        ASSERT_TRUE (music.file ("psd_L.bin").replaceWithText ("earlier spectrum"));

        // A receive buffer the whole burst fits in: nothing is the kernel's drop.
        PanelReplies replies;
        Receiver receiver (sendCommand, replies, Receiver::replyPort, 8 * 1024 * 1024);
        const auto overflowsBefore = ReplyDatagrams::udpReceiveBufferErrors();

        // Sent without letting the message thread run: every block stays
        // held. A closing marker still fits under the ceiling.
        ASSERT_TRUE (sender.send (ReplyDatagrams::block (marker (119))));
        const auto blocks = static_cast<int> (ReplyGate::memoryCeiling / 60000) + 4;

        for (int k = 0; k < blocks; ++k)
            ASSERT_TRUE (sender.send (ReplyDatagrams::block (payload (60000, k))));

        if (closed)
        {
            ASSERT_TRUE (sender.send (ReplyDatagrams::block (marker (85))));
        }

        // The reading thread has taken the last of them off the socket; once
        // it has taken a stranger's byte sent after that, it has also
        // weighed each against the ceiling, and the message thread may run.
        ASSERT_TRUE (replyPortDrained());
        ASSERT_TRUE (RawUnit ("127.0.0.2").send (std::string ("x")));
        ASSERT_TRUE (replyPortDrained());
        ASSERT_EQ (ReplyDatagrams::udpReceiveBufferErrors(), overflowsBefore) << "the kernel dropped some";

        // Told with nothing more from the unit.
        EXPECT_TRUE (pumpMessagesUntil ([] { return ! lostRunAlerts().isEmpty(); }, 5000.0));
        EXPECT_FALSE (Receiver::blockWriter.hasOpenRun());

        expectOnlyTheWholeRunKept (nullptr, {});

        closeAllAlerts();
        pumpMessages (20);
    }
}

// Datagrams lost while no run is open cost no run: nothing is discarded and
// no box comes (one would name no file).
TEST_F (LostBlocks, ALossWithNoRunOpenTellsNothing)
{
    using namespace CacheBlocks;

    PanelReplies replies;
    Receiver receiver (sendCommand, replies, Receiver::replyPort, 8 * 1024 * 1024);

    // Blocks outside any run, past the gate's ceiling, with the message
    // thread held: the blocks beyond it are lost.
    const auto blocks = static_cast<int> (ReplyGate::memoryCeiling / 60000) + 4;

    for (int k = 0; k < blocks; ++k)
        ASSERT_TRUE (sender.send (ReplyDatagrams::block (payload (60000, k))));

    ASSERT_TRUE (replyPortDrained());
    ASSERT_TRUE (RawUnit ("127.0.0.2").send (std::string ("x")));
    ASSERT_TRUE (replyPortDrained());
    ASSERT_GT (receiver.getDroppedAtCeiling(), 0u) << "nothing was lost";

    sendAndWait (sender, {});
    pumpMessages (50);
    EXPECT_TRUE (lostRunAlerts().isEmpty()) << lostRunAlerts().joinIntoString (" | ");
    EXPECT_TRUE (filesInMusic (music).isEmpty()) << filesInMusic (music).joinIntoString (" ");
}

// A run the unit ended whose file could not be put in place (here its
// hidden file was removed meanwhile, as another program might) is told,
// with the reason, and what the file holds now.
TEST_F (LostBlocks, ARunThatCannotBeStoredIsTold)
{
    using namespace CacheBlocks;

    const auto reg = music.file ("reg");
    const auto hidden = juce::File (BlockWriter::runPath (reg.getFullPathName()));

    for (const auto hadContent : {true, false})
    {
        SCOPED_TRACE (hadContent ? "a file before" : "no file before");

        if (hadContent)
            ASSERT_TRUE (reg.replaceWithText ("earlier registers"));
        else
            ASSERT_TRUE (reg.deleteFile());

        PanelReplies replies;
        Receiver receiver (sendCommand, replies);
        sendAndWait (sender, {marker (17), payload (56)});
        ASSERT_TRUE (hidden.existsAsFile());
        ASSERT_TRUE (hidden.deleteFile());

        sendAndWait (sender, {marker (85)});

        const auto alerts = lostRunAlerts();
        ASSERT_EQ (alerts.size(), 1) << shownAlertTexts().joinIntoString (" | ");
        EXPECT_TRUE (alerts[0].contains ("\n" + reg.getFullPathName() + "\n")) << alerts[0];
        EXPECT_TRUE (alerts[0].contains ("could not be stored (" + juce::String (std::strerror (ENOENT)) + ")"))
            << alerts[0];
        EXPECT_EQ (alerts[0].contains ("keeps its earlier content"), hadContent) << alerts[0];
        EXPECT_EQ (reg.existsAsFile() ? reg.loadFileAsString() : juce::String(), hadContent ? "earlier registers" : "");

        closeAllAlerts();
        pumpMessages (20);
    }
}
} // namespace

// While the message thread is held, losses that come between datagrams of
// strangers, which reach it not at all, are one loss to it: a flood then
// posts nothing that grows without bound. A loss after a message is told
// again.
TEST (ReplyGateLosses, LossesWithNoMessageBetweenAreToldOnce)
{
    sendCommand.setCurrentIpAddr (unit);
    RawUnit chosen (unit), stranger ("127.0.0.2");
    ASSERT_TRUE (chosen.bound && stranger.bound);

    std::atomic<int> messages{0}, losses{0};
    ReplyGate gate (
        sendCommand, [&] (ReplyGate::Reply&&) { ++messages; }, [&] { ++losses; });
    ASSERT_TRUE (gate.open (Receiver::replyPort, 8 * 1024 * 1024));

    // Never handled: the gate's memory fills up to its ceiling.
    const auto big = ReplyDatagrams::block (CacheBlocks::payload (60000));
    const auto fitting = static_cast<int> (ReplyGate::memoryCeiling / big.size());

    for (int k = 0; k < fitting; ++k)
        ASSERT_TRUE (chosen.send (big));

    const auto handedOn = [&] (int n) { return pumpMessagesUntil ([&] { return messages.load() == n; }, 10000.0); };
    ASSERT_TRUE (handedOn (fitting));

    for (int k = 0; k < 5; ++k)
    {
        ASSERT_TRUE (chosen.send (big)); // beyond the ceiling
        ASSERT_TRUE (replyPortDrained());
        ASSERT_TRUE (stranger.send (Command::makeMessage ('O', 'K'))); // fits, and is not the unit's
        ASSERT_TRUE (replyPortDrained());
    }

    ASSERT_TRUE (chosen.send (Command::makeMessage ('O', 'K')));
    ASSERT_TRUE (handedOn (fitting + 1));
    EXPECT_EQ (losses.load(), 1);

    ASSERT_TRUE (chosen.send (big));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return losses.load() == 2; }, 5000.0));

    gate.close();
    sendCommand.setCurrentIpAddr ({});
}
