/*
 * Tests how ParameterFileReader turns a parameter document, given as text or as a file, into
 * Contents. Contents holds the settings in document order, the curve, the register and spectrum
 * tables, and the per-number results. The tests also cover the clamps and integer rules the reader
 * applies, the inputs and files it refuses, and round trips through ParameterFile::write fed from
 * cache files in a temporary Music folder. Most tests build a document with `document`, read it
 * with `readChildren` and inspect the Contents; the file tests add size and file-type checks on
 * top.
 */
#include "files/ParameterFileReader.h"
#include "files/ParameterFile.h"
#include "link/CacheFiles.h"
#include "tests/support/TempMusicFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Reader = ParameterFileReader;
using Setting = Reader::Setting;

// A parameter file's document with the given children.
juce::String document (const juce::String& children)
{
    // The children go inside an `allValue` root, after the XML declaration and a blank line and a
    // line holding one space.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n \n<allValue>" + children + "</allValue>";
}

// Reads the wrapped children through readText. On failure the test records the reader's error and
// gets an empty Contents back, so later checks fail instead of touching an empty optional.
Reader::Contents readChildren (const juce::String& children)
{
    juce::String error;
    const auto contents = Reader::readText (document (children), error);
    EXPECT_TRUE (contents.has_value()) << error;
    return contents.value_or (Reader::Contents{});
}

// The result with the given number, or an empty one.
Reader::Result resultOf (const Reader::Contents& contents, int n)
{
    // Returns the first result with that number. A missing number gives a default Result, so
    // comparing its words against an empty list passes.
    for (const auto& r : contents.results)
        if (r.number == n)
            return r;

    return {};
}

// Keeps the reader's order, so tests check which results exist and also how they are ordered.
std::vector<int> resultNumbers (const Reader::Contents& contents)
{
    std::vector<int> numbers;

    for (const auto& r : contents.results)
        numbers.push_back (r.number);

    return numbers;
}

// Every cache file at its ceiling, each word at its longest in the file.
std::optional<std::vector<juce::int32>> longest (const juce::String& path, std::size_t maxWords)
{
    // This is the word source handed to ParameterFile::write: each file gets its ceiling in words,
    // which is maxBytes divided by 4 bytes per word and capped at the words asked for. INT_MIN is
    // used because "-2147483648" is the longest decimal text an int32 can have.
    const auto name = juce::File (path).getFileName();
    const auto words = juce::jmin (maxWords, CacheFiles::maxBytes (name) / 4);
    return std::vector<juce::int32> (words, INT_MIN);
}

} // namespace

// Each kind converts its own way: "190.5" and "-3.5" drop their fraction (190, -3), "true" reads
// as 1, level3 keeps -12.25 as a real, "48k" stays text, "&lt;" decodes to "<", and a missing
// attribute reads as 0. The upper-case tag RED still reads as Setting::red.
TEST (ParameterFileReader, ReadsTheSettingsInDocumentOrderAsEachIsTyped)
{
    const auto contents = readChildren ("<bypassStatus bypass=\"1\"/><micGain ml=\"190.5\"/>"
                                        "<m48v m48vValue=\"true\"/><muteStatus mute=\"0\"/>"
                                        "<level3 level3=\"-12.25\"/><sampleClock sampleClock=\"48k\"/>"
                                        "<RED red=\"-40\"/><with with=\"4\"/><textNote textNote=\"a &lt; b\"/>"
                                        "<signal nl=\"-3.5\"/><masterValue/>");

    // Fields that a setting's kind does not fill are expected to stay at zero or empty.
    struct Expected
    {
        Setting setting;
        int number;
        double real;
        const char* text;
    };

    const Expected expected[] = {
        {Setting::bypassStatus, 1, 0.0, ""}, {Setting::micGain, 190, 0.0, ""},   {Setting::m48v, 1, 0.0, ""},
        {Setting::muteStatus, 0, 0.0, ""},   {Setting::level3, 0, -12.25, ""},   {Setting::sampleClock, 0, 0.0, "48k"},
        {Setting::red, -40, 0.0, ""},        {Setting::with, 4, 0.0, ""},        {Setting::textNote, 0, 0.0, "a < b"},
        {Setting::signal, -3, 0.0, ""},      {Setting::masterValue, 0, 0.0, ""},
    };

    // The size is asserted so that the loop below cannot index past the settings read.
    ASSERT_EQ (contents.settings.size(), std::size (expected));

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& got = contents.settings[i];
        EXPECT_EQ (got.setting, expected[i].setting) << "setting " << i;
        EXPECT_EQ (got.number, expected[i].number) << "setting " << i;
        EXPECT_EQ (got.real, expected[i].real) << "setting " << i;
        EXPECT_EQ (got.text, expected[i].text) << "setting " << i;
    }

    // No table element was given, so tablesSeen stays false.
    EXPECT_FALSE (contents.tablesSeen);
}

