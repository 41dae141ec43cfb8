/*
 * Tests the curve editor's draggable handles. Some tests use a handle on its own; the rest use a
 * handle in the EditorFixture editor, whose points start as handles centred at (300, 112) and
 * (500, 112). The fixture tests either call the mouse handlers directly or drive the real mouse
 * through PeerMouse. They check deletion, painting, clamping, and the static
 * CurveComponent::currentDsPoint, which a drag sets and a release clears.
 */
#include "tests/support/CurveTestHelpers.h"
#include "tests/support/MessagePump.h"

namespace
{
using Handle = EditorFixture;

juce::Image snapshot (CornerDragger& d)
{
    // The image is transparent and 12 by 12, the handle's own size, so pixel (6, 6) is its centre
    // and (0, 0) a corner.
    juce::Image image (juce::Image::ARGB, 12, 12, true);
    juce::Graphics g (image);
    d.paint (g);
    return image;
}

juce::Point<float> centreOf (CornerDragger& d)
{
    return d.getCentrePoint().toFloat();
}
} // namespace

TEST (CornerDraggerAlone, SizeAndCentreRule)
{
    CornerDragger d;
    EXPECT_EQ (d.getBounds(), juce::Rectangle<int> (0, 0, 12, 12));

    d.setBounds (294, 106, 12, 12);
    // A 12-pixel handle at (294, 106) centres at 294 + 6 = 300 and 106 + 6 = 112.
    EXPECT_EQ (d.getCentrePoint(), juce::Point<int> (300, 112));
    EXPECT_EQ (d.relativeCentre, juce::Point<float>());
}

TEST (CornerDraggerAlone, ComparesByCentreX)
{
    CornerDragger a, b, c;
    a.setBounds (94, 0, 12, 12);
    b.setBounds (194, 50, 12, 12);
    c.setBounds (94, 200, 12, 12);

    // a's centre x of 100 is left of b's 200, so the result is negative. a and c share x 100 and
    // compare equal although their y differs.
    EXPECT_LT (CornerDragger::compareElements (&a, &b), 0);
    EXPECT_GT (CornerDragger::compareElements (&b, &a), 0);
    EXPECT_EQ (CornerDragger::compareElements (&a, &c), 0);
}

TEST_F (Handle, AMoveByCodeReportsNoDraggedPoint)
{
    // Any move made by setBounds in code clears the shared dragged point, even one set just
    // before.
    CurveComponent::setCurrentDsPoint ({0.5f, 0.5f});
    editor.points[0]->setBounds (100, 100, 12, 12);
    EXPECT_EQ (CurveComponent::currentDsPoint, juce::Point<float>());
}

TEST_F (Handle, DoubleClickDeletesIt)
{
    addHandle (100, 50);
    addHandle (200, 60);
    auto* middle = editor.points[1];

    // The handler is called directly on the middle handle (500, 112) with a click count of 2.
    middle->mouseDoubleClick (mouseAt (*middle, {6.0f, 6.0f}, 2));

    EXPECT_EQ (centres(), (Centres{{300, 112}, {100, 50}, {200, 60}}));
    // Three handles remain, plus two other children of the editor.
    EXPECT_EQ (editor.getNumChildComponents(), 2 + 3);
}

TEST_F (Handle, DrawnOpaqueOutlineAndHalfAlphaFill)
{
    const auto image = snapshot (*editor.points[0]);

    EXPECT_NEAR (image.getPixelAt (6, 6).getFloatAlpha(), 0.5f, 0.01f);
    EXPECT_NEAR (image.getPixelAt (6, 6).getGreen(), juce::Colours::green.getGreen(), 1);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);

    // The outline on the rectangle (1, 1, 10, 10) is opaque where it runs
    // straight through a pixel.
    EXPECT_GT (image.getPixelAt (6, 1).getFloatAlpha(), image.getPixelAt (6, 6).getFloatAlpha());
}

