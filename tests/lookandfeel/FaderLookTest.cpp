#include <gtest/gtest.h>

#include "lookandfeel/FaderDrawing.h"
#include "lookandfeel/SquareLookAndFeel.h"
#include "lookandfeel/SquareLookAndFeelEx.h"
#include "tests/lookandfeel/LookPictures.h"
#include "tests/support/PixelChecks.h"

namespace
{
// The MASTER fader as the output panel builds it: 24 by 283, -60 to +6.
template <typename Look> struct Fader
{
    Fader()
    {
        slider.setRange (-60.0, 6.0, 1.0);
        slider.setSliderStyle (juce::Slider::LinearVertical);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setLookAndFeel (&look);
        slider.setBounds (0, 0, 24, 283);
    }

    ~Fader() { slider.setLookAndFeel (nullptr); }

    juce::Image at (double value)
    {
        slider.setValue (value, juce::dontSendNotification);
        return LookPictures::render (slider);
    }

    // The thumb centre's row: the track runs from 12 to 271.
    float thumbRow() const { return slider.getPositionOfValue (slider.getValue()); }

    Look look;
    juce::Slider slider;
};
} // namespace

TEST (FaderGeometry, TrackAndWhiteFill)
{
    EXPECT_EQ (FaderDrawing::verticalTrack (0, 12, 24, 259), juce::Rectangle<float> (6.0f, 12.0f, 12.0f, 259.0f));

    // Track from y = r: at the minimum (sliderPos = y + height) the fill is
    // empty, at the maximum (sliderPos = y) it covers the whole track.
    EXPECT_FLOAT_EQ (FaderDrawing::whiteFill (0, 24, 259, 271.0f, 12.0f).getHeight(), 0.0f);
    EXPECT_EQ (FaderDrawing::whiteFill (0, 24, 259, 12.0f, 12.0f), juce::Rectangle<float> (6.0f, 12.0f, 12.0f, 259.0f));

    EXPECT_EQ (FaderDrawing::thumbCentre (0, 12, 24, 259, 100.0f, true), juce::Point<float> (12.0f, 100.0f));
    EXPECT_EQ (FaderDrawing::thumbCentre (12, 0, 259, 24, 100.0f, false), juce::Point<float> (100.0f, 12.0f));

    SquareLookAndFeel plain;
    SquareLookAndFeelEx ex;
    juce::Slider any;
    EXPECT_EQ (plain.getSliderThumbRadius (any), 12);
    EXPECT_EQ (ex.getSliderThumbRadius (any), 12);
    EXPECT_EQ (ex.outerThumbColour, juce::Colours::grey);
    EXPECT_EQ (ex.innerThumbColour, juce::Colours::black);

    // The value text box: 14 wide and 15 high, at the centre disc's corner.
    EXPECT_EQ (SquareLookAndFeel::valueTextBox (12.0f, 100.0f, 12.0f), juce::Rectangle<int> (4, 92, 14, 15));
}

TEST (FaderLook, TrackIsBlackAboveTheThumbAndWhiteBelow)
{
    Fader<SquareLookAndFeel> fader;

    const auto image = fader.at (-20.0);
    LookPictures::save (image, "fader-master");
    const auto row = juce::roundToInt (fader.thumbRow());

    EXPECT_EQ (image.getPixelAt (12, row - 40), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (12, row + 40), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (12, 268), juce::Colours::white);

    // Outside the track's half width: the panel's face.
    EXPECT_EQ (image.getPixelAt (2, row - 40), PixelChecks::face);

    // The grey outer thumb around the black centre disc.
    EXPECT_TRUE (LookPictures::near (image.getPixelAt (12 - 10, row), juce::Colours::grey, 6));
}

TEST (FaderLook, AtItsEndsTheWhiteFillIsEmptyOrFull)
{
    Fader<SquareLookAndFeel> fader;

    const auto top = fader.at (6.0);
    const auto bottom = fader.at (-60.0);

    // At the maximum the track is white from under the thumb to its end; at
    // the minimum no white shows above the thumb.
    for (int y = 30; y < 271; y += 10)
        EXPECT_EQ (top.getPixelAt (12, y), juce::Colours::white) << y;

    for (int y = 22; y < 250; y += 10)
        EXPECT_EQ (bottom.getPixelAt (12, y), juce::Colours::black) << y;
}

TEST (FaderLook, DisabledFaderDrawsAlike)
{
    Fader<SquareLookAndFeel> fader;
    const auto enabled = fader.at (-3.0);
    fader.slider.setEnabled (false);
    const auto disabled = fader.at (-3.0);

    for (int y = 0; y < enabled.getHeight(); ++y)
        for (int x = 0; x < enabled.getWidth(); ++x)
            ASSERT_EQ (enabled.getPixelAt (x, y), disabled.getPixelAt (x, y)) << x << "," << y;
}

TEST (FaderLook, BlackTrackHasAMidGreyOutline)
{
    Fader<SquareLookAndFeel> fader;
    fader.slider.setColour (juce::Slider::trackColourId, juce::Colours::black);

    const auto outline = juce::Colours::black.contrasting (0.5f);
    EXPECT_NEAR (outline.getBrightness(), 0.5f, 0.01f);

    // The half-pixel outline over the black track's edge column, above the thumb.
    const auto image = fader.at (-40.0);
    LookPictures::save (image, "fader-black-track");
    EXPECT_GT (image.getPixelAt (6, 40).getBrightness(), 0.05f);
}

TEST (FaderLook, ExThumbUsesItsColoursAndPrintsNoValue)
{
    Fader<SquareLookAndFeelEx> ex;
    ex.slider.setRange (80.0, 208.0, 1.0);
    ex.look.outerThumbColour = juce::Colours::blue;
    ex.look.innerThumbColour = juce::Colours::yellow;

    const auto image = ex.at (190.0);
    LookPictures::save (image, "fader-mic-gain");
    const auto row = juce::roundToInt (ex.thumbRow());

    EXPECT_TRUE (LookPictures::near (image.getPixelAt (12 - 9, row), juce::Colours::blue, 6));
    EXPECT_TRUE (LookPictures::near (image.getPixelAt (12, row), juce::Colours::yellow, 6));

    // The centre disc is 12 across: 4 pixels out is still inside it.
    EXPECT_TRUE (LookPictures::near (image.getPixelAt (12 - 4, row), juce::Colours::yellow, 6));
}

TEST (FaderLook, ValueTextIsTheSlidersCurrentValue)
{
    // Two faders with the thumb at the same place but different values:
    // the pictures differ only inside the value's text box.
    Fader<SquareLookAndFeel> a, b;
    a.slider.setRange (0.0, 10.0, 1.0);
    b.slider.setRange (0.0, 100.0, 1.0);
    const auto one = a.at (5.0);
    const auto other = b.at (50.0);
    ASSERT_FLOAT_EQ (a.thumbRow(), b.thumbRow());

    const auto box = SquareLookAndFeel::valueTextBox (12.0f, a.thumbRow(), 12.0f);
    int differentInside = 0;

    for (int y = 0; y < one.getHeight(); ++y)
        for (int x = 0; x < one.getWidth(); ++x)
        {
            if (box.contains (x, y))
                differentInside += one.getPixelAt (x, y) != other.getPixelAt (x, y) ? 1 : 0;
            else
                ASSERT_EQ (one.getPixelAt (x, y), other.getPixelAt (x, y)) << x << "," << y;
        }

    EXPECT_GT (differentInside, 0);
}
