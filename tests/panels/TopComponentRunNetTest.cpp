#include <gtest/gtest.h>

#include "app/Globals.h"
#include "link/Receiver.h"
#include "panels/TopComponent.h"
#include "tests/support/CacheBlocks.h"
#include "tests/panels/TopComponentTestHelpers.h"
#include "tests/support/TempMusicFolder.h"

// The user chooses another unit while the first one is sending a run of
// data blocks: that run never ends, so it must not reach the cache file,
// and the new unit's blocks outside a run of their own go nowhere.
TEST (TopBarUnitChoice, AnotherUnitDiscardsTheRunTheFirstLeftOpen)
{
    TempMusicFolder music;
    TopComponent bar;
    auto& writer = Receiver::blockWriter;
    const auto spectrum = music.file ("psd_L.bin");
    ASSERT_TRUE (spectrum.replaceWithText ("earlier spectrum"));

    const auto choose = [&bar] (int k, const juce::String& address)
    {
        auto* button = unitButtonsOf (bar)[(size_t)k - 1];
        button->setButtonText (address);
        bar.buttonClicked (button);
    };

    choose (1, "127.0.0.1");
    writer.write (CacheBlocks::marker (119));
    writer.write (CacheBlocks::payload (1024));

    // The same address again, under another button: the run goes on.
    choose (3, "127.0.0.1");
    EXPECT_TRUE (writer.isFilling());
    writer.write (CacheBlocks::payload (1024, 1));

    choose (2, "127.0.0.2");
    EXPECT_FALSE (writer.isFilling());
    writer.write (CacheBlocks::payload (1024, 2));
    writer.write (CacheBlocks::marker (85));

    EXPECT_EQ (spectrum.loadFileAsString(), "earlier spectrum");
    EXPECT_EQ (music.music().findChildFiles (juce::File::findFiles, false).size(), 1);

    sendCommand.setCurrentIpAddr ({});
}
