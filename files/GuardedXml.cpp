#include "files/GuardedXml.h"

#include "link/RegularFile.h"

#include <expat.h>

#include <cstring>
#include <limits>
#include <memory>

namespace
{
// One document's read: the visitor, the depth reached, and why it stopped.
struct Reading
{
    XML_Parser parser;
    const GuardedXml::Visitor& visit;
    int depth = 0;
    juce::String refusal;

    void stop (const juce::String& why)
    {
        if (refusal.isEmpty())
            refusal = why;

        XML_StopParser (parser, XML_FALSE);
    }

    static Reading& of (void* data) { return *static_cast<Reading*> (data); }

    static void startElement (void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto& r = of (data);

        if (r.depth >= GuardedXml::maxDepth)
            return r.stop ("its elements are nested more than " + juce::String (GuardedXml::maxDepth) + " deep");

        if (r.visit)
            r.visit (GuardedXml::Element (attributes, name, r.depth));

        ++r.depth;
    }

    static void endElement (void* data, const XML_Char*) { --of (data).depth; }

    // Called as soon as "<!DOCTYPE name" is read, before any declaration in it.
    static void startDoctype (void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        of (data).stop ("it declares a document type or entities");
    }

    static void processingInstruction (void* data, const XML_Char*, const XML_Char*)
    {
        of (data).stop ("it holds a processing instruction");
    }
};

struct ParserDeleter
{
    void operator() (XML_Parser p) const { XML_ParserFree (p); }
};
} // namespace

std::string_view GuardedXml::Element::attribute (const char* attributeName) const
{
    for (auto** a = attributes; a != nullptr && *a != nullptr; a += 2)
        if (std::strcmp (a[0], attributeName) == 0)
            return a[1];

    return {};
}

juce::String GuardedXml::read (const char* data, std::size_t size, const Visitor& visit)
{
    if (size == 0)
        return "it is empty";

    if (size > (std::size_t)std::numeric_limits<int>::max())
        return "it is too large";

    // No namespace processing (tags are read as written); the encoding is
    // the one the document declares, UTF-8 when it declares none. External
    // entities are never fetched: no handler for them is set.
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter> parser (XML_ParserCreate (nullptr));

    if (parser == nullptr)
        return "it cannot be read";

    Reading reading{parser.get(), visit, 0, {}};
    XML_SetUserData (parser.get(), &reading);
    XML_SetElementHandler (parser.get(), Reading::startElement, Reading::endElement);
    XML_SetStartDoctypeDeclHandler (parser.get(), Reading::startDoctype);
    XML_SetProcessingInstructionHandler (parser.get(), Reading::processingInstruction);
    XML_SetParamEntityParsing (parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    const auto status = XML_Parse (parser.get(), data, (int)size, XML_TRUE);

    if (reading.refusal.isNotEmpty())
        return reading.refusal;

    if (status != XML_STATUS_OK)
        return "it is not well-formed XML (line " +
               juce::String ((juce::int64)XML_GetCurrentLineNumber (parser.get())) + ": " +
               XML_ErrorString (XML_GetErrorCode (parser.get())) + ")";

    return {};
}

juce::String GuardedXml::readFile (const juce::File& file, std::size_t maxBytes, const Visitor& visit)
{
    const auto path = file.getFullPathName();

    // A FIFO, a device or a folder is no file of ours (and a FIFO would block).
    if (! RegularFile::isRegular (path))
        return "The file doesn't exist";

    if (file.getSize() > (juce::int64)maxBytes)
        return "it is larger than any such file the application writes (" + juce::String ((juce::int64)maxBytes) +
               " bytes at most)";

    const auto contents = RegularFile::read (path, maxBytes);

    if (! contents.has_value())
        return "The file cannot be read";

    if (contents->longer)
        return "it grew past " + juce::String ((juce::int64)maxBytes) + " bytes while it was read";

    return read (static_cast<const char*> (contents->bytes.getData()), contents->bytes.getSize(), visit);
}

juce::String GuardedXml::refusal (const juce::String& text)
{
    return read (text.toRawUTF8(), text.getNumBytesAsUTF8(), {});
}
