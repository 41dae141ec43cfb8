#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "app/PanelReplies.h"
#include "link/Receiver.h"
#include "tests/support/CacheBlocks.h"
#include "tests/support/MessagePump.h"
#include "tests/support/RawUnit.h"
#include "tests/support/SentCommands.h"
#include "tests/support/TempMusicFolder.h"
#include "tests/support/UdpListener.h"
#include "tools/shared/ReplyDatagrams.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
const juce::String unit = "127.0.0.1";
const juce::String otherUnit = "127.0.0.2";

using ReplyDatagrams::block;

//==============================================================================
class ChosenUnit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        waitAbleEvent.reset();
        sendCommand.setCurrentIpAddr (unit);
    }

    void TearDown() override
    {
        sendCommand.setCurrentIpAddr ({});
        pumpMessages (20);
    }

    TempMusicFolder music;
};

TEST_F (ChosenUnit, AWholeSpectrumSentBackToBackIsCachedByteForByte)
{
    PanelReplies replies;
    Receiver receiver (sendCommand, replies);
    RawUnit chosen (unit);
    ASSERT_TRUE (chosen.bound);

    // 32,771 words, each telling its place; the last block holds the three
    // words left over after 128 blocks of 1,024 bytes.
    juce::MemoryBlock spectrum;
    for (juce::int32 w = 0; w < 32771; ++w)
        CacheBlocks::appendInt (spectrum, 0x10000 + w);

    std::vector<std::string> burst{block (CacheBlocks::marker (119))};
    for (size_t at = 0; at < spectrum.getSize(); at += 1024)
        burst.push_back (block (static_cast<const char*> (spectrum.getData()) + at,
                                std::min<size_t> (1024, spectrum.getSize() - at)));
    burst.push_back (block (CacheBlocks::marker (85)));
    ASSERT_EQ (burst.size(), 131u);

    for (const auto& d : burst)
        ASSERT_TRUE (chosen.send (d));

    // A heartbeat answer after the burst marks its end; sent again while
    // none comes through, since a burst that overflowed takes it too.
    auto ended = false;

    for (int attempt = 0; attempt < 30 && ! ended; ++attempt)
    {
        ASSERT_TRUE (chosen.send (Command::makeMessage ('O', 'K')));
        const auto sent = juce::Time::getMillisecondCounterHiRes();

        while (! (ended = waitAbleEvent.wait (0)) && juce::Time::getMillisecondCounterHiRes() - sent < 1000.0)
            pumpMessages (5);
    }

    ASSERT_TRUE (ended) << "the burst's end never came";

    juce::MemoryBlock cached;
    music.file ("psd_L.bin").loadFileAsData (cached);
    EXPECT_TRUE (cached == spectrum) << "psd_L.bin holds " << music.file ("psd_L.bin").getSize() << " of "
                                     << spectrum.getSize() << " bytes";
}

TEST_F (ChosenUnit, AReplyCheckedUnderOneUnitIsNotAppliedAfterAnotherIsChosen)
{
    PanelReplies replies;
    Receiver receiver (sendCommand, replies);
    RawUnit first (unit), second (otherUnit);
    ASSERT_TRUE (first.bound);
    ASSERT_TRUE (second.bound);

    const struct
    {
        const char* name;
        std::function<void (RawUnit&)> send;
        std::function<void()> reset;
        std::function<bool()> applied;
    } kinds[] = {
        {"heartbeat answer", [] (RawUnit& u) { u.send (Command::makeMessage ('O', 'K')); },
         [] { waitAbleEvent.reset(); }, [] { return waitAbleEvent.wait (0); }},
        {"register blocks",
         [] (RawUnit& u)
         {
             u.send (block (CacheBlocks::marker (17)));
             u.send (block (CacheBlocks::payload (56)));
             u.send (block (CacheBlocks::marker (85)));
         },
         [this] { music.file ("reg").deleteFile(); }, [this] { return music.file ("reg").getSize() == 56; }},
    };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        sendCommand.setCurrentIpAddr (unit);
        pumpMessages (20);
        kind.reset();

        // Checked and posted while the first unit is chosen; the message
        // thread, busy here, takes it only after the second is chosen.
        kind.send (first);
        juce::Thread::sleep (300);
        sendCommand.setCurrentIpAddr (otherUnit);
        pumpMessages (200);
        EXPECT_FALSE (kind.applied()) << "the first unit's reply was applied after the second was chosen";

        // The unit now chosen is heard.
        kind.send (second);
        EXPECT_TRUE (pumpMessagesUntil (kind.applied)) << "the chosen unit's reply was not applied";
    }
}

