#include <gtest/gtest.h>

#include "app/MusicFolderLock.h"

// Kernel locks on a folder of the test's own: a second lock on the same
// folder is refused while the first lives (within one process too: each
// lock opens the folder anew), another folder is free, and the lock goes
// with its holder.
TEST (MusicFolderLock, OneHolderPerFolderUntilItGoes)
{
    const juce::TemporaryFile base;
    const auto first = base.getFile().getChildFile ("a");
    const auto second = base.getFile().getChildFile ("b");
    ASSERT_TRUE (first.createDirectory());
    ASSERT_TRUE (second.createDirectory());

    using State = MusicFolderLock::State;

    {
        MusicFolderLock holder (first);
        EXPECT_EQ (holder.getState(), State::held);
        EXPECT_EQ (MusicFolderLock (first).getState(), State::heldElsewhere);
        EXPECT_EQ (MusicFolderLock (second).getState(), State::held);
    }

    EXPECT_EQ (MusicFolderLock (first).getState(), State::held);
    EXPECT_EQ (MusicFolderLock (base.getFile().getChildFile ("missing")).getState(), State::unavailable);

    base.getFile().deleteRecursively();
}
