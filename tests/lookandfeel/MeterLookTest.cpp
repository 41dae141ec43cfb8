#include <gtest/gtest.h>

#include "lookandfeel/LookAndFeel101.h"
#include "lookandfeel/LookAndFeel102.h"
#include "lookandfeel/MeterDrawing.h"
#include "lookandfeel/PanelFace.h"
#include "tests/lookandfeel/LookPictures.h"

#include <cmath>

namespace
{
const juce::Colour red{200, 37, 6};
const juce::Colour orange{222, 106, 16};
const juce::Colour green{0, 136, 43};

// An output meter as the output panel builds it: 10 by 263, -60 to 0.
template <typename Look> struct Meter
{
    Meter()
    {
        PanelFace::setupMeter (slider, PanelFace::outputMeterLowest, look);
        slider.setBounds (0, 0, 10, 263);
    }

    ~Meter() { slider.setLookAndFeel (nullptr); }

    juce::Image at (double value)
    {
        slider.setValue (value, juce::dontSendNotification);
        return LookPictures::render (slider);
    }

    Look look;
    juce::Slider slider;
};

// The first row, from the top, in column 4 that shows a zone at its own
// colour: the bottom edge of the cover.
int firstLitRow (const juce::Image& image)
{
    for (int y = 1; y < image.getHeight() - 2; ++y)
    {
        const auto c = image.getPixelAt (4, y);
        if (c == red || c == orange || c == green)
            return y;
    }

    return image.getHeight() - 2;
}
} // namespace

TEST (MeterScale, ZonesSplitTheHeightFiveThirtyFiveSixty)
{
    const auto zones = MeterDrawing::scaleZones (261);

    EXPECT_FLOAT_EQ (zones[0].top, 0.0f);
    EXPECT_FLOAT_EQ (zones[0].height, 13.05f);
    EXPECT_EQ (zones[0].colour, red);
    EXPECT_FLOAT_EQ (zones[1].top, 13.05f);
    EXPECT_FLOAT_EQ (zones[1].height, 91.35f);
    EXPECT_EQ (zones[1].colour, orange);
    EXPECT_FLOAT_EQ (zones[2].top, 104.4f);
    EXPECT_FLOAT_EQ (zones[2].height, 156.6f);
    EXPECT_EQ (zones[2].colour, green);

    EXPECT_EQ (MeterDrawing::zoneColourAt (5.0f, 261), red);
    EXPECT_EQ (MeterDrawing::zoneColourAt (100.0f, 261), orange);
    EXPECT_EQ (MeterDrawing::zoneColourAt (200.0f, 261), green);
}

TEST (MeterScale, CoverHangsFromTheTopByTheValuesProportion)
{
    // The framework's numbers for a bar of inner height 261: sliderPos is
    // 1 + (1 - p) * 261.
    const struct
    {
        double proportion;
        float coverHeight;
    } cases[] = {{1.0, 261.0f}, {0.5, 130.5f}, {0.0, 0.0f}};

    for (auto c : cases)
    {
        const auto pos = (float)(1.0 + (1.0 - c.proportion) * 261.0);
        const auto cover = MeterDrawing::coverArea (1, 1, 8, 261, pos, juce::Slider::LinearBarVertical);
        EXPECT_EQ (cover.getPosition(), juce::Point<float> (1.0f, 1.0f));
        EXPECT_FLOAT_EQ (cover.getWidth(), 8.0f);
        EXPECT_FLOAT_EQ (cover.getHeight(), c.coverHeight) << c.proportion;
    }

    EXPECT_EQ (MeterDrawing::coverArea (1, 1, 98, 8, 41.0f, juce::Slider::LinearBar),
               juce::Rectangle<float> (1.0f, 1.0f, 40.0f, 8.0f));
    EXPECT_TRUE (MeterDrawing::coverArea (1, 1, 8, 261, 40.0f, juce::Slider::LinearVertical).isEmpty());
}

