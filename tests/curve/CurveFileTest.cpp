/*
 * Tests the saving and loading of curve files. CurveEditorState saves and loads a whole editor,
 * CurveFile reads and writes the raw contents, and FileAlerts words the failure messages. The
 * fixture pairs an editor at the window's size with a temporary Music folder and writes XML bodies
 * inside a circles root. After each load it compares what the editor shows: handle bounds, both
 * ends and the two markers. The markers are static on CurveComponent, so every test shares them;
 * each load case and the destructor put them back to 13 and 688.
 */
#include "app/FileAlerts.h"
#include "curve/CurveEditorState.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/CurveTestHelpers.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TempMusicFolder.h"

#include <climits>
#include <cmath>

namespace
{
// An editor at the window's size with a temporary Music folder for its files.
struct CurveFiles : public EditorFixture
{
    // Failed loads and saves raise alerts, which are closed here and the queue pumped so none
    // carries into the next test. The markers are class-wide, so a test that moved them would
    // otherwise change the next test's starting state.
    ~CurveFiles() override
    {
        closeAllAlerts();
        pumpMessages();
        CurveComponent::setCurrentPos (13.0f);
        CurveComponent::setCurrentPosH (688.0f);
    }

    // The file name never changes, so each call overwrites the last body. The declaration and
    // circles root give the file the shape saveFile writes, leaving only the children to each
    // case.
    juce::File write (const juce::String& body)
    {
        const auto file = music.file ("written.curve");
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<circles>" + body + "</circles>");
        return file;
    }

    void clearPoints()
    {
        const juce::ScopedLock lock (editor.points.getLock());
        editor.points.clear();
    }

    std::vector<juce::Rectangle<int>> handleBounds()
    {
        const juce::ScopedLock lock (editor.points.getLock());
        std::vector<juce::Rectangle<int>> result;

        // The bounds stay in list order, which follows the order of the file's elements, so a
        // comparison also checks that order.
        for (auto* d : editor.points)
            result.push_back (d->getBounds());

        return result;
    }

    // The editor as the user sees it.
    struct Shown
    {
        std::vector<juce::Rectangle<int>> handles;
        juce::Point<int> start, end;
        float from, to;

        bool operator== (const Shown& o) const
        {
            return handles == o.handles && start == o.start && end == o.end && from == o.from && to == o.to;
        }
    };

    Shown shown()
    {
        return {handleBounds(), editor.startPoint, editor.endPoint, CurveComponent::currentPos,
                CurveComponent::currentPosH};
    }

    // A file's children and the editor they leave, loaded over an editor
    // with its ends at y 112 and its markers at 13 and 688.
    struct LoadCase
    {
        const char* name;
        juce::String body;
        Shown expected;
    };

    // Each case resets the ends' y and both markers, because a load keeps whatever the file lacks;
    // without the reset, an expectation would depend on the case before it. Handles need no reset:
    // the empty-body case shows that a load replaces the whole list, leaving it empty when the
    // file holds no points.
    void checkLoads (const std::vector<LoadCase>& cases)
    {
        for (const auto& c : cases)
        {
            CurveComponent::setCurrentPos (13.0f);
            CurveComponent::setCurrentPosH (688.0f);
            editor.startPoint.y = 112;
            editor.endPoint.y = 112;

            ASSERT_TRUE (CurveEditorState::loadFile (editor, write (c.body))) << c.name;
            EXPECT_EQ (shown(), c.expected) << c.name;
        }
    }

    TempMusicFolder music;
};
} // namespace

TEST_F (CurveFiles, SavesTheEditorsLayout)
{
    const auto file = music.file ("a.curve");

    clearPoints();
    ASSERT_TRUE (CurveEditorState::saveFile (editor, file));
    // With no handles, only the ends and markers are written, each on its own CRLF line. The ends'
    // x values, 5 and 688, are saved even though a load never reads them.
    EXPECT_EQ (file.loadFileAsString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n \r\n<circles>\r\n"
                                        "  <p1 p1x=\"5\" p1y=\"112\"/>\r\n"
                                        "  <p2 p2x=\"688\" p2y=\"112\"/>\r\n"
                                        "  <currentPos currentPos=\"13\"/>\r\n"
                                        "  <currentPosH currentPosH=\"688\"/>\r\n"
                                        "</circles>\r\n");

    // Handles are written first, as circle0 and circle1 in list order, with their top-left corner.
    // The marker 13.7 is saved as 13, cut to an integer.
    editor.addHandle ({100, 50, 12, 12});
    editor.addHandle ({294, 106, 12, 12});
    CurveComponent::setCurrentPos (13.7f);
    ASSERT_TRUE (CurveEditorState::saveFile (editor, file));

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("<circle0 x=\"100\" y=\"50\"/>\r\n  <circle1 x=\"294\" y=\"106\"/>\r\n  <p1 "));
    EXPECT_TRUE (text.contains ("<currentPos currentPos=\"13\"/>"));
}

