/*
 * Tests the curve editor component in EditorFixture, mostly by calling its mouse handlers directly
 * with events built by mouseAt. The tests cover the start layout, marker and end-point drags and
 * their limits, grab radii, and adding, refusing and deleting handles. They also cover the order
 * of the point block that is sent, reset and apply, and what paint draws. Markers, sizes, num and
 * the dragged point are static on CurveComponent. Tests therefore set them before relying on them,
 * and reset currentDsPoint and markerDragging when done.
 */
#include "tests/support/CurveTestHelpers.h"

namespace
{
using Editor = EditorFixture;

void press (CurveComponent& c, int x, int y)
{
    c.mouseDown (mouseAt (c, {(float)x, (float)y}));
}
void dragTo (CurveComponent& c, int x, int y)
{
    c.mouseDrag (mouseAt (c, {(float)x, (float)y}));
}
void release (CurveComponent& c, int x, int y)
{
    c.mouseUp (mouseAt (c, {(float)x, (float)y}));
}

// A whole gesture: press, one drag step, then release at the target.
void dragOnce (CurveComponent& c, juce::Point<int> from, juce::Point<int> to)
{
    press (c, from.x, from.y);
    dragTo (c, to.x, to.y);
    release (c, to.x, to.y);
}

void doubleClickAt (CurveComponent& c, float x, float y)
{
    c.mouseDoubleClick (mouseAt (c, {x, y}, 2));
}

// Scans the area row by row and counts the pixels that the predicate accepts. Tests compare these
// counts with and without a feature drawn.
int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> match)
{
    int n = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (match (image.getPixelAt (x, y)))
                ++n;

    return n;
}

bool isFromColour (juce::Colour c)
{
    // Matches the exact RGB of the From marker and ignores alpha.
    return c.getRed() == 47 && c.getGreen() == 125 && c.getBlue() == 173;
}
bool isToColour (juce::Colour c)
{
    // Matches the exact RGB of the To marker and ignores alpha.
    return c.getRed() == 255 && c.getGreen() == 125 && c.getBlue() == 173;
}
} // namespace

TEST_F (Editor, StartLayout)
{
    EXPECT_EQ (centres(), (Centres{{300, 112}, {500, 112}}));
    EXPECT_EQ (editor.startPoint, juce::Point<int> (5, 112));
    EXPECT_EQ (editor.endPoint, juce::Point<int> (688, 112));
    EXPECT_EQ (CurveComponent::currentPos, 13.0f);
    EXPECT_EQ (CurveComponent::currentPosH, 688.0f);
    // The getters return the markers as ints.
    EXPECT_EQ (CurveComponent::getCurrentPos(), 13);
    EXPECT_EQ (CurveComponent::getCurrentPosH(), 688);

    const CurveFrame frame (698, 297);
    // In a 698 by 297 frame, marker x 13 reads "20" and x 688 reads "24.00k".
    EXPECT_EQ (CurveFrame::markerText (frame.markerFrequency (CurveComponent::currentPos)), "20");
    EXPECT_EQ (CurveFrame::markerText (frame.markerFrequency (CurveComponent::currentPosH)), "24.00k");
    EXPECT_EQ (CurveComponent::num, 2);
    EXPECT_EQ (CurveComponent::currentDsPoint, juce::Point<float>());
    EXPECT_EQ (editor.applyButton->getBounds(), juce::Rectangle<int> (578, 267, 120, 25));
    EXPECT_EQ (editor.resetButton->getBounds(), juce::Rectangle<int> (448, 267, 120, 25));
    EXPECT_EQ (editor.applyButton->getButtonText(), "APPLY CURVE DESIGN");
    EXPECT_EQ (editor.resetButton->getButtonText(), "RESET TO FLAT");

    // The curve is a straight line on the rest line, and paint stores the size.
    CurveComponent::w = CurveComponent::h = 0;
    // The size was zeroed first, so a nonzero size proves the paint stored it.
    render();
    ASSERT_FALSE (editor.curveLines.isEmpty());

    for (auto* line : editor.curveLines)
    {
        EXPECT_FLOAT_EQ (line->getStartY(), 112.0f);
        EXPECT_FLOAT_EQ (line->getEndY(), 112.0f);
    }

    EXPECT_FLOAT_EQ (editor.curveLines.getFirst()->getStartX(), 5.0f);
    EXPECT_FLOAT_EQ (editor.curveLines.getLast()->getEndX(), 688.0f);
    EXPECT_EQ (CurveComponent::w, 698);
    EXPECT_EQ (CurveComponent::h, 297);
}

