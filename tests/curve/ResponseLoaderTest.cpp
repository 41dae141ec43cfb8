/*
 * Checks ResponseLoader against result files written by DistinctResults into a temporary Music
 * folder. Each test fills the seven traces with a sentinel path, sets the request and the
 * full-reload counter, and runs loadPass once. Every trace must then equal either the sentinel,
 * meaning it was left alone, or expectedTrace for the file that should have filled it. A table
 * covers which request values read which files, and two further tests cover requests that pile up
 * before a pass and malformed files, whose traces are then painted on a page.
 */
#include <gtest/gtest.h>

#include "curve/FrequencyResponseAndCrossoverComponent.h"
#include "model/ResponseLoader.h"
#include "tests/curve/DistinctResults.h"
#include "tests/support/TempMusicFolder.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <map>

namespace
{
using DistinctResults::expectedTrace;
using DistinctResults::resultOf;
using DistinctResults::sentinel;

// The traces' numbers in the order the loader is given them.
constexpr int traceNumbers[] = {1, 2, 3, 4, 5, 11, 12};

// A loader filling traces of its own from result files in a temporary
// Music folder, for a page laid out at the window's size.
class ResponseLoading : public ::testing::Test
{
protected:
    void writeResult (int fileNumber, int traceNumber)
    {
        DistinctResults::writeResult (music, fileNumber, traceNumber);
    }

    juce::Path& trace (int number)
    {
        const auto index = std::find (std::begin (traceNumbers), std::end (traceNumbers), number);
        // The slot is the number's position in traceNumbers, so trace 11 is slot 5 and trace 12 is
        // slot 6.
        return traces[(size_t)(index - std::begin (traceNumbers))];
    }

    // Used with sentinel() so that a trace the pass left untouched can be told apart from one it
    // wrote or emptied.
    void fillTraces (const juce::Path& p)
    {
        for (auto& t : traces)
            t = p;
    }

