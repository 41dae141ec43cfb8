#include <gtest/gtest.h>

#include "link/LostRunAlert.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/MessagePump.h"

namespace
{
// However many runs are discarded, one box is on screen, naming each cache
// file that kept its earlier content once; after it is closed, the next
// discarded run opens a box of its own.
TEST (LostRunAlert, OneBoxNamesEachFileThatKeptItsContent)
{
    closeAllAlerts();
    pumpMessages (20);

    const juce::File left ("/home/u/Music/psd_L.bin"), right ("/home/u/Music/psd_R.bin"), reg ("/home/u/Music/reg");
    const auto title = LostRunAlert::title() + ". ";
    LostRunAlert alert;

    alert.add (left);
    ASSERT_EQ (shownAlertTexts().joinIntoString (" | "), title + LostRunAlert::message ({left}));
    EXPECT_TRUE (LostRunAlert::message ({left}).contains ("\n/home/u/Music/psd_L.bin\n"));

    alert.add (right);
    alert.add (left);
    EXPECT_EQ (shownAlertTexts().joinIntoString (" | "), title + LostRunAlert::message ({left, right}));

    closeAllAlerts();
    pumpMessages (20);
    ASSERT_TRUE (shownAlertTexts().isEmpty());

    alert.add (reg);
    EXPECT_EQ (shownAlertTexts().joinIntoString (" | "), title + LostRunAlert::message ({reg}));

    closeAllAlerts();
    pumpMessages (20);
}
} // namespace
