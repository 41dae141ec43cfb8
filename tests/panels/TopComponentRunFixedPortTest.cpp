#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/PanelReplies.h"
#include "curve/FrequencyResponseAndCrossoverComponent.h"
#include "link/Receiver.h"
#include "panels/TopComponent.h"
#include "tests/panels/TopComponentTestHelpers.h"
#include "tests/support/CacheBlocks.h"
#include "tests/support/MessagePump.h"
#include "tests/support/RawUnit.h"
#include "tests/support/TempMusicFolder.h"
#include "tools/shared/ReplyDatagrams.h"

// The user chooses another unit while the first one is sending a run of
// data blocks: that run never ends, so it must not reach the cache file,
// and the new unit's blocks outside a run of their own go nowhere.
TEST (TopBarUnitChoice, AnotherUnitDiscardsTheRunTheFirstLeftOpen)
{
    using ReplyDatagrams::block;

    TempMusicFolder music;
    TopComponent bar;
    PanelReplies replies;
    Receiver receiver (sendCommand, replies);
    RawUnit first ("127.0.0.1"), second ("127.0.0.2");
    ASSERT_TRUE (first.bound && second.bound);

    const auto spectrum = music.file ("psd_L.bin");
    ASSERT_TRUE (spectrum.replaceWithText ("earlier spectrum"));

    const auto choose = [&bar] (int k, const juce::String& address)
    {
        auto* button = unitButtonsOf (bar)[(size_t)k - 1];
        button->setButtonText (address);
        bar.buttonClicked (button);
    };

    // Each unit's M,N comes after its blocks: once the response page's
    // reload-all value shows its number, they have been handled. (The
    // heartbeat answer would be taken by the bar's watchdog.)
    auto announced = 12;
    const auto sendAndWait = [&announced] (const RawUnit& unit, std::initializer_list<juce::MemoryBlock> blocks)
    {
        for (const auto& b : blocks)
            ASSERT_TRUE (unit.send (block (b)));

        const auto n = ++announced;
        ASSERT_TRUE (unit.send (Command::makeMessage ('M', 'N', n)));
        ASSERT_TRUE (pumpMessagesUntil (
            [n] { return FrequencyResponseAndCrossoverComponent::mydisplayModeAll.load() == n; }, 10000.0));
    };

    choose (1, "127.0.0.1");
    sendAndWait (first, {CacheBlocks::marker (119), CacheBlocks::payload (1024)});

    // The same address again, under another button: the run goes on.
    choose (3, "127.0.0.1");
    sendAndWait (first, {CacheBlocks::payload (1024, 1)});
    EXPECT_TRUE (Receiver::blockWriter.hasOpenRun());

    choose (2, "127.0.0.2");
    sendAndWait (second, {CacheBlocks::payload (1024, 2), CacheBlocks::marker (85)});

    EXPECT_EQ (spectrum.loadFileAsString(), "earlier spectrum");
    EXPECT_EQ (music.music().findChildFiles (juce::File::findFiles, false).size(), 1);

    sendCommand.setCurrentIpAddr ({});
    FrequencyResponseAndCrossoverComponent::mydisplayModeAll = 0;
}
