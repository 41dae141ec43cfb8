#include "files/ParameterFormat.h"
#include "io/FileReplacer.h"
#include "link/CacheFiles.h"
#include "link/CacheWords.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/CurveTestHelpers.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MainViewWithUnit.h"
#include "tests/support/OddFile.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/SentCommands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Loading a parameter file into the whole main view with a unit on
// loopback that records what reaches it.
namespace
{
struct ParameterLoad : public MainViewWithUnit
{
    void SetUp() override
    {
        MainViewWithUnit::SetUp();
        connect();
    }

    void TearDown() override
    {
        MainViewWithUnit::TearDown();
        closeAllAlerts();
        pumpMessages();
        CurveComponent::setCurrentPos (13.0f);
        CurveComponent::setCurrentPosH (688.0f);
    }

    juce::File write (const juce::String& children)
    {
        const auto file = music.file ("room.parameter");
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n \n<allValue>" + children + "</allValue>");
        return file;
    }

    // Loads the file; what reached the unit during the load, and then what
    // the panels' notifications sent afterwards.
    std::pair<juce::StringArray, juce::StringArray> load (juce::File file)
    {
        view.topComponent.OpenPara (file);
        auto during = describe (device.drain (100));
        pumpMessages (100);
        return {during, describe (device.drain (100))};
    }

    // A command as "MU 1"; a block as "H n count" (result header), "M value"
    // (marker) or "D size".
    static juce::StringArray describe (const std::vector<DecodedMessage>& messages)
    {
        juce::StringArray lines;

        for (const auto& m : messages)
        {
            if (m.letters().isNotEmpty() || m.args.empty() || m.args[0].type != 'b')
            {
                lines.add (describeCommand (m));
                continue;
            }

            const auto& b = m.args[0].b;
            const auto word = [&b] (size_t i) { return juce::String (CacheWords::at (b.getData(), i)); };

            if (b.getSize() == 4)
                lines.add ("M " + word (0));
            else if (b.getSize() == 12 && word (0) == "170")
                lines.add ("H " + word (1) + " " + word (2));
            else
                lines.add ("D " + juce::String ((int)b.getSize()));
        }

        return lines;
    }

    // The blocks of one result upload as `describe` shows them.
    static juce::StringArray resultUpload (int n)
    {
        juce::StringArray lines ("H " + juce::String (n) + " 1400");

        for (int i = 0; i < 5; ++i)
            lines.add ("D 1024");

        lines.addArray ({"D 480", "M 187"});
        return lines;
    }

