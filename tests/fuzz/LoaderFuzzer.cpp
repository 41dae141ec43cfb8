// Feeds arbitrary bytes, as the contents of a file the user picked, to the
// two file loaders: the target-curve file and the parameter file. Besides
// the sanitizers' findings, it stops on a loaded value that breaks what the
// rest of the application relies on: names and values from the XML reader
// that are not UTF-8 text of its characters, handles, ends and markers
// inside the editor, result numbers and word indexes inside their tables,
// and upload blocks the device could mistake for a marker or a header.

#include "files/CurveFile.h"
#include "files/ParameterFileReader.h"
#include "files/ParameterUpload.h"
#include "files/StrictXmlReader.h"
#include "link/UploadFraming.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{
// The curve editor's size in the window, and a much smaller one.
constexpr int editorSizes[][2] = {{699, 209}, {13, 1}};

[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "loader_fuzzer: %s\n", what);
    std::abort();
}

void check (bool condition, const char* what)
{
    if (! condition)
        fail (what);
}

// Shortest-form UTF-8 of code points from U+0001 to U+10FFFF but the surrogates.
bool isUtf8 (std::string_view text)
{
    for (size_t at = 0; at < text.size();)
    {
        const auto lead = (unsigned char)text[at];
        const size_t length = lead == 0     ? 0
                              : lead < 0x80 ? 1
                              : lead < 0xc2 ? 0
                              : lead < 0xe0 ? 2
                              : lead < 0xf0 ? 3
                              : lead < 0xf5 ? 4
                                            : 0;

        if (length == 0 || at + length > text.size())
            return false;

        uint32_t c = length == 1 ? lead : lead & (0x3fu >> (length - 1));

        for (size_t i = 1; i < length; ++i)
        {
            if (((unsigned char)text[at + i] & 0xc0) != 0x80)
                return false;

            c = (c << 6) | ((unsigned char)text[at + i] & 0x3fu);
        }

        if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10ffff)) ||
            (c >= 0xd800 && c <= 0xdfff))
            return false;

        at += length;
    }

    return true;
}

bool isAsciiName (std::string_view name)
{
    const auto nameChar = [] (char c) { return std::isalnum ((unsigned char)c) || std::strchr ("_:-.", c) != nullptr; };
    return ! name.empty() && ! std::isdigit ((unsigned char)name.front()) && name.front() != '-' &&
           name.front() != '.' && std::all_of (name.begin(), name.end(), nameChar);
}

// What the reader hands the loaders: names as XML names them, values of
// UTF-8 text, no element nested past the limit, no attribute twice.
void checkElements (const uint8_t* data, size_t size)
{
    StrictXmlReader::read (
        (const char*)data, size,
        [] (const StrictXmlReader::Element& e)
        {
            check (isAsciiName (e.name()), "an element name that is no XML name of ASCII");
            check (e.depth() >= 0 && e.depth() < StrictXmlReader::maxDepth, "an element nested past the limit");

            for (size_t i = 0; i < e.numAttributes(); ++i)
            {
                check (isAsciiName (e.attributeName (i)), "an attribute name that is no XML name of ASCII");
                check (isUtf8 (e.attributeValue (i)), "an attribute value that is not UTF-8 text");

                for (size_t j = 0; j < i && i < 64; ++j)
                    check (e.attributeName (i) != e.attributeName (j), "an attribute given twice");
            }
        });
}

void checkFitted (const CurveFile::Loaded& loaded, int width, int height)
{
    check ((int)loaded.handleBounds.size() <= CurveFile::maxPoints, "more handles than the editor holds");

    for (const auto& b : loaded.handleBounds)
    {
        check (b.getWidth() == 12 && b.getHeight() == 12, "a handle that is not 12 by 12");
        check (b.getCentreX() >= 0 && b.getCentreX() <= width && b.getCentreY() >= 0 && b.getCentreY() <= height,
               "a handle outside the editor");
    }

    for (const auto& y : {loaded.startY, loaded.endY})
        check (! y.has_value() || (*y >= 0 && *y <= height), "an end outside the editor");

    for (const auto& x : {loaded.currentPos, loaded.currentPosH})
        check (! x.has_value() || (*x >= 0.0f && *x <= (float)width), "a marker outside the editor");
}

void checkBlocks (const std::vector<juce::MemoryBlock>& blocks)
{
    // Data blocks sit between a leading control block and a trailing one.
    for (size_t i = 1; i + 1 < blocks.size(); ++i)
    {
        check (blocks[i].getSize() > 0 && blocks[i].getSize() <= UploadFraming::blockSize,
               "a data block of the wrong size");
        check (! UploadFraming::looksLikeControlBlock (blocks[i]), "a data block shaped like a marker or a header");
    }
}

void checkParameters (const ParameterFileReader::Contents& contents)
{
    using Reader = ParameterFileReader;

    // One result per point, numbered by one digit, then the left and right ones.
    static_assert (Reader::maxResults <= 9, "a result's number is one digit of its elements' names");
    check (contents.maxNum >= 0 && contents.maxNum <= Reader::maxResults, "maxNum out of range");
    check ((int)contents.results.size() == contents.maxNum + 2, "not one result per point plus left and right");

    for (int i = 0; i < contents.maxNum; ++i)
        check (contents.results[(size_t)i].number == i + 1, "the points' results out of order");

    check (contents.results[(size_t)contents.maxNum].number == TraceNumbers::left &&
               contents.results[(size_t)contents.maxNum + 1].number == TraceNumbers::right,
           "no left and right results after the points'");

    for (const auto& result : contents.results)
    {
        for (const auto& [index, word] : result.words)
            check (index >= 0 && (std::size_t)index < CacheFiles::resultWords,
                   "a result word outside the result buffer");

        const auto blocks = ParameterUpload::resultBlocks (result);
        check (blocks.size() >= 3 && blocks.front().getSize() == 12 && blocks.back().getSize() == 4,
               "a result upload without its header and end");
        checkBlocks (blocks);
        ParameterUpload::resultFileBytes (result);
    }

    if (contents.tablesSeen)
    {
        // Only the tables' own markers may have a marker's shape.
        for (const auto& b : ParameterUpload::tableBlocks (contents))
        {
            check (b.getSize() > 0 && b.getSize() <= UploadFraming::blockSize, "a table block of the wrong size");

            if (b.getSize() == 4)
            {
                const auto value = (int)juce::ByteOrder::littleEndianInt (b.getData());
                check (value == 17 || value == 34 || value == 51 || value == 119 || value == 136 || value == 85,
                       "a table word sent alone, where the device reads a marker");
            }
            else
            {
                check (! UploadFraming::looksLikeControlBlock (b), "a table block shaped like a header");
            }
        }
    }

    for (const auto& size : editorSizes)
        checkFitted (CurveFile::fit (contents.curve, size[0], size[1]), size[0], size[1]);
}

// The loaders read files, so each input becomes one.
struct ScratchFile
{
    ~ScratchFile() { file.deleteFile(); }
    const juce::File file = juce::File::createTempFile ("loader_fuzzer");
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const ScratchFile scratch;
    const auto& file = scratch.file;

    if (! file.replaceWithData (data, size))
        fail ("cannot write the scratch file");

    checkElements (data, size);

    juce::String error;

    for (const auto& s : editorSizes)
        if (const auto loaded = CurveFile::load (file, s[0], s[1], error))
            checkFitted (*loaded, s[0], s[1]);

    if (const auto contents = ParameterFileReader::read (file, error))
        checkParameters (*contents);

    return 0;
}