TEST_F (CurveFiles, LoadsWhatWasSaved)
{
    const auto file = music.file ("round.curve");
    clearPoints();
    editor.addHandle ({100, 50, 12, 12});
    editor.addHandle ({2, 200, 12, 12}); // centre x 8: a load keeps it
    editor.startPoint.y = 40;
    editor.endPoint.y = 250;
    CurveComponent::setCurrentPos (13.7f);
    CurveComponent::setCurrentPosH (600.0f);
    ASSERT_TRUE (CurveEditorState::saveFile (editor, file));

    // Every value is changed before loading, so each expectation below can only have come from the
    // file. The marker returns as 13, not 13.7, because the save had already cut it.
    clearPoints();
    editor.addHandle ({300, 30, 12, 12});
    editor.startPoint.y = 112;
    editor.endPoint.y = 112;
    CurveComponent::setCurrentPos (20.0f);
    CurveComponent::setCurrentPosH (500.0f);

    ASSERT_TRUE (CurveEditorState::loadFile (editor, file));
    EXPECT_EQ (handleBounds(), (std::vector<juce::Rectangle<int>>{{100, 50, 12, 12}, {2, 200, 12, 12}}));
    EXPECT_EQ (centres(), (Centres{{106, 56}, {8, 206}}));
    EXPECT_EQ (editor.startPoint, juce::Point<int> (5, 40));
    EXPECT_EQ (editor.endPoint, juce::Point<int> (688, 250));
    EXPECT_EQ (CurveComponent::currentPos, 13.0f);
    EXPECT_EQ (CurveComponent::currentPosH, 600.0f);
}

TEST_F (CurveFiles, ReadsTagsAsTheFilesHaveAlwaysBeenRead)
{
    // Traced: the fraction case gives a handle at corner 10, 20 and a start y of 33, all cut
    // toward zero. The CURRENTPOS case keeps 50.9 as written, so markers are read as floats while
    // handles and ends are read as integers.
    checkLoads ({
        {"any other element is a point",
         "<dot x=\"30\" y=\"40\"/><circle7 x=\"50\" y=\"60\"/>",
         {{{30, 40, 12, 12}, {50, 60, 12, 12}}, {5, 112}, {688, 112}, 13.0f, 688.0f}},
        {"a point without coordinates sits at the corner",
         "<circle0/>",
         {{{0, 0, 12, 12}}, {5, 112}, {688, 112}, 13.0f, 688.0f}},
        {"tags in any case",
         "<P1 p1y=\"20\"/><p2 p2y=\"30\"/><CURRENTPOS currentPos=\"50.9\"/>"
         "<CurrentPosH currentPosH=\"400\"/>",
         {{}, {5, 20}, {688, 30}, 50.9f, 400.0f}},
        {"the ends' x is never read",
         "<p1 p1x=\"300\" p1y=\"7\"/><p2 p2x=\"1\" p2y=\"8\"/>",
         {{}, {5, 7}, {688, 8}, 13.0f, 688.0f}},
        {"what the file lacks keeps its value", "", {{}, {5, 112}, {688, 112}, 13.0f, 688.0f}},
        {"fractions are cut toward zero",
         "<c x=\"10.9\" y=\"20.5\"/><p1 p1y=\"33.9\"/>",
         {{{10, 20, 12, 12}}, {5, 33}, {688, 112}, 13.0f, 688.0f}},
    });
}

// Traced with 12-pixel handles whose centres are held to 0..698 across and 0..297 down. x 1e300
// gives centre 698 (corner 692), y -1e300 gives centre 0 (corner -6), and x -50 with y 5000 gives
// corners -6 and 291. An infinite or NaN coordinate drops the whole point. An end's y of -4e9 is
// held to 0, while an infinite one keeps 112. An infinite marker keeps 13, and 3e38 is held to
// 698.
TEST_F (CurveFiles, KeepsNumbersOnTheEditor)
{
    // Whatever a file holds, a handle's centre, an end's y and a marker's x
    // stay on the editor; what is not a number is left out.
    checkLoads ({
        {"beyond the edges",
         "<c x=\"1e300\" y=\"-1e300\"/><c x=\"-50\" y=\"5000\"/>",
         {{{692, -6, 12, 12}, {-6, 291, 12, 12}}, {5, 112}, {688, 112}, 13.0f, 688.0f}},
        {"infinite and not numbers",
         "<c x=\"1e999\" y=\"5\"/><c x=\"nan\" y=\"5\"/><c x=\"5\" y=\"-1e999\"/>",
         {{}, {5, 112}, {688, 112}, 13.0f, 688.0f}},
        {"ends", "<p1 p1y=\"1e999\"/><p2 p2y=\"-4e9\"/>", {{}, {5, 112}, {688, 0}, 13.0f, 688.0f}},
        {"markers",
         "<currentPos currentPos=\"-1e999\"/><currentPosH currentPosH=\"3e38\"/>",
         {{}, {5, 112}, {688, 112}, 13.0f, 698.0f}},
    });
}