    static juce::StringArray tableUpload()
    {
        juce::StringArray lines{"M 17", "D 56", "M 85", "M 34", "D 864", "M 85", "M 51"};

        for (int i = 0; i < 32; ++i)
            lines.add ("D 1024");

        for (auto marker : {"119", "136"})
        {
            lines.addArray ({"M 85", juce::String ("M ") + marker});

            for (int i = 0; i < 128; ++i)
                lines.add ("D 1024");

            lines.add ("D 12");
        }

        lines.addArray ({"M 85", "SA"});
        return lines;
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    static std::vector<juce::int32> wordsOf (const juce::File& file)
    {
        const auto data = bytesOf (file);
        std::vector<juce::int32> words;

        for (size_t i = 0; i < data.getSize() / 4; ++i)
            words.push_back (CacheWords::at (data.getData(), i));

        return words;
    }

    static juce::File resultFile (int n) { return juce::File (CacheFiles::resultPath (n)); }

    int pointCount()
    {
        const juce::ScopedLock lock (editor.points.getLock());
        return editor.points.size();
    }

    CurveComponent& editor = view.centerComponent.curveDesignPage.curveEditor;
};

juce::StringArray joined (std::initializer_list<juce::StringArray> parts)
{
    juce::StringArray all;

    for (const auto& p : parts)
        all.addArray (p);

    return all;
}
} // namespace

TEST_F (ParameterLoad, SendsTheSwitchesThenTheResultsThenTheTablesAndTheSlidersLater)
{
    const auto [during, after] = load (write ("<micGain ml=\"150.5\"/><m48v m48vValue=\"1\"/><muteStatus mute=\"1\"/>"
                                              "<bypassStatus bypass=\"1\"/><maxNum maxNum=\"3\"/><m2mute m2mute=\"1\"/>"
                                              "<m4mute m4mute=\"0\"/><reg0 regValue=\"5\"/><fft10 fftValue=\"1\"/>"));

    EXPECT_EQ (during, joined ({{"MT 5 1", "CR 1", "MD 83", "MU 1", "OP 0", "MT 2 1", "MT 4 0", "MN 3"},
                                resultUpload (1),
                                resultUpload (2),
                                resultUpload (3),
                                resultUpload (11),
                                resultUpload (12),
                                tableUpload()}));
    EXPECT_EQ (after, juce::StringArray ("ML 150"));
    EXPECT_EQ (LeftComponent::getMlValue(), 150.0f);
    EXPECT_TRUE (view.rightComponent.getByPassStatus());
    EXPECT_EQ ((int)FrequencyResponseAndCrossoverComponent::mydisplayMode, 12);
}

TEST_F (ParameterLoad, WithoutTablesOrMaxNumSendsNoTableUploadAndRewritesTheLeftAndRight)
{
    // Results of an earlier measurement that the file does not name.
    ASSERT_TRUE (resultFile (1).replaceWithText ("earlier"));
    ASSERT_TRUE (resultFile (11).replaceWithText ("earlier"));

    const auto [during, after] = load (write ("<amptitude amptitude=\"1\"/><lrfft120 fftValue=\"12\"/>"));

    EXPECT_EQ (during, joined ({{"MN 0"}, resultUpload (11), resultUpload (12)}));
    EXPECT_EQ (resultFile (1).loadFileAsString(), "earlier");
    EXPECT_EQ (resultFile (11).getSize(), 0);
    EXPECT_EQ (wordsOf (resultFile (12)), std::vector<juce::int32>{12});
}

// A press on the measurement panel after the processing counts a sixth
// result, and a save then names six: every one of them goes back, up to the
// nine that the one-digit names allow.
TEST_F (ParameterLoad, SendsEveryResultTheFileCountsUpToNine)
{
    for (const auto& [written, loaded] : {std::pair{6, 6}, std::pair{12, 9}})
    {
        const auto [during, after] = load (write ("<maxNum maxNum=\"" + juce::String (written) + "\"/>"));

        juce::StringArray expected ("MN " + juce::String (loaded));

        for (int n = 1; n <= loaded; ++n)
            expected.addArray (resultUpload (n));

        expected.addArray (joined ({resultUpload (11), resultUpload (12)}));
        EXPECT_EQ (during, expected) << written;
        EXPECT_TRUE (resultFile (loaded).existsAsFile()) << written;
        juce::ignoreUnused (after);
    }
}

TEST_F (ParameterLoad, WritesEachResultFileInDocumentOrderFromItsOwnElements)
{
    load (write ("<maxNum maxNum=\"1\"/><fft12 fftValue=\"30\"/><lrfft112 fftValue=\"99\"/>"
                 "<fft10 fftValue=\"1\"/><fft11 fftValue=\"1400\"/><lrfft110 fftValue=\"11\"/>"));

    EXPECT_EQ (wordsOf (resultFile (1)), (std::vector<juce::int32>{30, 1, 1400}));
    EXPECT_EQ (wordsOf (resultFile (11)), (std::vector<juce::int32>{99, 11}));
}

TEST_F (ParameterLoad, PutsBackTheCurveMarkersAndPanels)
{
    load (write ("<circle0 x=\"100\" y=\"50\"/><my_circle_1 x=\"2147483647\" y=\"-2147483648\"/>"
                 "<red red=\"300\" x=\"1\" y=\"1\"/><green green=\"200\"/><blue blue=\"-5\"/>"
                 "<p1 p1y=\"120.9\"/><currentPos currentPos=\"99999999\"/><currentPosH currentPosH=\"400\"/>"
                 "<freq1 freq1=\"120\"/><level3 level3=\"-6\"/><sampleClock sampleClock=\"96k\"/>"
                 "<textNote textNote=\"left corner\"/><signal nl=\"-20\"/>"));

    // Points kept on the editor, the markers as stored.
    EXPECT_EQ (pointCount(), 2);
    {
        const juce::ScopedLock lock (editor.points.getLock());
        EXPECT_EQ (editor.points[0]->getBounds(), juce::Rectangle<int> (100, 50, 12, 12));
        EXPECT_EQ (editor.points[1]->getBounds(), juce::Rectangle<int> (editor.getWidth() - 6, -6, 12, 12));
    }

    EXPECT_EQ (editor.startPoint.y, 120);
    EXPECT_EQ (CurveComponent::getCurrentPos(), editor.getWidth());
    EXPECT_EQ (CurveComponent::getCurrentPosH(), 400);

    const auto& response = view.centerComponent.responsePage;
    EXPECT_EQ (response.getCurrentPosRed(), 300);
    EXPECT_EQ (response.getCurrentPosGreen(), 200);
    EXPECT_EQ (response.getCurrentPosBlue(), -5);

    EXPECT_EQ (view.bottomPanelComponent.getSliderValueLevel3(), -6.0f);
    EXPECT_EQ (view.bottomSystemComponent.getLabelSL(), "96k");
    EXPECT_EQ (view.bottomMeasureComponent.getTextNote()->getText(), "left corner");
    EXPECT_EQ (LeftComponent::getNlValue(), -20.0f);
}

// A note longer than the note takes (an earlier release saved up to 200,000
// characters) is cut to the note's cap, and a box says so.
TEST_F (ParameterLoad, ANoteLongerThanTheNoteTakesIsCutAndABoxSaysSo)
{
    const auto note = juce::String::repeatedString ("measured ", ParameterFormat::maxTextLength / 9);
    load (write ("<textNote textNote=\"" + note + "\"/>"));

    const auto shown = view.bottomMeasureComponent.getTextNote()->getText();
    EXPECT_TRUE (shown == note.substring (0, BottomMeasureComponent::maxNoteLength)) << shown.length();
    EXPECT_EQ (shownAlertTitles(), juce::StringArray (BottomMeasureComponent::noteCutTitle()));
}

TEST_F (ParameterLoad, AChangedCrossoverModeResetsTheMeasurementAfterTheLoad)
{
    auto& system = view.bottomSystemComponent;
    auto& measure = view.bottomMeasureComponent;
    const auto other = system.getComboSubValue() == 4 ? 5 : 4;

    // A press on the measurement panel outside its discs counts result 1.
    measure.mouseDown (mouseAt (measure, {2.0f, 2.0f}));
    ASSERT_EQ (measure.getMaxNum(), 1);

    const auto [during, after] = load (write ("<with with=\"" + juce::String (other) + "\"/>"));
    EXPECT_FALSE (during.contains ("PN 0"));
    EXPECT_TRUE (after.contains ("PN 0"));
    EXPECT_EQ (measure.getMaxNum(), 0);
    EXPECT_EQ (system.getComboSubValue(), other);
}

TEST_F (ParameterLoad, AFileThatCannotBeReadChangesNothing)
{
    const juce::String cases[] = {
        "<micGain ml=\"150\">",                          // not well-formed
        "<!DOCTYPE a [<!ENTITY e \"x\">]><allValue/>",   // a document type
        "<circles><circle0 x=\"1\" y=\"2\"/></circles>", // another root
    };

    ASSERT_TRUE (resultFile (11).replaceWithText ("earlier"));
    const auto points = pointCount();

    for (const auto& text : cases)
    {
        const auto file = music.file ("bad.parameter");
        file.replaceWithText (text);
        const auto [during, after] = load (file);

        EXPECT_TRUE (during.isEmpty()) << text;
        EXPECT_TRUE (after.isEmpty()) << text;
        EXPECT_EQ (shownAlertTitles(), juce::StringArray ("Failed to open file...")) << text;
        EXPECT_EQ (pointCount(), points) << text;
        EXPECT_EQ (resultFile (11).loadFileAsString(), "earlier") << text;
        EXPECT_EQ (LeftComponent::getMlValue(), 190.0f) << text;
        closeAllAlerts();
        pumpMessages();
    }
}

// A name that is no regular file is taken as a file that cannot be opened
// for writing: passed over, upload included, without a word, and at once.
TEST_F (ParameterLoad, AResultNameThatIsNoRegularFileIsNeitherWrittenNorSentNorReported)
{
    for (const auto kind : OddFile::kindsToWrite)
    {
        const auto name = OddFile::nameOf (kind);
        OddFile odd (resultFile (2), kind, OddFile::Use::writing);
        ASSERT_TRUE (odd.wasMade()) << name;
        ASSERT_TRUE (resultFile (1).replaceWithText ("earlier"));
        auto file = write ("<maxNum maxNum=\"2\"/><fft20 fftValue=\"2\"/>");

        const auto atOnce = odd.returnsAtOnce ([&] { view.topComponent.OpenPara (file); });
        EXPECT_TRUE (atOnce) << name << ": the load waited for a reader to open the FIFO";
        const auto during = describe (device.drain (100));
        pumpMessages (100);

        EXPECT_EQ (during, joined ({{"MN 2"}, resultUpload (1), resultUpload (11), resultUpload (12)})) << name;
        EXPECT_EQ (resultFile (1).getSize(), 0) << name;
        EXPECT_TRUE (shownAlertTitles().isEmpty()) << name;

        struct stat st
        {
        };
        ASSERT_EQ (::lstat (resultFile (2).getFullPathName().toRawUTF8(), &st), 0) << name;
        EXPECT_FALSE (S_ISREG (st.st_mode)) << name;
        EXPECT_TRUE (music.music().findChildFiles (juce::File::findFiles, false, "*.saving").isEmpty()) << name;

        closeAllAlerts();
        pumpMessages();
    }
}

// A Music folder the user may not write to still takes the results: each
// file that is there is written in place and sent; one that is not there
// cannot be made, and is passed over without a word, as is every result
// when the folder itself is missing.
TEST_F (ParameterLoad, WhereNoTemporaryFileCanBeMadeTheResultsAreWrittenInPlace)
{
    ASSERT_TRUE (resultFile (1).replaceWithText ("earlier one, longer than the new"));
    ASSERT_TRUE (resultFile (11).replaceWithText ("earlier eleven"));
    auto file = write ("<maxNum maxNum=\"1\"/><fft10 fftValue=\"1\"/><fft11 fftValue=\"1400\"/>"
                       "<lrfft110 fftValue=\"11\"/>");
    juce::StringArray during;

    {
        const ReadOnlyFolder readOnly (music.music());

        if (! readOnly.isReadOnly())
            GTEST_SKIP() << "no folder can be made read-only here";

        view.topComponent.OpenPara (file);
        during = describe (device.drain (100));
        pumpMessages (100);
    }

    EXPECT_EQ (during, joined ({{"MN 1"}, resultUpload (1), resultUpload (11)}));
    EXPECT_EQ (wordsOf (resultFile (1)), (std::vector<juce::int32>{1, 1400}));
    EXPECT_EQ (wordsOf (resultFile (11)), std::vector<juce::int32>{11});
    EXPECT_FALSE (resultFile (12).exists());
    EXPECT_TRUE (shownAlertTitles().isEmpty());

    // The parameter file itself lies elsewhere; the Music folder is gone.
    auto elsewhere = music.music().getSiblingFile ("room.parameter");
    ASSERT_TRUE (file.moveFileTo (elsewhere));
    ASSERT_TRUE (music.music().deleteRecursively());

    view.topComponent.OpenPara (elsewhere);
    during = describe (device.drain (100));
    pumpMessages (100);

    EXPECT_EQ (during, juce::StringArray ("MN 1"));
    EXPECT_FALSE (music.music().exists());
    EXPECT_TRUE (shownAlertTitles().isEmpty());
}

TEST_F (ParameterLoad, AResultFileTheDiskRefusesKeepsWhatItHeldAndIsReportedOnce)
{
    // The disk fills up while the results are rewritten (a file size limit
    // stands in for it): the results with words do not fit, one without
    // words does. The refused files keep their old content and are not
    // uploaded; one box names them all, with the reason.
    struct Case
    {
        const char* name;
        bool leftHasWords;
    };

    for (const auto& c : {Case{"results 1 and 11 refused", true}, Case{"result 1 refused", false}})
    {
        ASSERT_TRUE (resultFile (1).replaceWithText ("earlier one"));
        ASSERT_TRUE (resultFile (11).replaceWithText ("earlier eleven"));

        juce::String children ("<maxNum maxNum=\"1\"/>");

        for (int i = 0; i < 1402; ++i)
        {
            children << "<fft1" << i << " fftValue=\"" << i << "\"/>";

            if (c.leftHasWords)
                children << "<lrfft11" << i << " fftValue=\"" << i << "\"/>";
        }

        auto file = write (children);

        {
            const FileSizeLimit fullDisk (1000);
            view.topComponent.OpenPara (file);
            EXPECT_FALSE (fullDisk.wasLifted()) << c.name << ": the load was still writing to the full disk";
        }

        const auto during = describe (device.drain (100));
        pumpMessages (100);

        juce::StringArray refused (resultFile (1).getFullPathName());
        auto expected = joined ({{"MN 1"}, resultUpload (12)});

        if (c.leftHasWords)
            refused.add (resultFile (11).getFullPathName());
        else
            expected = joined ({{"MN 1"}, resultUpload (11), resultUpload (12)});

        EXPECT_EQ (during, expected) << c.name;
        EXPECT_EQ (resultFile (1).loadFileAsString(), "earlier one") << c.name;
        EXPECT_EQ (resultFile (11).getSize(), c.leftHasWords ? 14 : 0) << c.name;
        EXPECT_EQ (resultFile (12).getSize(), 0) << c.name;
        EXPECT_TRUE (music.music().findChildFiles (juce::File::findFiles, false, "*.saving").isEmpty()) << c.name;

        EXPECT_EQ (shownAlertTexts().joinIntoString ("|"),
                   "Failed to save file.... There was an error while trying to save the file: \n" +
                       refused.joinIntoString ("\n") + "\n\nFile too large")
            << c.name;

        closeAllAlerts();
        pumpMessages();
    }
}

TEST_F (ParameterLoad, AResultFileThatIsALinkIsReplacedNeverWrittenThrough)
{
    // Result 1 is a link to a file elsewhere: the result files are the
    // application's own, so the link gives way to a plain file with the
    // words, and the file it led to is left as it was.
    const auto elsewhere = music.file ("kept/result1.bin");
    ASSERT_TRUE (elsewhere.create());
    ASSERT_TRUE (elsewhere.replaceWithText ("kept"));
    ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), resultFile (1).getFullPathName().toRawUTF8()), 0);

    const auto [during, after] =
        load (write ("<maxNum maxNum=\"1\"/><fft10 fftValue=\"1\"/><fft11 fftValue=\"1400\"/>"));

    EXPECT_EQ (during, joined ({{"MN 1"}, resultUpload (1), resultUpload (11), resultUpload (12)}));
    EXPECT_FALSE (resultFile (1).isSymbolicLink());
    EXPECT_EQ (wordsOf (resultFile (1)), (std::vector<juce::int32>{1, 1400}));
    EXPECT_EQ (elsewhere.loadFileAsString(), "kept");
    EXPECT_TRUE (shownAlertTitles().isEmpty());
}

