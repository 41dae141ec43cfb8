#include "files/GuardedXml.h"

#include "link/RegularFile.h"

#include <libxml/xmlreader.h>

#include <limits>
#include <memory>

namespace
{
std::string_view view (const xmlChar* text)
{
    return text != nullptr ? std::string_view (reinterpret_cast<const char*> (text)) : std::string_view();
}

// The first fault libxml2 reports, kept instead of printed.
struct FirstError
{
    juce::String message;
    int line = 0;
    bool fatal = false;

    static void record (void* into, xmlErrorPtr error)
    {
        auto& first = *static_cast<FirstError*> (into);

        // Undeclared namespace prefixes are reported but harmless: tags are read as written.
        if (error == nullptr || error->level < XML_ERR_FATAL || first.fatal)
            return;

        first.fatal = true;
        first.line = error->line;
        first.message = juce::String::fromUTF8 (error->message != nullptr ? error->message : "")
                            .upToFirstOccurrenceOf ("\n", false, false)
                            .trim();
    }

    juce::String refusal() const
    {
        return "it is not well-formed XML (line " + juce::String (line) + ": " + message + ")";
    }
};

struct ReaderDeleter
{
    void operator() (xmlTextReaderPtr r) const { xmlFreeTextReader (r); }
};

void initialiseOnce()
{
    // libxml2 wants its globals set up once before readers are made on any thread.
    static const bool initialised = [] { return xmlInitParser(), true; }();
    juce::ignoreUnused (initialised);
}
} // namespace

std::string_view GuardedXml::Element::attribute (const char* attributeName) const
{
    if (xmlTextReaderMoveToAttribute (reader, reinterpret_cast<const xmlChar*> (attributeName)) != 1)
        return {};

    const auto value = view (xmlTextReaderConstValue (reader));
    xmlTextReaderMoveToElement (reader);
    return value;
}

juce::String GuardedXml::read (const char* data, std::size_t size, const Visitor& visit)
{
    if (size == 0)
        return "it is empty";

    if (size > (std::size_t)std::numeric_limits<int>::max())
        return "it is too large";

    initialiseOnce();

    // No network, no DTD loading, no entity substitution: a document type is
    // refused below as soon as the reader meets it.
    const std::unique_ptr<xmlTextReader, ReaderDeleter> reader (
        xmlReaderForMemory (data, (int)size, nullptr, nullptr, XML_PARSE_NONET));

    if (reader == nullptr)
        return "it cannot be read";

    FirstError error;
    xmlTextReaderSetStructuredErrorHandler (reader.get(), FirstError::record, &error);

    int status = 0;

    while ((status = xmlTextReaderRead (reader.get())) == 1)
    {
        switch (xmlTextReaderNodeType (reader.get()))
        {
        case XML_READER_TYPE_ELEMENT:
        {
            const auto depth = xmlTextReaderDepth (reader.get());

            if (depth >= maxDepth)
                return "its elements are nested more than " + juce::String (maxDepth) + " deep";

            if (visit)
                visit (Element (reader.get(), view (xmlTextReaderConstName (reader.get())), depth));

            break;
        }
        case XML_READER_TYPE_DOCUMENT_TYPE:
        case XML_READER_TYPE_ENTITY:
        case XML_READER_TYPE_ENTITY_REFERENCE:
        case XML_READER_TYPE_END_ENTITY:
        case XML_READER_TYPE_NOTATION:
            return "it declares a document type or entities";
        case XML_READER_TYPE_PROCESSING_INSTRUCTION:
            return "it holds a processing instruction";
        default:
            break;
        }
    }

    if (status == 0 && ! error.fatal)
        return {};

    // A fault met while the parser took in a document type (a recursive
    // entity) is named after the document type.
    if (const auto* doc = xmlTextReaderCurrentDoc (reader.get()); doc != nullptr && doc->intSubset != nullptr)
        return "it declares a document type or entities";

    return error.fatal ? error.refusal() : juce::String ("it is not well-formed XML");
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
