// What the response page draws: the grid and its labels, the blue marker,
// and the measured traces in their colours, also when a result file holds
// values far beyond the page.

#include <gtest/gtest.h>

#include "curve/FrequencyResponseAndCrossoverComponent.h"
#include "tests/support/PixelChecks.h"
#include "tools/shared/FrequencyResponseFiles.h"

#include <limits>

namespace
{
using Page = FrequencyResponseAndCrossoverComponent;

const juce::Colour faintGrey = PixelChecks::pageColour.overlaidWith (juce::Colours::grey.withAlpha (0.3f));
const juce::Colour blue (0, 136, 43);

bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Text drawn in grey or white: brighter than the background and grid.
bool hasInk (const juce::Image& image, juce::Rectangle<int> box)
{
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.4f)
                return true;

    return false;
}

juce::Path* pathNumbered (int n)
{
    switch (n)
    {
    case 1:
        return &Page::myPath1;
    case 2:
        return &Page::myPath2;
    case 3:
        return &Page::myPath3;
    case 4:
        return &Page::myPath4;
    case 5:
        return &Page::myPath5;
    case 11:
        return &Page::myPathL;
    default:
        return &Page::myPathR;
    }
}

struct ResponsePagePicture : ::testing::Test
{
    ResponsePagePicture() { page.setBounds (0, 0, 723, 327); }
    ~ResponsePagePicture() override { page.setIsPrepared (false); }

    juce::Image draw() { return page.createComponentSnapshot (page.getLocalBounds()); }

    void setTrace (int n, const juce::Path& path)
    {
        const juce::ScopedLock sl (Page::pathsLock);
        *pathNumbered (n) = path;
    }

    Page page;
};

TEST_F (ResponsePagePicture, GridLabelsAndTheBlueMarker)
{
    const auto image = draw();

    EXPECT_EQ (image.getPixelAt (100, 60), PixelChecks::pageColour);

    // Level grid every 24.75 pixels, its labels at 90, 60, 30 and 0 dB.
    for (int y : {0, 24, 49, 74, 99, 123, 148, 173, 198, 222, 247, 272})
        EXPECT_TRUE (near (image.getPixelAt (100, y), faintGrey)) << "y " << y;

    for (int y : {21, 96, 170, 244})
        EXPECT_TRUE (hasInk (image, {0, y, 30, 10})) << "level label at " << y;

    EXPECT_FALSE (hasInk (image, {0, 40, 30, 10}));

    // Axes and the right border.
    EXPECT_EQ (image.getPixelAt (30, 60), juce::Colours::grey);
    EXPECT_EQ (image.getPixelAt (200, 297), juce::Colours::grey);
    EXPECT_EQ (image.getPixelAt (713, 60), juce::Colours::grey);

    // Frequency grid at 50 Hz to 10 kHz with its labels below the axis.
    for (int x : {120, 189, 257, 348, 416, 485, 575, 644})
    {
        EXPECT_TRUE (near (image.getPixelAt (x, 60), faintGrey)) << "x " << x;
        EXPECT_TRUE (hasInk (image, {x - 15, 307, 30, 10})) << "frequency label at " << x;
    }

    EXPECT_FALSE (hasInk (image, {440, 300, 20, 27}));
    EXPECT_TRUE (hasInk (image, {15, 302, 40, 20}));  // "20"
    EXPECT_TRUE (hasInk (image, {693, 302, 30, 20})); // "20kHz"

    // The blue marker at 34: triangle, line, band names, frequency box.
    for (auto p : {juce::Point<int> (34, 3), {30, 1}, {38, 1}, {34, 12}, {34, 150}, {34, 296}})
        EXPECT_EQ (image.getPixelAt (p.x, p.y), blue) << p.toString();

    EXPECT_EQ (image.getPixelAt (34, 297), juce::Colours::grey);
    EXPECT_NE (image.getPixelAt (26, 5), blue);
    EXPECT_TRUE (PixelChecks::hasWhite (image, {0, 0, 24, 20}));  // "Sub Woofer"
    EXPECT_TRUE (PixelChecks::hasWhite (image, {44, 0, 40, 20})); // "Woofer"
    EXPECT_EQ (image.getPixelAt (74, 33), juce::Colours::grey);
    EXPECT_TRUE (PixelChecks::hasWhite (image, {36, 15, 40, 20})); // "21Hz"

    // No other marker outside the main view's 2-WAY and 3-WAY.
    EXPECT_EQ (image.getPixelAt (400, 3), PixelChecks::pageColour);
    EXPECT_EQ (image.getPixelAt (600, 3), PixelChecks::pageColour);
}

// Left of the page, the blue marker still shows what of its label reaches
// the page; so far out that its frequency is absurd, nothing.
TEST_F (ResponsePagePicture, MarkerLeftOfThePageShowsPartOfItsLabel)
{
    page.setCurrentPosBlue (-20);
    auto image = draw();

    EXPECT_TRUE (PixelChecks::hasWhite (image, {0, 0, 25, 14})); // "Woofer", from x -10
    EXPECT_EQ (image.getPixelAt (18, 17), juce::Colours::grey);  // its box, from x -18
    EXPECT_EQ (image.getPixelAt (21, 33), juce::Colours::grey);
    EXPECT_TRUE (PixelChecks::hasWhite (image, {0, 15, 12, 20})); // "13Hz", centred on x 0
    EXPECT_NE (image.getPixelAt (22, 17), juce::Colours::grey);

    page.setCurrentPosBlue (-400);
    image = draw();

    EXPECT_FALSE (PixelChecks::hasWhite (image, {0, 0, 30, 14}));
    EXPECT_EQ (image.getPixelAt (18, 17), PixelChecks::pageColour);
}