TEST_F (CurveFiles, TakesNoMorePointsThanTheEditorHolds)
{
    juce::String body;

    // Writing maxPoints + 6 points keeps exactly maxPoints. The last kept x, 20 + maxPoints - 1,
    // shows that the first points in file order are kept and the rest dropped.
    for (int i = 0; i < CurveComponent::maxPoints + 6; ++i)
        body << "<circle" << i << " x=\"" << (20 + i) << "\" y=\"100\"/>";

    ASSERT_TRUE (CurveEditorState::loadFile (editor, write (body)));
    const auto handles = handleBounds();
    ASSERT_EQ ((int)handles.size(), CurveComponent::maxPoints);
    EXPECT_EQ (handles.back().getX(), 20 + CurveComponent::maxPoints - 1);
}

TEST_F (CurveFiles, AFileThatCannotBeReadLeavesTheEditorAsItWas)
{
    editor.addHandle ({100, 50, 12, 12});
    editor.startPoint.y = 60;
    CurveComponent::setCurrentPos (30.0f);
    const auto before = shown();

    struct Case
    {
        const char* name;
        juce::String text;
    };

    // Each text must make the load return false and leave shown() as it was, so nothing reaches
    // the editor before the whole file has been read. The entity refers to itself without end and
    // must be refused.
    const Case cases[] = {
        {"not XML", "this is not a curve"},
        {"cut short", "<?xml version=\"1.0\"?>\n<circles><circle0 x=\"1\" y="},
        {"an entity that crashes the parser", "<!DOCTYPE r [<!ENTITY a \"x&a;x\">]><r x=\"&a;\"/>"},
    };

    for (const auto& c : cases)
    {
        const auto file = music.file ("bad.curve");
        file.replaceWithText (c.text);
        EXPECT_FALSE (CurveEditorState::loadFile (editor, file)) << c.name;
        EXPECT_EQ (shown(), before) << c.name;
    }

    // A missing file and a folder in a file's place fail in the same way, with no change to the
    // editor.
    EXPECT_FALSE (CurveEditorState::loadFile (editor, music.file ("missing.curve")));
    EXPECT_FALSE (CurveEditorState::loadFile (editor, music.music()));
    EXPECT_EQ (shown(), before);

    pumpMessages();
    EXPECT_TRUE (shownAlertTitles().contains ("Failed to open file..."));
}

TEST (CurveFileAlerts, NameTheFileAndTheReason)
{
    // Traced: each message is a fixed lead ending in a space and a line break, then the full path,
    // a blank line and the reason as given.
    const juce::File file ("/home/me/Music/gone.curve");
    EXPECT_EQ (FileAlerts::loadFailureMessage (file, "The file doesn't exist"),
               "There was an error while trying to load the file: \n/home/me/Music/gone.curve\n\n"
               "The file doesn't exist");
    EXPECT_EQ (FileAlerts::saveFailureMessage (file, "No space left on device"),
               "There was an error while trying to save the file: \n/home/me/Music/gone.curve\n\n"
               "No space left on device");
}

TEST_F (CurveFiles, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    const auto file = music.file ("kept.curve");
    ASSERT_TRUE (CurveEditorState::saveFile (editor, file));
    const auto saved = file.loadFileAsString();

    editor.addHandle ({100, 50, 12, 12});
    // The target lies beneath a plain file, so it cannot be created. The earlier file's text is
    // compared afterwards to show that the failed save left it untouched.
    EXPECT_FALSE (CurveEditorState::saveFile (editor, file.getChildFile ("under-a-file.curve")));
    EXPECT_EQ (file.loadFileAsString(), saved);

    pumpMessages();
    EXPECT_TRUE (shownAlertTitles().contains ("Failed to save file..."));
}

TEST (CurveFileLimit, AFileSavedAtTheCeilingIsExactlyTheLimitAndALongerOneIsRefusedUnread)
{
    TempMusicFolder music;
    const auto file = music.file ("largest.curve");

    // Every point the editor holds and every value at its longest.
    CurveFile::Contents contents;
    // INT_MIN has the most characters of any int, so maxPoints handles with every value at INT_MIN
    // make the longest file a save can produce, and its size must be exactly maxFileBytes.
    // Appending one space makes the load refuse the file by its size, with an error naming that
    // reason.
    contents.handleCorners.assign (CurveFile::maxPoints, {INT_MIN, INT_MIN});
    contents.startPoint = contents.endPoint = {INT_MIN, INT_MIN};
    contents.currentPos = contents.currentPosH = INT_MIN;
    ASSERT_TRUE (CurveFile::save (file, contents).wasOk());
    EXPECT_EQ ((std::size_t)file.getSize(), CurveFile::maxFileBytes);

    juce::String error;
    EXPECT_TRUE (CurveFile::load (file, 699, 209, error).has_value()) << error;

    ASSERT_TRUE (file.appendText (" "));
    EXPECT_FALSE (CurveFile::load (file, 699, 209, error).has_value());
    EXPECT_TRUE (error.startsWith ("it is larger than any such file the application writes")) << error;
}
