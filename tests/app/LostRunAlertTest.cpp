#include <gtest/gtest.h>

#include "app/LostRunAlert.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/MessagePump.h"

namespace
{
using LostRun = LostRunAlert::Run;

LostRun lost (const juce::String& path, bool hadContent = true, LostRun::Cause cause = LostRun::Cause::blocksLost,
              const juce::String& reason = {})
{
    LostRun run;
    run.cacheFile = juce::File (path);
    run.cause = cause;
    run.reason = reason;
    run.hadContent = hadContent;
    return run;
}

// However many runs are discarded, one box is on screen, naming each cache
// file that kept its earlier content once; after it is closed, the next
// discarded run opens a box of its own.
TEST (LostRunAlert, OneBoxNamesEachFileThatKeptItsContent)
{
    closeAllAlerts();
    pumpMessages (20);

    const auto left = lost ("/home/u/Music/psd_L.bin"), right = lost ("/home/u/Music/psd_R.bin"),
               reg = lost ("/home/u/Music/reg");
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

// The box says a file keeps its earlier content only where it had one, and
// why each run was lost: blocks lost on the way, or the file not stored.
TEST (LostRunAlert, TheTextSaysWhatEachFileHoldsAndWhy)
{
    const auto full = LostRun::Cause::notStored;

    const struct
    {
        const char* name;
        juce::Array<LostRun> runs;
        juce::String text;
    } cases[] = {
        {"one file with content",
         {lost ("/m/reg")},
         "Blocks from the unit were lost. This file keeps its earlier content:\n/m/reg\n\nRepeat the measurement."},
        {"two files with content",
         {lost ("/m/reg"), lost ("/m/cross")},
         "Blocks from the unit were lost. These files keep their earlier content:\n/m/reg\n/m/cross\n\n"
         "Repeat the measurement."},
        {"a file that was not there",
         {lost ("/m/reg", false)},
         "Blocks from the unit were lost. This file did not exist before the run and has not been made:\n/m/reg\n\n"
         "Repeat the measurement."},
        {"a file not stored",
         {lost ("/m/reg", true, full, "No space left on device")},
         "Data from the unit could not be stored (No space left on device). This file keeps its earlier "
         "content:\n/m/reg\n\nRepeat the measurement."},
        {"each fate apart",
         {lost ("/m/reg"), lost ("/m/cross", false), lost ("/m/amplitude"), lost ("/m/despoint", false, full, "E")},
         "Blocks from the unit were lost. These files keep their earlier content:\n/m/reg\n/m/amplitude\n\n"
         "Blocks from the unit were lost. This file did not exist before the run and has not been made:\n/m/cross\n\n"
         "Data from the unit could not be stored (E). This file did not exist before the run and has not been "
         "made:\n/m/despoint\n\nRepeat the measurement."},
    };

    for (const auto& c : cases)
        EXPECT_EQ (LostRunAlert::message (c.runs), c.text) << c.name;
}

// A file lost again while the box is up is listed once, with its last fate.
TEST (LostRunAlert, AFileLostAgainIsListedOnceWithItsLastFate)
{
    closeAllAlerts();
    pumpMessages (20);

    LostRunAlert alert;
    alert.add (lost ("/m/reg"));
    alert.add (lost ("/m/reg", true, LostRun::Cause::notStored, "Input/output error"));

    EXPECT_EQ (shownAlertTexts().joinIntoString (" | "),
               LostRunAlert::title() + ". " +
                   LostRunAlert::message ({lost ("/m/reg", true, LostRun::Cause::notStored, "Input/output error")}));

    closeAllAlerts();
    pumpMessages (20);
}
} // namespace