TEST_F (ResponsePagePicture, TracesOnlyOnceCompleteAndInTheirColours)
{
    const std::pair<int, juce::Colour> traces[] = {
        {1, juce::Colours::darkgrey},     {2, juce::Colours::grey},  {3, juce::Colours::lightslategrey},
        {4, juce::Colours::lightgrey},    {5, juce::Colours::white}, {11, juce::Colours::green},
        {12, juce::Colours::greenyellow},
    };

    const auto rowOf = [] (int n) { return 60 + 20 * (n > 10 ? n - 5 : n); };

    for (auto [n, colour] : traces)
    {
        juce::Path line;
        line.startNewSubPath (100.0f, (float)rowOf (n) + 0.5f);
        line.lineTo (600.0f, (float)rowOf (n) + 0.5f);
        setTrace (n, line);
    }

    auto image = draw();

    for (auto [n, colour] : traces)
        EXPECT_EQ (image.getPixelAt (300, rowOf (n)), PixelChecks::pageColour)
            << "trace " << n << " drawn before it is complete";

    page.setIsPrepared (true);
    image = draw();

    for (auto [n, colour] : traces)
        EXPECT_EQ (image.getPixelAt (300, rowOf (n)), colour) << "trace " << n;
}

// A result file can hold any finite value; the first sample is not even
// held at the bottom. Such a trace draws where a tame one with the same
// shape does, only on the page, and at once.
TEST_F (ResponsePagePicture, TracesFarBeyondThePageDrawLikeTameOnes)
{
    const auto channelTrace = [] (float huge)
    {
        ResultBytes file;
        file.traceNumber = 11;

        for (int i = 0; i < ResultBytes::samples; ++i)
            file.magnitudes[(size_t)i] = i % 70 == 35 ? huge : (i % 70 == 50 ? juce::jmin (huge, 1.0e7f) : -205.0f);

        file.magnitudes[0] = -huge; // far below the page
        const auto bytes = file.bytes();
        return ResultTrace::fromBytes (bytes.data(), bytes.size(), ResultTrace::Kind::channel, 723, 327)->toPath();
    };

    juce::Component parent;
    parent.setBounds (0, 0, 900, 500);
    parent.addAndMakeVisible (page);
    page.setTopLeftPosition (100, 100);
    page.setIsPrepared (true);

    const auto drawParent = [&parent]
    {
        juce::Image image (juce::Image::ARGB, parent.getWidth(), parent.getHeight(), true);
        juce::Graphics g (image);
        parent.paintEntireComponent (g, true);
        return image;
    };

    setTrace (11, channelTrace (3.0e4f));
    const auto tame = drawParent();

    setTrace (11, channelTrace (3.4e38f));
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto extreme = drawParent();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1000.0);

    int outside = 0, different = 0;

    for (int y = 0; y < extreme.getHeight(); ++y)
        for (int x = 0; x < extreme.getWidth(); ++x)
        {
            if (! page.getBounds().contains (x, y))
                outside += extreme.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
            else
                different += near (extreme.getPixelAt (x, y), tame.getPixelAt (x, y), 8) ? 0 : 1;
        }

    EXPECT_EQ (outside, 0);
    EXPECT_EQ (different, 0);

    // The spikes reach the page's top, the first sample goes to its bottom.
    EXPECT_TRUE (near (extreme.getPixelAt (100 + 30, 100 + 320), juce::Colours::green, 60));
}
// Samples that jump to and fro across the page would cover it with long
// lines that take the renderer a tenth of a second; such a trace shows its
// ink column by column instead.
TEST_F (ResponsePagePicture, TracesThatJumpToAndFroAreDrawnByTheirColumns)
{
    ResultBytes file;
    file.traceNumber = 11;

    // 31 samples: 30 lines between 20 Hz and 19 kHz, from and to rows
    // between 20 and 280.
    for (int i = 0; i < ResultBytes::samples; ++i)
    {
        file.magnitudes[(size_t)i] = -75.0f - (float)(i * 97 % 261);
        file.frequencies[(size_t)i] =
            i > 30 ? std::numeric_limits<float>::quiet_NaN() : (i % 2 == 0 ? 20.0f : 19000.0f);
    }

    const auto bytes = file.bytes();
    setTrace (11, ResultTrace::fromBytes (bytes.data(), bytes.size(), ResultTrace::Kind::channel, 723, 327)->toPath());
    page.setIsPrepared (true);
    const auto image = draw();

    // Where 30 thin lines would leave gaps, the column is inked through.
    for (int y = 60; y < 220; ++y)
        ASSERT_EQ (image.getPixelAt (300, y), juce::Colours::green) << "row " << y;

    EXPECT_NE (image.getPixelAt (300, 15), juce::Colours::green);
    EXPECT_NE (image.getPixelAt (300, 285), juce::Colours::green);
    EXPECT_NE (image.getPixelAt (20, 150), juce::Colours::green);
}
} // namespace