TEST_F (Editor, MarkerDragLimits)
{
    struct Case
    {
        const char* what;
        float from, to;    // markers before the drag
        int pressX, dragX; // the drag
        float fromAfter, toAfter;
    };

    // From stays at least 5 and 5 short of To, so past To at 300 it stops at 295. It also stops at
    // 683 = 688 - 5. To stays 5 right of From, so dragged to 0 it stops at 18, and onto From at
    // 200 it stops at 205.
    const Case cases[] = {
        {"From to the left edge", 13, 688, 13, 0, 5, 688},
        {"From to x 5", 100, 688, 100, 5, 5, 688},
        {"From past the To marker", 13, 300, 13, 400, 295, 300},
        {"From onto the To marker", 13, 300, 13, 300, 295, 300},
        {"From beyond the limit", 13, 688, 13, 900, 683, 688},
        {"To to x 0", 13, 688, 688, 0, 13, 18},
        {"To beyond the limit", 13, 300, 300, 900, 13, 688},
        {"To onto the From marker", 200, 688, 688, 200, 200, 205},
        {"both free", 13, 688, 13, 150, 150, 688},
    };

    for (const auto& c : cases)
    {
        CurveComponent::setCurrentPos (c.from);
        CurveComponent::setCurrentPosH (c.to);
        // Presses at y 250, below the curve's ends at y 112.
        press (editor, c.pressX, 250);
        dragTo (editor, c.dragX, 250);
        EXPECT_TRUE (editor.markerDragging) << c.what;
        release (editor, c.dragX, 250);

        EXPECT_EQ (CurveComponent::currentPos, c.fromAfter) << c.what;
        EXPECT_EQ (CurveComponent::currentPosH, c.toAfter) << c.what;
        EXPECT_FALSE (editor.markerDragging || editor.fromGrabbed || editor.toGrabbed) << c.what;
    }
}

TEST (EditorWidth, MarkersStopAtTheRightEdgeLineOrTheGridLimit)
{
    // The two limits lie within a pixel of each other; whichever is lower holds.
    for (auto width : {698, 500, 300})
    {
        CurveComponent editor;
        editor.setBounds (0, 0, width, 297);
        // The To marker stops at the lower of two limits: width - 10 and the frame's markerLimit.
        const auto expected = (float)juce::jmin (width - 10, CurveFrame (width, 297).markerLimit());

        CurveComponent::setCurrentPos (13.0f);
        CurveComponent::setCurrentPosH (20.0f);
        dragOnce (editor, {20, 250}, {2000, 250});
        EXPECT_EQ (CurveComponent::currentPosH, expected) << width;

        dragOnce (editor, {13, 250}, {2000, 250});
        // From stops 5 short of To, which now sits at the limit.
        EXPECT_EQ (CurveComponent::currentPos, expected - 5.0f) << width;
    }
}

TEST_F (Editor, EndLimits)
{
    const struct
    {
        juce::Point<int> press, dragTo, end;
        bool left;
    } cases[] = {
        {{5, 112}, {300, 2}, {5, 5}, true},          {{5, 112}, {5, 400}, {5, 292}, true},
        {{5, 112}, {40, 150}, {5, 150}, true},       {{688, 112}, {100, -50}, {688, 5}, false},
        {{688, 112}, {688, 500}, {688, 292}, false},
    };

    for (const auto& c : cases)
    {
        // Puts both ends back at y 112 before each case.
        editor.resized();
        press (editor, c.press.x, c.press.y);
        dragTo (editor, c.dragTo.x, c.dragTo.y);
        EXPECT_EQ (c.left ? editor.startPoint : editor.endPoint, c.end);
        release (editor, c.dragTo.x, c.dragTo.y);
        EXPECT_EQ (c.left ? editor.startPoint : editor.endPoint, c.end);
        EXPECT_FALSE (editor.startGrabbed || editor.endGrabbed);
    }
}

