// How the window's fixed texts fit their boxes in candidate typefaces.
//
//   typeface_bench [font files...]
//
// For the platform's default sans-serif face and then for each font file
// given, prints how many of the fixed texts the framework draws whole, how
// many without squeezing, the mean ratio of text width to box width, the
// texts that are cut and those drawn whole only by squeezing them. Run it under Xvfb (the framework's desktop needs X).

#include "tools/shared/FixedTexts.h"

#include <cstdio>

namespace
{
void measure (const juce::String& name)
{
    const auto& rows = FixedTexts::rows();
    int whole = 0;
    int unsqueezed = 0;
    double ratioSum = 0.0;
    juce::StringArray cut, squeezed;

    for (const auto& row : rows)
    {
        const juce::Font font (row.height);
        const auto width = font.getStringWidthFloat (
            row.drawn == FixedTexts::Drawn::text ? juce::String (row.text) : juce::String (row.text).trim());
        ratioSum += width / (float)row.width;

        if (FixedTexts::keepsWhole (row, font))
            ++whole;
        else
            cut.add (juce::String (row.text).quoted() + " (" + juce::String (width, 1) + "/" +
                     juce::String (row.width) + ")");

        if (width <= (float)row.width + (row.drawn == FixedTexts::Drawn::text ? 1.0f : 0.0f))
            ++unsqueezed;
        else if (FixedTexts::keepsWhole (row, font))
            squeezed.add (juce::String (row.text).quoted() + " (" + juce::String (width, 1) + "/" +
                          juce::String (row.width) + ")");
    }

    const juce::Font probe (100.0f);
    std::printf ("%-28s whole %3d/%zu  unsqueezed %3d  mean width/box %.3f  digit@100 %.1f  ascent %.2f\n",
                 name.toRawUTF8(), whole, rows.size(), unsqueezed, ratioSum / (double)rows.size(),
                 (double)probe.getStringWidthFloat ("0"), (double)probe.getAscent());
    std::printf ("    cut: %s\n    squeezed: %s\n", cut.joinIntoString (", ").toRawUTF8(),
                 squeezed.joinIntoString (", ").toRawUTF8());
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();

    measure ("default: " + juce::Font().getTypefacePtr()->getName());

    for (int i = 1; i < argc; ++i)
    {
        juce::MemoryBlock data;
        const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]));

        if (! file.loadFileAsData (data))
        {
            std::printf ("%s: cannot read\n", argv[i]);
            continue;
        }

        look.setDefaultSansSerifTypeface (juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()));
        measure (file.getFileNameWithoutExtension());
    }

    look.setDefaultSansSerifTypeface (nullptr);
    return 0;
}