TEST_F (ParameterLoad, ThePageDropsItsTracesThenDrawsThePointsAndTheChannels)
{
    // Traces of an earlier measurement are shown; the file holds results 1
    // and 2. The page forgets the old traces, and the first request (maxNum)
    // has it draw the points as well as the left and right results.
    using Page = FrequencyResponseAndCrossoverComponent;
    auto& page = view.centerComponent.responsePage;
    {
        const juce::ScopedLock lock (Page::pathsLock);
        Page::myPath3.addRectangle (10.0f, 10.0f, 100.0f, 100.0f);
    }

    juce::String children ("<maxNum maxNum=\"2\"/>");
    const auto result = [&children] (const juce::String& prefix, int n)
    {
        const auto bits = [] (float f)
        {
            juce::int32 word = 0;
            std::memcpy (&word, &f, sizeof (word));
            return juce::String (word);
        };
        children << "<" << prefix << 0 << " fftValue=\"" << n << "\"/><" << prefix << 1 << " fftValue=\"1400\"/>";

        for (int i = 0; i < 700; ++i)
        {
            children << "<" << prefix << 2 + i << " fftValue=\"" << bits (1.0f + 0.001f * (float)i) << "\"/>";
            children << "<" << prefix << 702 + i << " fftValue=\"" << bits (100.0f + 10.0f * (float)i) << "\"/>";
        }
    };

    for (int n : {1, 2})
        result ("fft" + juce::String (n), n);

    for (int n : {11, 12})
        result ("lrfft" + juce::String (n), n);

    load (write (children));

    const auto drawn = [] (const juce::Path& p)
    {
        const juce::ScopedLock lock (Page::pathsLock);
        return ! p.isEmpty();
    };

    for (int i = 0; i < 100 && ! (page.getIsPrepared() && drawn (Page::myPath1) && drawn (Page::myPathR)); ++i)
        pumpMessages (20);

    EXPECT_TRUE (page.getIsPrepared());
    EXPECT_TRUE (drawn (Page::myPath1));
    EXPECT_TRUE (drawn (Page::myPath2));
    EXPECT_FALSE (drawn (Page::myPath3));
    EXPECT_TRUE (drawn (Page::myPathL));
    EXPECT_TRUE (drawn (Page::myPathR));
}