// Each value is clamped to ±1,000,000. INT_MIN and INT_MAX land on the bounds, and 99999999999
// also ends at +1,000,000, since even wrapped to 32 bits (1215752191) it is above the bound.
TEST (ParameterFileReader, KeepsMarkerPositionsWithinAMillionPixels)
{
    const auto contents = readChildren ("<red red=\"-2147483648\"/><green green=\"2147483647\"/>"
                                        "<blue blue=\"99999999999\"/><red red=\"-1000000\"/><blue blue=\"713\"/>");

    const std::vector<int> expected{-1000000, 1000000, 1000000, -1000000, 713};
    std::vector<int> got;

    for (const auto& v : contents.settings)
        got.push_back (v.number);

    EXPECT_EQ (got, expected);
}

TEST (ParameterFileReader, TakesTheCurveFromItsElements)
{
    // A point is any tag holding "circle" (letter case counts); `red` is a
    // marker and nothing else.
    const auto contents = readChildren ("<circle0 x=\"10\" y=\"20\"/><my_circle_7b x=\"30.9\" y=\"-5\"/>"
                                        "<CIRCLE2 x=\"1\" y=\"1\"/><red red=\"300\" x=\"99\" y=\"99\"/>"
                                        "<P1 p1x=\"5\" p1y=\"120.7\"/><p2 p2y=\"80\"/>"
                                        "<currentPos currentPos=\"13.5\"/><currentposh currentPosH=\"688\"/>");

    // 30.9 is stored as 30. CIRCLE2 is left out and the `red` element's x and y are ignored.
    const std::vector<juce::Point<double>> corners{{10, 20}, {30, -5}};
    EXPECT_EQ (contents.curve.corners, corners);
    // P1 with p1y gives startY, and p2 with p2y gives endY, keeping fractions such as 120.7. The
    // tag `currentposh`, spelled in a different letter case from its attribute currentPosH, is
    // still read.
    EXPECT_EQ (contents.curve.startY, 120.7);
    EXPECT_EQ (contents.curve.endY, 80.0);
    EXPECT_EQ (contents.curve.currentPos, 13.5);
    EXPECT_EQ (contents.curve.currentPosH, 688.0);
    // Curve elements never become settings, so only the marker remains.
    ASSERT_EQ (contents.settings.size(), 1u);
    EXPECT_EQ (contents.settings[0].setting, Setting::red);
    EXPECT_FALSE (contents.tablesSeen);
}