TEST_F (Editor, ReleaseMovesAGrabbedEndToTheReleasePosition)
{
    press (editor, 688, 112);
    dragTo (editor, 688, 150);
    // The end takes the release's y of 160, not the last drag's 150.
    release (editor, 688, 160);
    EXPECT_EQ (editor.endPoint, juce::Point<int> (688, 160));
}

TEST_F (Editor, GrabRadii)
{
    // The start end (5, 112) is 4 away and the From marker at 13 is also 4 away, so one press
    // grabs both. The drag below moves both together.
    press (editor, 9, 112);
    EXPECT_TRUE (editor.startGrabbed);
    EXPECT_TRUE (editor.fromGrabbed);
    EXPECT_FALSE (editor.endGrabbed || editor.toGrabbed);

    dragTo (editor, 40, 150);
    EXPECT_EQ (editor.startPoint, juce::Point<int> (5, 150));
    EXPECT_EQ (CurveComponent::currentPos, 40.0f);
    release (editor, 40, 150);

    editor.resized();
    CurveComponent::setCurrentPos (13.0f);
    // From is back at 13, 5 pixels away, and is not grabbed, while the end 3 away is.
    press (editor, 8, 112);
    EXPECT_TRUE (editor.startGrabbed);
    EXPECT_FALSE (editor.fromGrabbed);
    release (editor, 8, 112);

    // Distance 10 from the end is outside its reach; 9.9 inside.
    press (editor, 5, 122);
    EXPECT_FALSE (editor.startGrabbed);
    release (editor, 5, 122);

    // The end (688, 112) is about 8.9 away (the square root of 16 + 64), and the To marker 4 away
    // in x, so both are grabbed.
    press (editor, 684, 104);
    EXPECT_TRUE (editor.endGrabbed);
    EXPECT_TRUE (editor.toGrabbed);
    release (editor, 684, 104);
}

TEST_F (Editor, DoubleClickAddsAPointOnTheCurve)
{
    // No curve is known before the first paint.
    doubleClickAt (editor, 200.0f, 112.0f);
    EXPECT_EQ (editor.points.size(), 2);

    render();

    const struct
    {
        float x, y;
        bool adds;
    } cases[] = {
        {200.0f, 115.0f, true}, {250.0f, 119.0f, false}, {14.0f, 112.0f, false},
        {16.0f, 112.0f, true},  {400.0f, 107.5f, true},  {450.0f, 107.0f, false},
    };

    for (const auto& c : cases)
    {
        const auto before = editor.points.size();
        doubleClickAt (editor, c.x, c.y);

        ASSERT_EQ (editor.points.size(), before + (c.adds ? 1 : 0)) << c.x << ", " << c.y;

        if (c.adds)
        {
            // The new handle sits on the curve at y 112, at the clicked x truncated to an int.
            EXPECT_EQ (editor.points.getLast()->getCentrePoint(), juce::Point<int> ((int)c.x, 112));
        }
    }
}

TEST_F (Editor, TheSixtyFifthPointIsRefused)
{
    render();

    // 2 start handles plus 61 make 63, so the first double click reaches 64 and the second is
    // refused.
    for (int i = 0; i < 61; ++i)
        addHandle (20 + 10 * i, 112);

    doubleClickAt (editor, 200.0f, 112.0f);
    EXPECT_EQ (editor.points.size(), 64);

    doubleClickAt (editor, 205.0f, 112.0f);
    EXPECT_EQ (editor.points.size(), 64);
}

TEST_F (Editor, APointMovedToXFourteenOrLessIsDeleted)
{
    auto* kept = addHandle (100, 100);
    // Centre x 15 is kept; moving it to 14 deletes it inside setBounds itself.
    kept->setBounds (15 - 6, 94, 12, 12);
    EXPECT_EQ (editor.points.size(), 3);

    kept->setBounds (14 - 6, 94, 12, 12);
    EXPECT_EQ (editor.points.size(), 2);
    EXPECT_EQ (centres(), (Centres{{300, 112}, {500, 112}}));
}

TEST_F (Editor, AHandleCreatedAtTheLeftEdgeIsKept)
{
    // The loaders place a handle before adding it to the list.
    addHandle (10, 100);
    EXPECT_EQ (editor.points.size(), 3);
}