// The tests below drive the real mouse machinery and need a display.
TEST_F (Handle, FillsBrighterWhileTheMouseIsOverIt)
{
    PeerMouse mouse (editor);
    ASSERT_TRUE (mouse.ready());
    auto& handle = *editor.points[0];

    mouse.move ({300.0f, 112.0f});
    // With the pointer over the centre, the fill alpha rises from 0.5 to 0.9; moving away restores
    // it.
    EXPECT_NEAR (snapshot (handle).getPixelAt (6, 6).getFloatAlpha(), 0.9f, 0.01f);

    mouse.move ({300.0f, 200.0f});
    EXPECT_NEAR (snapshot (handle).getPixelAt (6, 6).getFloatAlpha(), 0.5f, 0.01f);
}

TEST_F (Handle, ReportsItsRelativeCentreDuringItsDragOnly)
{
    PeerMouse mouse (editor);
    ASSERT_TRUE (mouse.ready());
    auto* handle = editor.points[0];

    mouse.move ({300.0f, 112.0f});
    mouse.down ({300.0f, 112.0f});
    mouse.drag ({330.0f, 105.0f});
    mouse.drag ({349.0f, 99.0f});

    // The centre follows the pointer. The reported point is the centre over the editor size of 698
    // by 297: 349 / 698 = 0.5 and 99 / 297.
    EXPECT_EQ (handle->getCentrePoint(), juce::Point<int> (349, 99));
    EXPECT_FLOAT_EQ (CurveComponent::currentDsPoint.x, 0.5f);
    EXPECT_FLOAT_EQ (CurveComponent::currentDsPoint.y, 99.0f / 297.0f);
    EXPECT_EQ (handle->relativeCentre, CurveComponent::currentDsPoint);

    // The release clears both the shared point and the handle's own copy.
    mouse.up ({349.0f, 99.0f});
    EXPECT_EQ (CurveComponent::currentDsPoint, juce::Point<float>());
    EXPECT_EQ (handle->relativeCentre, juce::Point<float>());
}

TEST_F (Handle, DragStaysInsideTheEditor)
{
    PeerMouse mouse (editor);
    ASSERT_TRUE (mouse.ready());
    auto* handle = editor.points[1];

    const struct
    {
        juce::Point<float> to;
        juce::Point<int> centre;
    } cases[] = {
        {{900.0f, 112.0f}, {692, 112}},
        {{500.0f, -80.0f}, {500, 6}},
        {{500.0f, 600.0f}, {500, 291}},
        {{2000.0f, 2000.0f}, {692, 291}},
    };

    // The centre is clamped to x 692 (698 - 6) and to y from 6 to 291 (297 - 6).
    for (const auto& c : cases)
    {
        const auto start = centreOf (*handle);
        mouse.move (start);
        mouse.down (start);
        mouse.drag (c.to);
        EXPECT_EQ (handle->getCentrePoint(), c.centre);
        mouse.up (c.to);

        // Each case puts the handle back at centre (500, 112) before the next starts.
        handle->setBounds (494, 106, 12, 12);
    }
}

TEST_F (Handle, DraggedOntoTheLeftEdgeItIsDeleted)
{
    PeerMouse mouse (editor);
    ASSERT_TRUE (mouse.ready());

    mouse.move ({300.0f, 112.0f});
    mouse.down ({300.0f, 112.0f});
    mouse.drag ({100.0f, 112.0f});
    // At x 15 the handle survives; at 14 it is deleted in the middle of the drag.
    mouse.drag ({15.0f, 112.0f});
    EXPECT_EQ (editor.points.size(), 2);

    mouse.drag ({14.0f, 112.0f});
    EXPECT_EQ (editor.points.size(), 1);

    // The rest of the gesture goes nowhere.
    mouse.drag ({50.0f, 112.0f});
    mouse.up ({50.0f, 112.0f});
    // Only the handle at 500 is left; the later drag moved nothing.
    EXPECT_EQ (centres(), (Centres{{500, 112}}));
}

TEST_F (Handle, DoubleClickWithTheMouseDeletesIt)
{
    PeerMouse mouse (editor);
    ASSERT_TRUE (mouse.ready());

    mouse.move ({500.0f, 112.0f});
    // The double click lands on the second handle.
    mouse.doubleClick ({500.0f, 112.0f});
    pumpMessages (20);

    EXPECT_EQ (centres(), (Centres{{300, 112}}));
}
