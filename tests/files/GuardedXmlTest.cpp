/*
 * Feeds GuardedXml::refusal a table of texts, counting a non-empty reason as a refusal, and checks
 * that parseText and parse return either a tree with an empty error or null with a reason.
 */
#include "files/GuardedXml.h"

#include <gtest/gtest.h>

namespace
{
// Exactly depth levels: a depth of 2 gives "<a><a></a></a>".
juce::String nested (int depth)
{
    juce::String text;

    for (int i = 0; i < depth; ++i)
        text << "<a>";

    for (int i = 0; i < depth; ++i)
        text << "</a>";

    return text;
}
} // namespace

TEST (GuardedXml, RefusesWhatCrashesTheParserAndPassesWhatWeWrite)
{
    struct Case
    {
        const char* name;
        juce::String text;
        bool refused;
    };

    // nested (maxDepth) passes while one level more is refused, which pins the limit at maxDepth.
    const Case cases[] = {
        {"recursive entity", "<!DOCTYPE r [<!ENTITY a \"x&a;x\">]><r x=\"&a;\"/>", true},
        {"doctype after a comment", "<!-- c --><!DOCTYPE r><r/>", true},
        {"entity declaration alone", "<r><!ENTITY a \"b\"></r>", true},
        {"deep nesting", nested (GuardedXml::maxDepth + 1), true},
        {"deep nesting hidden in attribute text",
         []
         {
             juce::String t;
             // Runs maxDepth + 1 times. Each "/>" sits inside a quoted value, so no tag closes and
             // the depth exceeds the limit.
             for (int i = 0; i <= GuardedXml::maxDepth; ++i)
                 t << "<a x=\"/>\">";
             return t;
         }(),
         true},
        {"processing instruction before text inside an element", "<r>((<?x?>\r\n\rrcl\r\n", true},
        {"deep nesting behind a slash inside a tag", "<r><a/ x=\"" + nested (GuardedXml::maxDepth + 1), true},
        {"unterminated closing tag", "<r><a/></r", true},
        {"closing tag of another element", "<r><a></b></r>", true},
        {"markup after the root", "<r/><s/>", true},
        {"unquoted attribute", "<r a=1/>", true},
        {"nesting at the limit", nested (GuardedXml::maxDepth), false},
        {"our own form",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n \r\n<circles>\r\n  <p1 p1x=\"5\" "
         "p1y=\"3\"/>\r\n</circles>\r\n",
         false},
        {"comment and cdata with markup", "<r><!-- <!DOCTYPE --><![CDATA[<!ENTITY]]></r>", false},
        {"many siblings", "<r>" + juce::String::repeatedString ("<a/>", 1000) + "</r>", false},
        {"quote holding a bracket", "<r a='>'><b/></r>", false},
    };

    for (const auto& c : cases)
        EXPECT_EQ (GuardedXml::refusal (c.text).isNotEmpty(), c.refused) << c.name;
}

TEST (GuardedXml, ParsesOrSaysWhy)
{
    juce::String error;

    auto root = GuardedXml::parseText ("<circles><p1 p1y=\"7\"/></circles>", error);
    ASSERT_NE (root, nullptr);
    // A successful parse leaves the error empty.
    EXPECT_TRUE (error.isEmpty());
    EXPECT_EQ (root->getChildByName ("p1")->getIntAttribute ("p1y"), 7);

    EXPECT_EQ (GuardedXml::parseText ("not xml at all", error), nullptr);
    EXPECT_TRUE (error.isNotEmpty());

    EXPECT_EQ (GuardedXml::parseText ("<!DOCTYPE r [<!ENTITY a \"x&a;x\">]><r x=\"&a;\"/>", error), nullptr);
    EXPECT_TRUE (error.isNotEmpty());

    // A path that does not exist gives null and the same message MicCalUpload uses.
    EXPECT_EQ (GuardedXml::parse (juce::File ("/nonexistent/for/sure.curve"), error), nullptr);
    EXPECT_EQ (error, "The file doesn't exist");
}