// Tag digits give the table index. The largest index that is still stored shows each ceiling: reg
// holds 14 words, cross 216, amp 8192, and each spectrum 262144, well past the usual 32771.
TEST (ParameterFileReader, StoresTableWordsAtTheIndexTheirTagNames)
{
    struct Case
    {
        const char* children;
        bool seen;
        // A pointer to member selects which Contents table a case inspects, so one loop covers all
        // of them.
        std::vector<juce::int32> Reader::Contents::*table;
        int index;
        juce::int32 value;
    };

    const Case cases[] = {
        {"<reg13 regValue=\"-7\"/>", true, &Reader::Contents::reg, 13, -7},
        {"<cross215 crossValue=\"-2147483648\"/>", true, &Reader::Contents::cross, 215, INT_MIN},
        {"<amp8191 ampValue=\"1065353216\"/>", true, &Reader::Contents::amp, 8191, 1065353216},
        {"<psdl32770 psdlValue=\"170\"/>", true, &Reader::Contents::psdl, 32770, 170},
        {"<psdr0 psdrValue=\"4\"/>", true, &Reader::Contents::psdr, 0, 4},
        // A spectrum takes as many words as the file gives, up to its ceiling.
        {"<psdr32771 psdrValue=\"9\"/>", true, &Reader::Contents::psdr, 32771, 9},
        {"<psdl262143 psdlValue=\"9\"/>", true, &Reader::Contents::psdl, 262143, 9},
        // The settings that hold a table's name stay settings.
        {"<amptitude amptitude=\"3\"/>", false, &Reader::Contents::amp, 0, 0},
        // Indexes outside the table: the element is left out.
        {"<reg14 regValue=\"9\"/>", false, &Reader::Contents::reg, 13, 0},
        {"<reg-1 regValue=\"9\"/>", false, &Reader::Contents::reg, 0, 0},
        {"<amp8192 ampValue=\"9\"/>", false, &Reader::Contents::amp, 8191, 0},
        {"<psdr262144 psdrValue=\"9\"/>", false, &Reader::Contents::psdr, 0, 0},
        {"<reg99999999999 regValue=\"9\"/>", false, &Reader::Contents::reg, 0, 0},
        // No digits read as index 0.
        {"<regx regValue=\"9\"/>", true, &Reader::Contents::reg, 0, 9},
    };

    for (const auto& c : cases)
    {
        const auto contents = readChildren (c.children);
        // Applies the member pointer to this case's Contents.
        const auto& table = contents.*(c.table);
        // tablesSeen is true only when an element was stored in a table; refused indexes and
        // table-named settings leave it false.
        EXPECT_EQ (contents.tablesSeen, c.seen) << c.children;
        // For refused elements the checked index is still a valid slot, and it must still hold 0.
        ASSERT_LT ((size_t)c.index, table.size()) << c.children;
        EXPECT_EQ (table[(size_t)c.index], c.value) << c.children;
    }
}

// maxNum is clamped to 0..9. "4294967297" wraps to 1 through intValue (2^32 + 1). The lower-case
// tag `maxnum` still counts, and with no element at all maxNum is 0.
TEST (ParameterFileReader, KeepsMaxNumWithinOneDigit)
{
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"<maxNum maxNum=\"3\"/>", 3},
        {"<maxNum maxNum=\"6\"/>", 6},
        {"<maxNum maxNum=\"9\"/>", 9},
        {"<maxNum maxNum=\"10\"/>", 9},
        {"<maxNum maxNum=\"12\"/>", 9},
        {"<maxNum maxNum=\"-2\"/>", 0},
        {"<maxnum maxNum=\"2\"/>", 2},
        {"<maxNum maxNum=\"4294967297\"/>", 1},
    };

    for (const auto& [children, maxNum] : cases)
    {
        const auto contents = readChildren (children);
        EXPECT_EQ (contents.maxNum, maxNum) << children;

        // Results 1..maxNum are listed first, then 11 and 12, which are always present even when
        // maxNum is 0.
        std::vector<int> numbers;
        for (int n = 1; n <= maxNum; ++n)
            numbers.push_back (n);

        numbers.push_back (11);
        numbers.push_back (12);
        EXPECT_EQ (resultNumbers (contents), numbers) << children;
    }
}