TEST (MeterLook, PictureShowsTheLevelBelowTheCover)
{
    Meter<LookAndFeel102> meter;

    const struct
    {
        double value;
        int litRow; // 1 + p * 261, the first uncovered row
    } cases[] = {{-60.0, 1}, {-30.0, 131}, {-15.0, 197}, {0.0, 261}};

    for (auto c : cases)
    {
        const auto image = meter.at (c.value);
        EXPECT_NEAR (firstLitRow (image), c.litRow, 1) << c.value;
    }

    // Middle of the range: red and orange darkened, the upper sixth of the
    // green too, the rest of the green bright.
    const auto middle = meter.at (-30.0);
    LookPictures::save (middle, "meter-middle");

    for (int y : {5, 60, 110, 125})
    {
        const auto c = middle.getPixelAt (4, y);
        EXPECT_LT (c.getBrightness(), 0.25f) << y;
    }

    EXPECT_EQ (middle.getPixelAt (4, 133), green);
    EXPECT_EQ (middle.getPixelAt (4, 259), green);

    // Bottom of the range: the whole scale, from the slider's own corner.
    const auto bottom = meter.at (-60.0);
    LookPictures::save (bottom, "meter-bottom");
    EXPECT_EQ (bottom.getPixelAt (4, 1), red);
    EXPECT_EQ (bottom.getPixelAt (4, 50), orange);
    EXPECT_EQ (bottom.getPixelAt (4, 200), green);

    // The border is the panel's face, drawn by the slider over the scale.
    EXPECT_EQ (bottom.getPixelAt (0, 100), PixelChecks::face);
}

TEST (MeterLook, BothClassesDrawTheSame)
{
    Meter<LookAndFeel101> input;
    Meter<LookAndFeel102> output;

    for (double value : {-60.0, -42.5, -7.0, 0.0})
    {
        const auto a = input.at (value);
        const auto b = output.at (value);

        for (int y = 0; y < a.getHeight(); y += 3)
            ASSERT_EQ (a.getPixelAt (5, y), b.getPixelAt (5, y)) << value << " row " << y;
    }
}