namespace
{
// Stands in for fsync: fails the first calls with the given errors, one
// each, then syncs; the real one is back when it goes.
struct RefusingSync
{
    explicit RefusingSync (std::vector<int> errorsInTurn)
    {
        errors = std::move (errorsInTurn);
        calls = 0;
        FileReplacer::syncData = &sync;
    }

    ~RefusingSync() { FileReplacer::syncData = ::fsync; }

    static int sync (int fd)
    {
        const auto error = calls < errors.size() ? errors[calls] : 0;
        ++calls;

        if (error == 0)
            return ::fsync (fd);

        errno = error;
        return -1;
    }

    static inline std::vector<int> errors;
    static inline size_t calls = 0;
};
} // namespace

// Two result files refused, each for a reason of its own: the one box names
// both files and the reason of the first.
TEST_F (ParameterLoad, TwoResultFilesRefusedForDifferentReasonsAreReportedWithTheFirstReason)
{
    ASSERT_TRUE (resultFile (1).replaceWithText ("earlier one"));
    ASSERT_TRUE (resultFile (11).replaceWithText ("earlier eleven"));
    auto file = write ("<maxNum maxNum=\"1\"/><fft10 fftValue=\"1\"/><lrfft110 fftValue=\"11\"/>");

    {
        const RefusingSync refusing ({EIO, ENOSPC});
        view.topComponent.OpenPara (file);
    }

    EXPECT_EQ (describe (device.drain (100)), joined ({{"MN 1"}, resultUpload (12)}));
    pumpMessages (100);
    EXPECT_EQ (resultFile (1).loadFileAsString(), "earlier one");
    EXPECT_EQ (resultFile (11).loadFileAsString(), "earlier eleven");

    EXPECT_EQ (shownAlertTexts().joinIntoString ("|"),
               "Failed to save file.... There was an error while trying to save the file: \n" +
                   resultFile (1).getFullPathName() + "\n" + resultFile (11).getFullPathName() + "\n\n" +
                   juce::String (std::strerror (EIO)));
}
