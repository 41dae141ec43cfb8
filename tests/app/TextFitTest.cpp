/*
 * Checks that texts drawn with the default font fit their boxes. The first test skips itself when
 * Avenir Next is installed, and otherwise expects the default face to be Open Sans. The second
 * builds a font at each FixedTexts row's height and asks keepsWhole whether the text fits. The
 * third asks SquareLookAndFeel for a value box and a font for each sample value, and requires the
 * whole text at a height of at most 12.
 */
#include <gtest/gtest.h>

#include "lookandfeel/SquareLookAndFeel.h"
#include "tools/shared/FixedTexts.h"

TEST (TextFit, TheDefaultFaceIsTheEmbeddedOneWhereAvenirNextIsMissing)
{
    if (juce::Font::findAllTypefaceNames().contains ("Avenir Next"))
        GTEST_SKIP() << "Avenir Next is installed";

    EXPECT_EQ (juce::Font (10.0f).getTypefacePtr()->getName(), "Open Sans");
}

TEST (TextFit, EveryFixedTextFitsItsBox)
{
    for (const auto& row : FixedTexts::rows())
    {
        const juce::Font font (row.height);
        // The width is only reported on failure; the pass test is keepsWhole.
        const auto wide = font.getStringWidthFloat (row.text);

        EXPECT_TRUE (FixedTexts::keepsWhole (row, font))
            << row.where << ": \"" << row.text << "\" is " << wide << " wide at height " << row.height << ", its box "
            << row.width;
    }
}

TEST (TextFit, FaderValuesKeepEveryDigit)
{
    const auto box = SquareLookAndFeel::valueTextBox (100.0f, 100.0f, 12.0f).getWidth();

    // The faders' extreme values, and wider ones that a face may not fit at
    // height 12: these get a smaller height, never a shorter number.
    for (auto text : {"-80", "-60", "6", "0", "-45", "15", "208", "-888", "-12.5"})
    {
        const auto font = SquareLookAndFeel::valueFont (text, box);
        EXPECT_TRUE (TextFit::drawTextKeepsWhole (font, text, (float)box)) << text;
        EXPECT_LE (font.getHeight(), 12.0f) << text;
    }

    // A short value fits at the full height, so its font is not shrunk.
    EXPECT_EQ (SquareLookAndFeel::valueFont ("6", box).getHeight(), 12.0f);
}