TEST (MeterLook, DisabledCoverHasHalfTheSaturation)
{
    EXPECT_NEAR (MeterDrawing::coverColour (juce::Colours::blue, false).getSaturation(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ (MeterDrawing::coverColour (juce::Colours::blue, true).getSaturation(), 1.0f);

    // The panels' black at 0.95 becomes a cover at about 0.76.
    EXPECT_NEAR (MeterDrawing::coverColour (juce::Colours::black.withAlpha (0.95f), true).getFloatAlpha(), 0.76f,
                 0.01f);

    Meter<LookAndFeel102> meter;
    meter.slider.setColour (juce::Slider::thumbColourId, juce::Colours::blue);
    const auto enabled = meter.at (0.0);
    meter.slider.setEnabled (false);
    const auto disabled = meter.at (0.0);

    EXPECT_LT (disabled.getPixelAt (4, 200).getSaturation(), enabled.getPixelAt (4, 200).getSaturation() - 0.1f);
}

TEST (MeterLook, PeakMarkShowsAboveTheLevelOnly)
{
    Meter<LookAndFeel102> meter;

    // No peak handed: no mark anywhere in the cover.
    auto image = meter.at (-20.0);
    for (int y = 1; y < firstLitRow (image) - 1; ++y)
        ASSERT_LT (image.getPixelAt (4, y).getBrightness(), 0.3f) << y;

    // A peak louder than the level (a lower value) marks its row in the
    // colour of its zone: -50 is 1 + (10/60) * 261 = 44.5, in the orange.
    MeterDrawing::setPeakValue (meter.slider, -50.0);
    image = meter.at (-20.0);
    LookPictures::save (image, "meter-peak");
    EXPECT_EQ (image.getPixelAt (4, 44), orange);
    EXPECT_LT (image.getPixelAt (4, 40).getBrightness(), 0.3f);
    EXPECT_LT (image.getPixelAt (4, 48).getBrightness(), 0.3f);

    // A peak at full scale marks the top, in red.
    MeterDrawing::setPeakValue (meter.slider, -60.0);
    EXPECT_EQ (meter.at (-20.0).getPixelAt (4, 1), red);

    // A peak out of range is clamped like a level.
    MeterDrawing::setPeakValue (meter.slider, -1000.0);
    EXPECT_EQ (meter.at (-20.0).getPixelAt (4, 1), red);

    // A peak no higher than the level is shown by the lit scale alone, so a
    // silent meter is dark to the bottom.
    MeterDrawing::setPeakValue (meter.slider, -0.5);
    image = meter.at (-0.5);
    for (int y = 1; y < 259; ++y)
        ASSERT_LT (image.getPixelAt (4, y).getBrightness(), 0.3f) << y;

    MeterDrawing::clearPeakValue (meter.slider);
    EXPECT_FALSE (MeterDrawing::hasPeakValue (meter.slider));
}

TEST (RoundProgress, SweepIsClampedToOneTurn)
{
    const struct
    {
        double progress;
        float sweep;
    } cases[] = {{-1.0, 0.0f},
                 {0.0, 0.0f},
                 {0.25, juce::MathConstants<float>::halfPi},
                 {1.0, juce::MathConstants<float>::twoPi},
                 {7.5, juce::MathConstants<float>::twoPi}};

    for (auto c : cases)
        EXPECT_FLOAT_EQ (MeterDrawing::progressSweep (c.progress), c.sweep) << c.progress;
}

TEST (RoundProgress, RingFillsClockwiseFromSixOClock)
{
    LookAndFeel101 look;
    double progress = 0.0;
    juce::ProgressBar bar (progress);
    bar.setSize (60, 40);

    const auto draw = [&] (double p)
    {
        juce::Image image (juce::Image::ARGB, 60, 40, true);
        juce::Graphics g (image);
        look.drawProgressBar (g, bar, 60, 40, p, "ignored");
        return image;
    };

    // d = 40: the ring has radius 20 around (20, 20) with a hole of radius 6;
    // points at radius 13 on the ring.
    const auto onRing = [] (const juce::Image& image, float angle)
    {
        return image.getPixelAt (juce::roundToInt (20.0f + 13.0f * std::sin (angle)),
                                 juce::roundToInt (20.0f - 13.0f * std::cos (angle)));
    };
    constexpr auto pi = juce::MathConstants<float>::pi;

    const struct
    {
        double progress;
        float angle;
        juce::Colour expected;
    } cases[] = {
        {0.0, 1.25f * pi, juce::Colours::white},  {0.0, 0.0f, juce::Colours::white},
        {0.25, 1.1f * pi, juce::Colours::green},  {0.25, 1.4f * pi, juce::Colours::green},
        {0.25, 1.6f * pi, juce::Colours::white},  {0.25, 0.9f * pi, juce::Colours::white},
        {0.25, 0.0f, juce::Colours::white},       {0.5, 0.1f * pi, juce::Colours::white},
        {0.5, 1.9f * pi, juce::Colours::green},   {1.0, 0.5f * pi, juce::Colours::green},
        {1.0, 0.0f, juce::Colours::green},        {1.5, 0.75f * pi, juce::Colours::green},
        {-1.0, 1.25f * pi, juce::Colours::white},
    };

    for (auto c : cases)
        EXPECT_EQ (onRing (draw (c.progress), c.angle), c.expected) << c.progress << " at " << c.angle / pi << " pi";

    const auto quarter = draw (0.25);
    LookPictures::save (quarter, "progress-quarter");
    EXPECT_EQ (quarter.getPixelAt (20, 20), juce::Colours::orange);   // centre disc
    EXPECT_EQ (quarter.getPixelAt (50, 20), juce::Colours::darkgrey); // the bar beyond the ring
    EXPECT_EQ (quarter.getPixelAt (1, 1), juce::Colours::darkgrey);   // outside the ring's circle

    const auto over = draw (1.2);
    LookPictures::save (over, "progress-over");
    EXPECT_EQ (over.getPixelAt (20, 20), juce::Colours::lightgrey);
    EXPECT_EQ (draw (1.0).getPixelAt (20, 20), juce::Colours::orange);
}