    TempMusicFolder music;
    // Seven slots, in the order of traceNumbers.
    std::array<juce::Path, 7> traces;
    juce::CriticalSection lock;
    // The same 723 by 327 size the page is given in the other tests, so expectedTrace matches what
    // the loader scales to.
    std::atomic<int> width{723}, height{327};
    // Declared after traces, lock, width and height, because members are built in declaration
    // order and the loader is handed references to all of them.
    ResponseLoader loader{
        {&traces[0], &traces[1], &traces[2], &traces[3], &traces[4], &traces[5], &traces[6]}, lock, width, height};
    LoadRequest request;
    // The table shows the rule: 13 asks for a full reload and is reset to 0 once served, while 14
    // is no reload and stays.
    std::atomic<int> fullReload{0};
};

struct PassCase
{
    const char* name;
    int mode, modeAll;
    std::map<int, int> files;  // file number -> trace number in it
    std::map<int, int> filled; // trace -> file number now in it; the others keep what they had
    // What fullReload must hold after the pass.
    int modeAllAfter;
};

// GoogleTest prints a failing parameter with this, so the case's name appears instead of a byte
// dump.
void PrintTo (const PassCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every file holds the trace of its own number.
const std::map<int, int> everyFile{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {11, 11}, {12, 12}};

class ResponseLoadPass : public ResponseLoading, public ::testing::WithParamInterface<PassCase>
{
};

TEST_P (ResponseLoadPass, FillsTheTracesOfTheRequest)
{
    const auto& c = GetParam();

    // Only this case's files are written, so a file the table leaves out is missing for the pass.
    for (auto [file, number] : c.files)
        writeResult (file, number);

    fillTraces (sentinel());
    request = c.mode;
    fullReload = c.modeAll;

    loader.loadPass (request, fullReload);

    for (auto n : traceNumbers)
    {
        const auto found = c.filled.find (n);

        // A trace not listed in filled must still be the sentinel. A listed one must hold the file
        // named for it, drawn with the trace number that file carries.
        if (found == c.filled.end())
            EXPECT_EQ (trace (n), sentinel()) << "trace " << n << " should keep what it had";
        else
            EXPECT_EQ (trace (n), expectedTrace (found->second, c.files.at (found->second), n))
                << "trace " << n << " should hold file " << found->second;
    }

    EXPECT_EQ (fullReload.load(), c.modeAllAfter);
}

// With 13, both channels are added to what the mode reads: mode 2 gives traces 1, 2, 11 and 12.
// INT_MAX gives every file, and -3 gives the channels alone.
INSTANTIATE_TEST_SUITE_P (
    Table, ResponseLoadPass,
    ::testing::Values (
        PassCase{"mode 0 reads no file", 0, 0, everyFile, {}, 0},
        PassCase{"mode 3 reads points 1 to 3", 3, 0, everyFile, {{1, 1}, {2, 2}, {3, 3}}, 0},
        PassCase{"mode 5 reads every point", 5, 0, everyFile, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, 0},
        PassCase{"a missing file keeps its trace", 3, 0, {{1, 1}, {3, 3}, {4, 4}}, {{1, 1}, {3, 3}}, 0},
        PassCase{"mode 11 reads the left channel", 11, 0, everyFile, {{11, 11}}, 0},
        PassCase{"mode 12 reads both channels", 12, 0, everyFile, {{11, 11}, {12, 12}}, 0},
        PassCase{"full reload with mode 0 reads both channels", 0, 13, everyFile, {{11, 11}, {12, 12}}, 0},
        PassCase{"full reload with mode 2", 2, 13, everyFile, {{1, 1}, {2, 2}, {11, 11}, {12, 12}}, 0},
        PassCase{"full reload with mode 12 reads every file",
                 12,
                 13,
                 everyFile,
                 {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {11, 11}, {12, 12}},
                 0},
        PassCase{"14 is no reload and stays", 0, 14, everyFile, {}, 14},
        PassCase{"the trace number picks the trace", 2, 0, {{1, 1}, {2, 4}}, {{1, 1}, {4, 2}}, 0},
        PassCase{"a channel trace in a point file is dropped", 2, 0, {{1, 11}, {2, 2}}, {{2, 2}}, 0},
        PassCase{"a point trace in a channel file is dropped", 12, 0, {{11, 3}, {12, 12}}, {{12, 12}}, 0},
        PassCase{"a trace number of no trace is dropped", 1, 0, {{1, 99}}, {}, 0},
        PassCase{"a stray trace number from the device stays within the result files",
                 INT_MAX,
                 13,
                 everyFile,
                 {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {11, 11}, {12, 12}},
                 0},
        PassCase{
            "a negative number reads the channels of a full reload only", -3, 13, everyFile, {{11, 11}, {12, 12}}, 0}));

// A parameter load asks for the point traces and then for both channels
// before the worker wakes: one pass serves both.
TEST_F (ResponseLoading, OnePassServesEveryRequestSinceTheLast)
{
    for (auto n : traceNumbers)
        writeResult (n, n);

    // Two requests arrive before one pass, and the pass serves both: traces 1 to 3 and 11 and 12.
    request = 3;
    request = 12;
    loader.loadPass (request, fullReload);

    for (auto n : {1, 2, 3, 11, 12})
        EXPECT_EQ (trace (n), expectedTrace (n, n, n)) << "trace " << n;

    // Exactly what was asked for.
    EXPECT_TRUE (trace (4).isEmpty());
    // Still the empty paths the fixture began with, since nothing asked for 4 or 5.
    EXPECT_TRUE (trace (5).isEmpty());

    // Taken: a second pass with the request at 0 reads nothing.
    fillTraces (sentinel());
    // The first pass took the earlier requests, so this pass reads nothing and every sentinel
    // survives.
    request = 0;
    loader.loadPass (request, fullReload);

    for (auto n : traceNumbers)
        EXPECT_EQ (trace (n), sentinel()) << "trace " << n;
}

TEST_F (ResponseLoading, BadResultFilesDrawNothingFromGarbage)
{
    // Empty, cut in the header, all NaN, all infinite: the traces come out
    // empty or stay as they were, and a pass still completes.
    music.file ("reveivefft1.bin").replaceWithData ("", 0);
    // Two bytes, which ends inside the header.
    music.file ("reveivefft2.bin").replaceWithData ("\x02\x00", 2);

    auto nanFile = resultOf (3, 3);
    nanFile.magnitudes.assign ((size_t)ResultBytes::samples, std::numeric_limits<float>::quiet_NaN());
    writeFile (music.file ("reveivefft3.bin"), nanFile.bytes());

    auto infiniteFile = resultOf (4, 4);
    infiniteFile.frequencies.assign ((size_t)ResultBytes::samples, std::numeric_limits<float>::infinity());
    writeFile (music.file ("reveivefft4.bin"), infiniteFile.bytes());

    // A short file draws what it holds: its first 10 samples.
    auto shortFile = resultOf (5, 5).bytes();
    // Keeps the header, one full array of ResultBytes::samples floats and 10 floats more; 10 path
    // elements are expected from it.
    shortFile.resize (ResultTrace::headerSize + (ResultBytes::samples + 10) * sizeof (float));
    writeFile (music.file ("reveivefft5.bin"), shortFile);

    fillTraces (sentinel());
    request = 5;
    loader.loadPass (request, fullReload);

    // The empty file and the cut file leave their traces as they were. The all-NaN and
    // all-infinite files leave theirs empty.
    EXPECT_EQ (trace (1), sentinel());
    EXPECT_EQ (trace (2), sentinel());
    EXPECT_TRUE (trace (3).isEmpty());
    EXPECT_TRUE (trace (4).isEmpty());

    int segments = 0;

    for (juce::Path::Iterator it (trace (5)); it.next();)
        ++segments;

    EXPECT_EQ (segments, 10);
    EXPECT_TRUE (trace (5).getBounds().isFinite());

    // Painting the page with whatever the pass left is harmless.
    using Page = FrequencyResponseAndCrossoverComponent;
    Page page;
    page.setBounds (0, 0, 723, 327);

    {
        // The page's paths are shared statics, so they are written under pathsLock.
        const juce::ScopedLock sl (Page::pathsLock);

        for (auto [pagePath, n] :
             {std::pair (&Page::myPath1, 1), std::pair (&Page::myPath2, 2), std::pair (&Page::myPath3, 3),
              std::pair (&Page::myPath4, 4), std::pair (&Page::myPath5, 5), std::pair (&Page::myPathL, 11),
              std::pair (&Page::myPathR, 12)})
            *pagePath = trace (n);
    }

    // Only a prepared page draws its traces. Setting it back to false empties every shared trace,
    // which leaves later tests a clean start.
    page.setIsPrepared (true);
    juce::Image image (juce::Image::RGB, 723, 327, true);
    juce::Graphics g (image);
    page.paintEntireComponent (g, false);
    page.setIsPrepared (false);
}
} // namespace