// In "fftNI", N is a single digit giving the result (maxNum never passes 9) and the rest is the
// word index; in "lrfftNNI", N is 11 or 12. fft18192 (index beyond 1401), fft1-1 and fft31 (result
// 3 is above maxNum 2) are dropped. Words stay in document order, unsorted.
TEST (ParameterFileReader, TakesEachResultsWordsInDocumentOrder)
{
    const auto contents =
        readChildren ("<maxNum maxNum=\"2\"/><fft12 fftValue=\"30\"/><fft10 fftValue=\"1\"/><fft11 fftValue=\"1400\"/>"
                      "<lrfft110 fftValue=\"11\"/><lrfft111401 fftValue=\"-5\"/><lrfft120 fftValue=\"12\"/>"
                      "<fft18192 fftValue=\"9\"/><fft1-1 fftValue=\"9\"/><fft31 fftValue=\"3\"/>"
                      "<fft20 fftValue=\"2\"/>");

    using Words = std::vector<std::pair<int, juce::int32>>;
    EXPECT_EQ (resultOf (contents, 1).words, (Words{{2, 30}, {0, 1}, {1, 1400}}));
    EXPECT_EQ (resultOf (contents, 2).words, (Words{{0, 2}}));
    EXPECT_EQ (resultOf (contents, 11).words, (Words{{0, 11}, {1401, -5}}));
    EXPECT_EQ (resultOf (contents, 12).words, (Words{{0, 12}}));
    EXPECT_EQ (resultNumbers (contents), (std::vector<int>{1, 2, 11, 12}));

    // The last point's result is read as the first's.
    const auto nine = readChildren ("<maxNum maxNum=\"9\"/><fft90 fftValue=\"9\"/>");
    EXPECT_EQ (resultOf (nine, 9).words, (Words{{0, 9}}));
}

TEST (ParameterFileReader, RefusesWhatIsNotAParameterFile)
{
    // Each test gets its own temporary Music folder, so cache and parameter files never leak
    // between tests.
    TempMusicFolder music;

    const std::pair<const char*, juce::String> cases[] = {
        {"not well-formed", document ("<micGain ml=\"190\">")},
        {"a document type", "<!DOCTYPE allValue [<!ENTITY a \"b\">]>" + document ("<micGain ml=\"&a;\"/>")},
        {"another root", "<circles><circle0 x=\"1\" y=\"2\"/></circles>"},
        {"no XML", "micGain=190"},
        {"empty", ""},
    };

    for (const auto& [name, text] : cases)
    {
        juce::String error;
        EXPECT_FALSE (Reader::readText (text, error).has_value()) << name;
        EXPECT_TRUE (error.isNotEmpty()) << name;

        // The same text is written to a file so that read's path is refused the same way as
        // readText's.
        const auto file = music.file ("bad.parameter");
        file.replaceWithText (text);
        error = {};
        EXPECT_FALSE (Reader::read (file, error).has_value()) << name;
        EXPECT_TRUE (error.isNotEmpty()) << name;
    }

    juce::String error;
    EXPECT_FALSE (Reader::read (music.file ("missing.parameter"), error).has_value());
    // Only the missing-file case has its exact message checked.
    EXPECT_EQ (error, "The file doesn't exist");
}

// Leading blanks are skipped, reading stops at the first non-digit, fractions are cut toward zero,
// and a "+" sign gives 0. Values past the int range wrap modulo 2^32: 2147483648 gives INT_MIN and
// 4294967295 gives -1.
TEST (ParameterFileReader, ReadsIntsAsTheFrameworkDoesWithoutOverflow)
{
    const std::pair<const char*, int> cases[] = {
        {"190", 190},
        {"190.5", 190},
        {"-3.5", -3},
        {" \t12x", 12},
        {"+5", 0},
        {"", 0},
        {"abc", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MIN},
        {"4294967295", -1},
        {"-0", 0},
    };

    for (const auto& [text, value] : cases)
        EXPECT_EQ (Reader::intValue (text), value) << text;
}