TEST_F (Editor, SendsGoInAscendingXAndEqualXInListOrder)
{
    {
        const juce::ScopedLock lock (editor.points.getLock());
        editor.points.clear (true);
    }

    addHandle (400, 50);
    addHandle (100, 60);
    addHandle (400, 70);
    addHandle (250, 80);
    addHandle (400, 90);
    addHandle (30, 100);

    // n counts 6 handles plus the ends at x 1 and 24000, which sit on rest line y 112. The three
    // points at x 400 keep the order they were added in: y 50, 70, 90.
    const auto b = editor.makeDestPoint1 (1);
    EXPECT_EQ (b.n, 8);

    const float xs[] = {1, 30, 100, 250, 400, 400, 400, 24000};
    const float ys[] = {112, 100, 60, 80, 50, 70, 90, 112};

    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ (b.block[i], xs[i]) << i;
        EXPECT_EQ (b.block[8 + i], ys[i]) << i;
    }

    // The list keeps the sorted order.
    EXPECT_EQ (centres().front(), juce::Point<int> (30, 100));
    EXPECT_EQ (centres()[3], juce::Point<int> (400, 50));
    EXPECT_EQ (centres()[5], juce::Point<int> (400, 90));
    // The same block is kept in editor.payload.
    EXPECT_EQ (b.block, editor.payload);
}

TEST_F (Editor, ManyPointsOnFewXKeepTheirListOrder)
{
    {
        const juce::ScopedLock lock (editor.points.getLock());
        editor.points.clear (true);
    }

    // Enough points that an unstable sort would show.
    for (int i = 0; i < 60; ++i)
        addHandle (400 - 100 * (i % 4), 10 + i);

    const auto b = editor.makeDestPoint1 (1);
    ASSERT_EQ (b.n, 62);

    for (int i = 1; i < 60; ++i)
    {
        // With n 62, the x values are block[0..61] and the y values block[62..123].
        const auto x = b.block[(size_t)(1 + i)], previousX = b.block[(size_t)i];
        const auto y = b.block[(size_t)(63 + i)], previousY = b.block[(size_t)(62 + i)];
        EXPECT_TRUE (x > previousX || (x == previousX && y > previousY)) << "entry " << i;
    }
}

TEST_F (Editor, SendsCountTheirPoints)
{
    for (int i = 0; i < 62; ++i)
        addHandle (20 + 10 * i, 112);

    // n counts the two ends; num counts only the 62 handles.
    EXPECT_EQ (editor.makeDestPoint1 (1).n, 64);
    EXPECT_EQ (CurveComponent::num, 62);

    {
        const juce::ScopedLock lock (editor.points.getLock());
        editor.points.clear (true);
    }

    const auto b = editor.makeDestPoint (1);
    EXPECT_EQ (b.n, 2);
    EXPECT_EQ (CurveComponent::num, 0);
    // makeDestPoint carries the converted values that AT sends: block[2] is the first y, at
    // -0.7421875 on the rest line.
    EXPECT_EQ (b.block[2], -0.7421875f);
}

TEST_F (Editor, ResetToFlatLeavesTwoPointsOnTheRestLine)
{
    addHandle (100, 50);
    addHandle (200, 250);
    addHandle (600, 20);
    // The start end is moved off the rest line so the reset has it to undo.
    dragOnce (editor, {5, 112}, {5, 30});
    ASSERT_EQ (editor.points.size(), 5);

    editor.buttonClicked (editor.resetButton.get());

    EXPECT_EQ (centres(), (Centres{{300, 112}, {500, 112}}));
    EXPECT_EQ (editor.startPoint, juce::Point<int> (5, 112));
    EXPECT_EQ (editor.endPoint, juce::Point<int> (688, 112));
    EXPECT_EQ (CurveComponent::num, 2);
}

TEST_F (Editor, ApplyTurnsItsButtonGrey)
{
    EXPECT_EQ (editor.applyButton->findColour (juce::TextButton::buttonColourId), juce::Colours::black);
    editor.buttonClicked (editor.applyButton.get());
    EXPECT_EQ (editor.applyButton->findColour (juce::TextButton::buttonColourId), juce::Colours::grey);
    // Apply greys the button but leaves it enabled.
    EXPECT_TRUE (editor.applyButton->isEnabled());
}