//==============================================================================
// The whole main view, for the restore and the push-back of settings.
class RestoreRequests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (device.isBound());
        main = std::make_unique<MainContentComponent>();
        pumpMessages (100);
        sendCommand.setCurrentIpAddr (unit);
        device.drain (20);

        // Every register restore sends the four mutes; with all four set,
        // each restore shows as one "MT 1 1" at the unit (the push-back
        // sends "MT 1 0").
        const auto reg = CacheBlocks::ints ({0, 0, 0, 0, 0, 0, 0, 0, 0, 48, 0, 0, 0b1111, 0});
        music.file ("reg").replaceWithData (reg.getData(), reg.getSize());
    }

    void TearDown() override
    {
        sendCommand.setCurrentIpAddr ({});
        main.reset();
        pumpMessages (20);
    }

    TempMusicFolder music;
    UdpListener device;
    std::unique_ptr<MainContentComponent> main;
};

TEST_F (RestoreRequests, APushBackIsNoRestoreRequestWhicheverComesFirst)
{
    RawUnit chosen (unit);
    ASSERT_TRUE (chosen.bound);
    const auto restore = Command::makeMessage ('R', 'K');
    const auto pushBack = Command::makeMessage ('R', 'F');

    const struct
    {
        const char* name;
        std::vector<juce::OSCMessage> replies;
    } sequences[] = {
        {"R,F then R,K", {pushBack, restore}},
        {"R,K then R,F", {restore, pushBack}},
        {"R,K after both", {restore}},
    };

    auto probe = -12.0f;

    for (const auto& sequence : sequences)
    {
        SCOPED_TRACE (sequence.name);

        for (const auto& m : sequence.replies)
            ASSERT_TRUE (chosen.send (m));

        // The gain reply comes after them and shows when they have run.
        probe -= 1.0f;
        ASSERT_TRUE (chosen.send (Command::makeMessage ('G', 'N', probe, unit)));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return main->rightComponent.getMasterSliderValue() == probe; }));

        const auto sent = sentCommands (device, "MT");
        EXPECT_EQ (std::count (sent.begin(), sent.end(), juce::String ("MT 1 1")), 1) << sent.joinIntoString (", ");
    }
}
} // namespace

// An R,K posted while one unit was chosen and taken only after another was
// is dropped, yet counts as taken: it must not hold back the restore that
// the unit now chosen asks for.
TEST_F (RestoreRequests, ARestoreRequestDroppedWithItsUnitHoldsBackNoLaterRestore)
{
    RawUnit first (unit), second (otherUnit);
    ASSERT_TRUE (first.bound);
    ASSERT_TRUE (second.bound);
    auto& bands = main->bottomPanelComponent;

    const auto mutesShown = [&bands]
    { return (int)bands.getM1Mute() + (int)bands.getM2Mute() + (int)bands.getM3Mute() + (int)bands.getM4Mute(); };

    bands.setM1Mute (false);
    bands.setM2Mute (false);
    bands.setM3Mute (false);
    bands.setM4Mute (false);

    // Posted under the first unit; the message thread, busy here, takes it
    // only once the second is chosen.
    ASSERT_TRUE (first.send (Command::makeMessage ('R', 'K')));
    const auto start = juce::Time::getMillisecondCounterHiRes();

    while (main->receiver.getRestoreRequestsPosted() < 1 && juce::Time::getMillisecondCounterHiRes() - start < 5000.0)
        juce::Thread::sleep (1);

    ASSERT_EQ (main->receiver.getRestoreRequestsPosted(), 1u);
    sendCommand.setCurrentIpAddr (otherUnit);

    pumpMessages (50);
    EXPECT_EQ (mutesShown(), 0) << "the first unit's restore was applied after the second was chosen";

    // The gain reply after the request shows when the request has been taken.
    ASSERT_TRUE (second.send (Command::makeMessage ('R', 'K')));
    ASSERT_TRUE (second.send (Command::makeMessage ('G', 'N', -17.0f, otherUnit)));
    ASSERT_TRUE (pumpMessagesUntil ([this] { return main->rightComponent.getMasterSliderValue() == -17.0f; }));
    EXPECT_EQ (mutesShown(), 4) << "the second unit's restore did not run";
}