TEST (ParameterFileReader, ReadsBackWhatTheSaveWrote)
{
    TempMusicFolder music;

    const auto putWords = [] (const juce::String& path, const std::vector<juce::int32>& words)
    {
        juce::MemoryOutputStream bytes;

        for (auto w : words)
            bytes.writeInt (w);

        juce::File (path).replaceWithData (bytes.getData(), bytes.getDataSize());
    };

    // Multiplying each index by 2654435761 spreads the words over both signs and all magnitudes.
    std::vector<juce::int32> psd (CacheFiles::usualSpectrumWords);
    for (size_t i = 0; i < psd.size(); ++i)
        psd[i] = (juce::int32) (i * 2654435761u); // every sign and size

    putWords (CacheFiles::cachePath ("reg"), {INT_MIN, -1, INT_MAX});
    putWords (CacheFiles::cachePath ("psd_L.bin"), psd);
    putWords (CacheFiles::resultPath (1), {1, 1400, 0x3f800000, (juce::int32)0x80000000});
    putWords (CacheFiles::resultPath (12), {12, 1400, 7});

    const auto file = music.file ("saved.parameter");
    // maxNum 1 limits the results read from the cache to number 1, plus 11 and 12.
    ASSERT_TRUE (ParameterFile::write (file, XmlChildList().add ("maxNum", "maxNum", "1"), 1).wasOk());

    juce::String error;
    const auto contents = Reader::read (file, error);
    ASSERT_TRUE (contents.has_value()) << error;

    EXPECT_TRUE (contents->tablesSeen);
    EXPECT_EQ (contents->maxNum, 1);
    // Only 3 words were given; the fourth word of reg reads as 0.
    EXPECT_EQ (std::vector<juce::int32> (contents->reg.begin(), contents->reg.begin() + 4),
               (std::vector<juce::int32>{INT_MIN, -1, INT_MAX, 0}));
    EXPECT_EQ (contents->psdl, psd);

    using Words = std::vector<std::pair<int, juce::int32>>;
    EXPECT_EQ (resultOf (*contents, 1).words, (Words{{0, 1}, {1, 1400}, {2, 0x3f800000}, {3, INT_MIN}}));
    // Result 11 is listed even though its cache file is missing, and it has no words.
    EXPECT_EQ (resultOf (*contents, 11).words, Words{});
    EXPECT_EQ (resultOf (*contents, 12).words, (Words{{0, 12}, {1, 1400}, {2, 7}}));
}

TEST (ParameterFileReader, ReadsBackASaveOfSixResults)
{
    // The measurement panel counts up to six results, and a file saved then holds all six.
    TempMusicFolder music;

    for (int n : {1, 2, 3, 4, 5, 6, 11, 12})
    {
        juce::MemoryOutputStream bytes;

        // Each result file holds its number, 1400, then 100·n, so result 6 ends with 600.
        for (juce::int32 w : {n, 1400, 100 * n})
            bytes.writeInt (w);

        juce::File (CacheFiles::resultPath (n)).replaceWithData (bytes.getData(), bytes.getDataSize());
    }

    const auto file = music.file ("six.parameter");
    ASSERT_TRUE (ParameterFile::write (file, XmlChildList().add ("maxNum", "maxNum", "6"), 6).wasOk());

    juce::String error;
    const auto contents = Reader::read (file, error);
    ASSERT_TRUE (contents.has_value()) << error;
    EXPECT_EQ (contents->maxNum, 6);
    EXPECT_EQ (resultNumbers (*contents), (std::vector<int>{1, 2, 3, 4, 5, 6, 11, 12}));

    using Words = std::vector<std::pair<int, juce::int32>>;
    EXPECT_EQ (resultOf (*contents, 6).words, (Words{{0, 6}, {1, 1400}, {2, 600}}));
}