TEST_F (Editor, TheDraggedPointIsLabelled)
{
    const auto green = [] (juce::Colour c) { return c.getGreen() > 90 && c.getRed() < 40 && c.getBlue() < 80; };
    const auto labelPixels = [&] (juce::Point<float> dragged, juce::Rectangle<int> box)
    {
        CurveComponent::setCurrentDsPoint (dragged);
        return countPixels (render(), box, green);
    };

    // first is the start handle (300, 112) as a fraction of the 698 by 297 editor. The margin of
    // 20 pixels above the undragged count shows a label was drawn.
    const juce::Point<float> none, farAway (0.9f, 0.5f), first (300.0f / 698.0f, 112.0f / 297.0f);
    const juce::Rectangle<int> firstBox (250, 92, 100, 20), secondBox (450, 92, 100, 20);

    EXPECT_GT (labelPixels (first, firstBox), labelPixels (none, firstBox) + 20);

    // The other point, 200 pixels away, has no label.
    EXPECT_EQ (labelPixels (first, secondBox), labelPixels (none, secondBox));

    // A neighbour within 10 pixels of the dragged x is labelled too; one
    // 11 pixels away is not.
    addHandle (310, 250);
    addHandle (289, 40);
    EXPECT_GT (labelPixels (first, {260, 230, 100, 20}), labelPixels (none, {260, 230, 100, 20}) + 20);
    EXPECT_EQ (labelPixels (first, {239, 20, 100, 20}), labelPixels (none, {239, 20, 100, 20}));

    // With nothing dragged, a loaded point at x 10 or less is labelled.
    addHandle (8, 200);
    // The label shows with nothing dragged and not while a far point is dragged.
    EXPECT_GT (labelPixels (none, {0, 180, 58, 20}), labelPixels (farAway, {0, 180, 58, 20}) + 20);
    // The dragged point is static, so it is cleared for later tests.
    CurveComponent::setCurrentDsPoint ({});
}

TEST_F (Editor, TheCurveGoesThroughTheFirstOfTwoPointsOnOneX)
{
    addHandle (400, 50);
    addHandle (400, 200);
    render();

    bool throughFirst = false;

    for (auto* line : editor.curveLines)
    {
        // Every segment stays above y 190, so the curve never reaches the second point at y 200.
        EXPECT_LT (juce::jmax (line->getStartY(), line->getEndY()), 190.0f);

        if (line->getEnd() == juce::Point<float> (400.0f, 50.0f))
            throughFirst = true;
    }

    EXPECT_TRUE (throughFirst);
}

TEST_F (Editor, MarkersAreDrawnWithTheirTexts)
{
    const auto image = render();

    // Columns around From at 13 and To at 688 hold over 200 pixels in each marker's colour.
    EXPECT_GT (countPixels (image, {11, 0, 5, 250}, isFromColour), 200);
    EXPECT_GT (countPixels (image, {686, 30, 5, 250}, isToColour), 200);

    // The grey text boxes beside them.
    const auto grey = [] (juce::Colour c) { return c == juce::Colours::grey; };
    // The From text box sits at the bottom left, and the To text box at the top right.
    EXPECT_GT (countPixels (image, {23, 272, 100, 20}, grey), 500);
    EXPECT_GT (countPixels (image, {578, 5, 100, 20}, grey), 500);
}

TEST_F (Editor, MarkersFarOffThePageDrawNothing)
{
    // Includes huge, infinite and NaN positions. markerDragging is forced on, so the drag state is
    // part of the paint.
    const float wild[] = {1.0e30f,
                          -1.0e30f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(),
                          5000.0f,
                          -3.0f};

    for (auto from : wild)
    {
        CurveComponent::setCurrentPos (from);
        CurveComponent::setCurrentPosH (from);
        editor.markerDragging = true;

        const auto image = render();
        EXPECT_EQ (countPixels (image, image.getBounds(), isFromColour), 0) << from;
        EXPECT_EQ (countPixels (image, image.getBounds(), isToColour), 0) << from;

        // The savers read the markers as int; no overflow.
        EXPECT_LE (std::abs ((double)CurveComponent::getCurrentPos()), 1.0e9);
        EXPECT_LE (std::abs ((double)CurveComponent::getCurrentPosH()), 1.0e9);
    }

    // Static drag state is reset for later tests.
    editor.markerDragging = false;
}