// The file must fit within maxFileBytes and exceed maxFileBytes − settingsBytes, so the limit is
// at most one settings allowance wider than the largest real save.
TEST (ParameterFileReader, AFileSavedAtEveryCeilingIsWithinTheLimit)
{
    // Every cache file at its ceiling, every word and value at its longest,
    // the most results, and a note that fills its allowance.
    TempMusicFolder music;

    CurveFile::Contents curve;
    // INT_MIN coordinates make each corner's text as long as possible.
    curve.handleCorners.assign (CurveFile::maxPoints, {INT_MIN, INT_MIN});
    curve.startPoint = curve.endPoint = {INT_MIN, INT_MIN};
    curve.currentPos = curve.currentPosH = INT_MIN;

    // Every numeric setting is written with this text from doubleText, with its many digits and
    // three-digit exponent.
    const auto longestDouble = XmlChildList::doubleText (-1.2345678901234567e-300);
    XmlChildList settings;
    settings.add (curve.children());

    for (auto tag : {"micGain",     "signal",       "m48v",   "muteStatus", "bypassStatus", "masterValue", "anaAes",
                     "clockSource", "stereoFormat", "with",   "amptitude",  "red",          "green",       "blue",
                     "m1mute",      "m2mute",       "m3mute", "m4mute",     "freq1",        "freq2",       "freq3",
                     "level1",      "level3",       "level5", "level7",     "maxNum"})
        settings.add (tag, tag, longestDouble);

    // Each character of the note is written as "&#1114111;".
    const auto note =
        juce::String::repeatedString (juce::String::charToString (0x10ffff), (int)(Reader::textBytes / 10) - 8);
    settings.add ("sampleClock", "sampleClock", "192k Hz").add ("textNote", "textNote", note);

    const auto file = music.file ("largest.parameter");
    // The `longest` word source fills every cache file to its ceiling.
    ASSERT_TRUE (ParameterFile::write (file, settings, Reader::maxResults, longest).wasOk());

    const auto size = (std::size_t)file.getSize();
    EXPECT_LE (size, Reader::maxFileBytes);
    // And the limit is no wider than the settings' allowance.
    EXPECT_GT (size, Reader::maxFileBytes - Reader::settingsBytes);
}

// The texts a save writes are cut to what the load takes: a save with every
// cache file at its ceiling and both texts longer than any the editor takes,
// each character written at its longest, loads back with the texts cut.
TEST (ParameterFileReader, ASaveWithTheLongestTextsLoadsBack)
{
    TempMusicFolder music;

    CurveFile::Contents curve;
    curve.handleCorners.assign (CurveFile::maxPoints, {INT_MIN, INT_MIN});
    XmlChildList settings;
    settings.add (curve.children());

    const auto tooLong =
        juce::String::repeatedString (juce::String::charToString (0x10ffff), ParameterFormat::maxTextLength + 100);
    const auto longestDouble = XmlChildList::doubleText (-1.2345678901234567e-300);

    for (const auto& e : ParameterFormat::settings)
    {
        // Text settings get the overlong text shaped by textOf; every other setting gets the long
        // double text.
        const auto text = e.kind == ParameterFormat::Kind::text;
        settings.add (e.tag, e.attribute,
                      text ? ParameterFormat::textOf (e.kind, tooLong) : juce::String (longestDouble));
    }

    const auto file = music.file ("longest.parameter");
    ASSERT_TRUE (ParameterFile::write (file, settings, Reader::maxResults, longest).wasOk());

    juce::String error;
    const auto contents = Reader::read (file, error);
    // On failure the error message also reports the file's size.
    ASSERT_TRUE (contents.has_value()) << error << ", " << file.getSize() << " bytes";

    // The first maxTextLength characters are what each text setting should keep.
    const auto cut = tooLong.substring (0, ParameterFormat::maxTextLength);
    int texts = 0;

    for (const auto& v : contents->settings)
    {
        if (v.setting == Setting::textNote || v.setting == Setting::sampleClock)
        {
            ++texts;
            // EXPECT_TRUE is used so that a failure prints only the length and not a string of
            // hundreds of characters.
            EXPECT_TRUE (v.text == cut) << v.text.length();
        }
    }

    // Both text settings, textNote and sampleClock, must appear exactly once.
    EXPECT_EQ (texts, 2);
}

TEST (ParameterFileReader, ReadsOnlyRegularFilesNoLongerThanAnySave)
{
    TempMusicFolder music;

    const auto large = music.file ("large.parameter");
    const auto atLimit = music.file ("limit.parameter");
    ASSERT_TRUE (large.create() && large.create());

    // Sparse files: the sizes cost no disk.
    ASSERT_EQ (::truncate (large.getFullPathName().toRawUTF8(), (off_t)Reader::maxFileBytes + 1), 0);
    atLimit.replaceWithText (document ("<maxNum maxNum=\"2\"/>"));
    // This file holds a short document followed by zeros, exactly maxFileBytes in all, so it
    // passes the size check and fails only in parsing.
    ASSERT_EQ (::truncate (atLimit.getFullPathName().toRawUTF8(), (off_t)Reader::maxFileBytes), 0);

    const auto fifo = music.file ("fifo.parameter");
    // The FIFO, the link to /dev/zero and the directory are reported as missing without being
    // read, so the test neither blocks opening the FIFO nor reads /dev/zero's endless bytes.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const auto zero = music.file ("zero.parameter");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zero, true));

    const std::pair<juce::File, const char*> cases[] = {
        {large, "it is larger than any such file the application writes"},
        // Read, and refused only for the zeros that follow the document.
        {atLimit, "it is not well-formed XML"},
        {fifo, "The file doesn't exist"},
        {zero, "The file doesn't exist"},
        {music.music(), "The file doesn't exist"},
    };

    for (const auto& [file, why] : cases)
    {
        juce::String error;
        EXPECT_FALSE (Reader::read (file, error).has_value()) << file.getFileName();
        // Only the start of each message is compared, so extra detail after it is allowed.
        EXPECT_TRUE (error.startsWith (why)) << file.getFileName() << ": " << error.toStdString();
    }
}

TEST (ParameterFileReader, ReadsASwitchAsOnWhenItsTextStartsWithOneTOrY)
{
    // A text starting with 1, t, T, y or Y reads as on; anything else, including an empty text,
    // reads as off.
    const std::pair<const char*, int> cases[] = {
        {"yes", 1}, {"Y", 1}, {"y", 1}, {"true", 1}, {"T", 1}, {"1", 1}, {"0", 0}, {"no", 0}, {"false", 0}, {"", 0},
    };

    for (const auto& [text, on] : cases)
    {
        // The check runs for two switches whose attributes are named differently (m48vValue,
        // m2mute).
        const auto contents =
            readChildren (juce::String ("<m48v m48vValue=\"") + text + "\"/><m2mute m2mute=\"" + text + "\"/>");
        ASSERT_EQ (contents.settings.size(), 2u) << text;

        for (const auto& v : contents.settings)
            EXPECT_EQ (v.number, on) << text << " for " << (int)v.setting;
    }
}

TEST (ParameterFileReader, LeavesOutALevelBeyondAnyNumber)
{
    // Read as infinite: no fader has a place for it, so the fader keeps its
    // level rather than being pushed to an end of its travel.
    for (const auto* text : {"1e999999", "-1e999999"})
    {
        const auto contents = readChildren (juce::String ("<level1 level1=\"") + text + "\"/><level7 level7=\"-3\"/>");
        // Only level7 is left, so the infinite level1 was dropped and not clamped.
        ASSERT_EQ (contents.settings.size(), 1u) << text;
        EXPECT_EQ (contents.settings[0].setting, Setting::level7) << text;
        EXPECT_EQ (contents.settings[0].real, -3.0) << text;
    }
}
