/*
 * Draws and edits the target curve and sends it to the device. Static state shared with outside
 * code holds the two range markers' x positions in editor pixels, the last editor size stored by a
 * paint or a send, the count of points in the last block built, and the dragged handle's centre as
 * fractions of the editor. Mouse handlers here move the markers and the two end points; each
 * handle moves itself, and childBoundsChanged deletes one dropped at the left edge. Every paint
 * rebuilds the curve through the handle centres and flattens it into segments that a double-click
 * searches to add a handle. The buttons build the point blocks, sorting the list, send D,P and
 * then A,T, and start the processing phase.
 */
#include "curve/CurveComponent.h"

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "lookandfeel/PanelFace.h"

#include <cmath>
#include <map>

namespace
{
// Where the "Apply From" and "Apply To" markers stand at the start: 20 Hz and
// 24 kHz on the editor's 698-pixel width.
constexpr float fromMarkerStart = 13.0f;
constexpr float toMarkerStart = 688.0f;
} // namespace

// Shared by every instance and reached from outside through the static accessors.
float CurveComponent::currentPos = fromMarkerStart;
float CurveComponent::currentPosH = toMarkerStart;
// Zero until a paint or makeDestPoint stores the editor's size; resetToFlat converts its flat
// block with this stored size.
int CurveComponent::w = 0;
int CurveComponent::h = 0;
// Starts at 2, the number of default handles, until a block is built.
int CurveComponent::num = 2;
// Fractions of the editor's width and height; a handle sets it back to (0, 0) when let go, and
// paintPointLabels reads its x to pick which labels to draw.
juce::Point<float> CurveComponent::currentDsPoint;

namespace
{
const juce::Colour fromColour (47, 125, 173);
const juce::Colour toColour (255, 125, 173);

// A marker position handed in from outside (a file, the device) may be
// anything; only one that lies on the editor is drawn.
bool isOnPage (float x, int width)
{
    // Example: on a 698-pixel editor, 688 is drawn, while 700, -1 and NaN are not.
    return std::isfinite (x) && x >= 0.0f && x <= (float)width;
}

int markerToInt (float x)
{
    // Clamping to plus or minus a billion before the cast keeps the value within int's range; NaN
    // and infinity give 0. Example: 1.0e12 gives 1000000000, 13.7 gives 13.
    return std::isfinite (x) ? (int)juce::jlimit (-1.0e9f, 1.0e9f, x) : 0;
}
} // namespace

CurveComponent::CurveComponent()
{
    applyButton = std::make_unique<juce::TextButton> ("APPLY CURVE DESIGN");
    resetButton = std::make_unique<juce::TextButton> ("RESET TO FLAT");

    for (auto* b : {applyButton.get(), resetButton.get()})
    {
        b->setColour (juce::TextButton::buttonColourId, juce::Colours::black);
        b->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        b->addListener (this);
        b->setLookAndFeel (&buttonLook);
        addAndMakeVisible (b);
    }

    applyButton->setEnabled (true);

    // The statics are shared, so a new editor puts the markers back at their starts instead of
    // keeping another editor's positions.
    currentPos = fromMarkerStart;
    currentPosH = toMarkerStart;
    markerDragging = false;

    // Placed by the first resized().
    points.add (addPoint());
    points.add (addPoint());

    // The component has no size yet, so w and h are 0 here.
    w = getWidth();
    h = getHeight();
    num = points.size();
    currentDsPoint = {};
}

CurveComponent::~CurveComponent()
{
    curveLines.clear();

    {
        // Handles are deleted under the same lock that pointCentres and the handles' own removal
        // take.
        const juce::ScopedLock lock (points.getLock());
        points.clear (true);
    }

    // The buttons stop using their look before it goes.
    applyButton.reset();
    resetButton.reset();
}

int CurveComponent::getCurrentPos()
{
    return markerToInt (currentPos);
}

int CurveComponent::getCurrentPosH()
{
    return markerToInt (currentPosH);
}

void CurveComponent::setCurrentPos (float x)
{
    currentPos = x;
}

void CurveComponent::setCurrentPosH (float x)
{
    currentPosH = x;
}

void CurveComponent::setCurrentDsPoint (juce::Point<float> p)
{
    currentDsPoint = p;
}

//==============================================================================
CornerDragger* CurveComponent::addPoint()
{
    // Only makes the visible child at 0, 0 with its 12 by 12 size; the caller appends it to
    // points.
    auto* d = new CornerDragger();
    addAndMakeVisible (d);
    return d;
}

CornerDragger* CurveComponent::addHandle (juce::Rectangle<int> bounds)
{
    // Bounds are set before the append, so if this move reaches childBoundsChanged, indexOf finds
    // no index and nothing is removed.
    auto* d = addPoint();
    d->setBounds (bounds);
    points.add (d);
    return d;
}

juce::Array<juce::Point<int>> CurveComponent::pointCentres (bool sorted)
{
    const juce::ScopedLock lock (points.getLock());

    // A throwaway handle serves only as the comparator (its compareElements orders by centre x);
    // true keeps equal-x handles in their present order, and the list stays sorted afterwards.
    if (sorted)
    {
        CornerDragger byCentreX;
        points.sort (byCentreX, true);
    }

    juce::Array<juce::Point<int>> centres;

    for (auto* d : points)
        centres.add (d->getCentrePoint());

    return centres;
}

void CurveComponent::placeDefaultPoints()
{
    // Centres land at x 300 and 500; points[] gives nullptr for a missing index, so a list with
    // fewer than two handles skips the absent ones.
    const auto top = frame().restHandleTop();
    const juce::ScopedLock lock (points.getLock());

    if (auto* first = points[0])
        first->setBounds (294, top, 12, 12);

    if (auto* second = points[1])
        second->setBounds (494, top, 12, 12);
}

//==============================================================================
CurvePointBlock CurveComponent::makeDestPoint1 (int flag)
{
    const auto centres = pointCentres (true);
    num = CurvePointBlock::sentCount (centres.size());

    // D,P form: centres stay in editor pixels, with the ends' heights and both marker positions;
    // the block's values are also kept in payload.
    auto b = CurvePointBlock::inPixels (centres, startPoint.y, endPoint.y, currentPos, currentPosH, flag);
    payload = b.block;
    return b;
}

CurvePointBlock CurveComponent::makeDestPoint (int flag)
{
    const auto centres = pointCentres (true);
    num = CurvePointBlock::sentCount (centres.size());
    // Stores the size, as paint does, before the conversion to hertz.
    w = getWidth();
    h = getHeight();

    const auto f = frame();
    // The current frame is passed twice here; resetToFlat passes the size paint last stored as the
    // second.
    auto b = CurvePointBlock::inHertz (centres, startPoint.y, endPoint.y, currentPos, currentPosH, flag, f, f);
    payload = b.block;
    return b;
}

void CurveComponent::sendDestPoint1 (int flag)
{
    const auto b = makeDestPoint1 (flag);
    // Expands the block's array into the trailing arguments after n, from, to and flag.
    std::apply ([&] (auto... v) { sendCommand.sendDPCommand (b.n, b.from, b.to, b.flag, v...); }, b.block);
}

void CurveComponent::sendDestPoint (int flag)
{
    const auto b = makeDestPoint (flag);
    std::apply ([&] (auto... v) { sendCommand.sendATCommand (b.n, b.from, b.to, b.flag, v...); }, b.block);
}

//==============================================================================
void CurveComponent::mouseDown (const juce::MouseEvent& e)
{
    const auto x = e.x;

    // A press within 5 pixels of a marker grabs it. Example: markers at 100 and 104 and a press at
    // 102 grab both, and a drag then leaves the to marker 5 pixels past the from marker.
    if (std::abs ((float)x - currentPos) < 5.0f)
    {
        setMouseCursor (juce::MouseCursor::CrosshairCursor);
        fromGrabbed = true;
    }

    if (std::abs ((float)x - currentPosH) < 5.0f)
    {
        setMouseCursor (juce::MouseCursor::CrosshairCursor);
        toGrabbed = true;
    }

    // The ends grab within 10 pixels, independent of the markers, so one press can grab both a
    // marker and an end.
    if (e.getPosition().getDistanceFrom (startPoint) < 10.0)
        startGrabbed = true;

    if (e.getPosition().getDistanceFrom (endPoint) < 10.0)
        endGrabbed = true;
}

int CurveComponent::clampEndY (int y, int height)
{
    // Keeps an end 5 pixels inside the top and bottom. Example: height 300, y -20 gives 5 and y
    // 400 gives 295.
    if (y < 5)
        return 5;

    return y > height - 5 ? height - 5 : y;
}

void CurveComponent::mouseDrag (const juce::MouseEvent& e)
{
    // A marker is held from x 5 up to the smaller of the right grid line and the frame's marker
    // limit.
    const auto limit = (float)frame().markerLimit();
    const auto right = (float)(getWidth() - 10);

    const auto keepInRange = [&] (float& x)
    {
        if (x <= 5.0f)
            x = 5.0f;

        if (x > right)
            x = right;

        if (x > limit)
            x = limit;
    };

    if (fromGrabbed)
    {
        repaint();
        currentPos = (float)e.x;
        markerDragging = true;
        keepInRange (currentPos);

        // The from marker stays 5 pixels left of the to marker. Example: to at 300, from dragged
        // to 320 ends at 295.
        if (currentPos >= currentPosH)
            currentPos = currentPosH - 5.0f;
    }

    if (toGrabbed)
    {
        repaint();
        currentPosH = (float)e.x;
        markerDragging = true;
        keepInRange (currentPosH);

        // Likewise the to marker stays 5 pixels right of the from marker.
        if (currentPosH <= currentPos)
            currentPosH = currentPos + 5.0f;
    }

    if (startGrabbed)
    {
        // Ends move only vertically: x stays on the left grid line or 10 pixels inside the right
        // edge.
        startPoint = {5, clampEndY (e.y, getHeight())};
        repaint();
    }

    if (endGrabbed)
    {
        endPoint = {getWidth() - 10, clampEndY (e.y, getHeight())};
        repaint();
    }
}

void CurveComponent::mouseUp (const juce::MouseEvent& e)
{
    markerDragging = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    fromGrabbed = false;
    toGrabbed = false;

    // The ends take the release position once more, clamped as in a drag.
    if (startGrabbed)
        startPoint = {5, clampEndY (e.y, getHeight())};

    if (endGrabbed)
        endPoint = {getWidth() - 10, clampEndY (e.y, getHeight())};

    startGrabbed = false;
    endGrabbed = false;
}

void CurveComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    // curveLines is filled by paintCurve, so before the first paint a double-click adds nothing.
    if (curveLines.isEmpty())
        return;

    auto best = std::numeric_limits<float>::max();
    juce::Point<float> nearest;

    for (auto* line : curveLines)
    {
        juce::Point<float> onLine;
        const auto distance = line->getDistanceFromPoint (e.position, onLine);

        if (distance < best)
        {
            best = distance;
            nearest = onLine;
        }
    }

    // Adds a handle only within 5 pixels of the curve, right of x 15 (clear of the left-edge
    // deletion at centre x 14 or less) and below the point limit. Example: nearest (200.4, 120.7)
    // gives bounds at 194, 114, so the centre is 200, 120.
    if (best < 5.0f && e.x > 15 && points.size() < maxPoints)
    {
        addHandle ({(int)(nearest.x - 6.0f), (int)(nearest.y - 6.0f), 12, 12});
    }
}

//==============================================================================
void CurveComponent::paint (juce::Graphics& g)
{
    const auto f = frame();
    const auto width = getWidth();
    const auto height = getHeight();

    g.fillAll (PanelFace::pageColour);

    // isMouseOverOrDragging (false) ignores children, so the ends brighten only over the editor
    // itself, not over a handle.
    const auto endAlpha = isMouseOverOrDragging (false) ? 0.9f : 0.5f;

    for (auto end : {startPoint, endPoint})
    {
        const auto area = juce::Rectangle<float> ((float)end.x - 5.0f, (float)end.y - 5.0f, 10.0f, 10.0f);
        g.setColour (juce::Colours::green.withAlpha (endAlpha));
        g.fillEllipse (area);
        g.setColour (juce::Colours::green);
        g.drawEllipse (area, 0.1f);
    }

    g.setColour (juce::Colours::grey);
    g.drawVerticalLine (5, 0.0f, (float)height);

    g.setColour (juce::Colours::grey.withAlpha (0.3f));

    // Seventeen lines, i from 0 to 16 inclusive, at the frame's heights.
    for (int i = 0; i <= 16; ++i)
        g.drawHorizontalLine (f.gridLineY (i), 5.0f, (float)(width - 10));

    for (auto hz : {100.0, 20.0, 50.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0})
    {
        const auto x = (float)f.gridX (hz);
        g.drawLine (x, 0.0f, x, (float)height);
    }

    g.setColour (juce::Colours::grey);
    g.drawVerticalLine (width - 10, 0.0f, (float)height);

    paintMarkers (g, f);
    paintPointLabels (g, f);

    if (markerDragging)
    {
        if (isOnPage (currentPos, width))
        {
            g.setColour (fromColour);
            g.drawVerticalLine ((int)currentPos, 0.0f, (float)(height - 20));
        }

        if (isOnPage (currentPosH, width))
        {
            g.setColour (toColour);
            g.drawVerticalLine ((int)currentPosH, 0.0f, (float)(height - 20));
        }
    }

    // Drawn last, over grid and markers; this call also rebuilds the segments mouseDoubleClick
    // searches.
    paintCurve (g);
}

void CurveComponent::paintMarkers (juce::Graphics& g, const CurveFrame& f)
{
    const auto width = getWidth();
    const auto height = (float)getHeight();

    // The from marker has its triangle at the bottom pointing up and its label to the right; the
    // to marker mirrors this at the top with its label to the left.
    if (isOnPage (currentPos, width))
    {
        const auto x = currentPos;
        g.setColour (fromColour);
        g.drawVerticalLine ((int)x, 0.0f, height);

        juce::Path triangle;
        triangle.addTriangle (x - 6.0f, height, x + 6.0f, height, x, height - 10.0f);
        g.fillPath (triangle);

        const juce::Rectangle<float> box (x + 10.0f, height - 25.0f, 100.0f, 20.0f);
        g.setColour (juce::Colours::grey);
        g.fillRect (box);
        g.setColour (juce::Colours::white);
        // Squeezed rather than cut: the frequency must never lose a digit.
        g.drawFittedText ("Apply From " + CurveFrame::markerText (f.markerFrequency (x)) + "Hz", box.toNearestInt(),
                          juce::Justification::centred, 1);
    }

    if (isOnPage (currentPosH, width))
    {
        const auto x = currentPosH;
        g.setColour (toColour);
        g.drawVerticalLine ((int)x, 0.0f, height);

        juce::Path triangle;
        triangle.addTriangle (x - 6.0f, 0.0f, x + 6.0f, 0.0f, x, 10.0f);
        g.fillPath (triangle);

        const juce::Rectangle<float> box (x - 110.0f, 5.0f, 100.0f, 20.0f);
        g.setColour (juce::Colours::grey);
        g.fillRect (box);
        g.setColour (juce::Colours::white);
        // Squeezed rather than cut: the frequency must never lose a digit.
        g.drawFittedText ("Apply To " + CurveFrame::markerText (f.markerFrequency (x)) + "Hz", box.toNearestInt(),
                          juce::Justification::centred, 1);
    }
}

void CurveComponent::paintPointLabels (juce::Graphics& g, const CurveFrame& f)
{
    g.setColour (juce::Colours::green);

    const juce::ScopedLock lock (points.getLock());

    // Stores the size resetToFlat converts with, only while at least one point exists.
    if (! points.isEmpty())
    {
        w = getWidth();
        h = getHeight();
    }

    // Labels every point within 10 pixels of the dragged one, itself included.
    const auto dsx = (float)getWidth() * currentDsPoint.x;

    // Example: width 698 and a dragged x fraction of 0.5 give dsx 349, so centres from 339 to 359
    // are labelled; with no drag dsx is 0 and only centres up to x 10 qualify.
    for (auto* d : points)
    {
        const auto c = d->getCentrePoint();

        if ((float)c.x >= dsx - 10.0f && (float)c.x <= dsx + 10.0f)
            g.drawText (f.pointLabel (c.x, c.y), c.x - 50, c.y - 20, 100, 20, juce::Justification::centred, true);
    }
}

void CurveComponent::paintCurve (juce::Graphics& g)
{
    // The first entry for an x wins: two points on one x leave the later
    // one drawn as a handle only.
    std::map<float, float> curve;
    // Keyed by x, so the curve runs left to right whatever the list order; the start end goes in
    // first and keeps its x against any handle there.
    curve.emplace ((float)startPoint.x, (float)startPoint.y);

    for (const auto& c : pointCentres (false))
        curve.emplace ((float)c.x, (float)c.y);

    curve.emplace ((float)endPoint.x, (float)endPoint.y);

    juce::Path path;
    path.startNewSubPath (startPoint.toFloat());

    // Each span's controls sit 60 percent of the span in from each end at that end's height, so
    // the curve is flat at every point. Example: (100, 50) to (200, 80) uses controls (160, 50)
    // and (140, 80).
    for (auto a = curve.begin(), b = std::next (a); b != curve.end(); ++a, ++b)
    {
        const auto dx = b->first - a->first;
        path.cubicTo (a->first + 0.6f * dx, a->second, b->first - 0.6f * dx, b->second, b->first, b->second);
    }

    g.setColour (juce::Colours::green);
    g.strokePath (path, juce::PathStrokeType (3.0f));

    curveLines.clear();

    // Segments are rebuilt on every paint, flattened with the measurement tolerance.
    for (juce::PathFlatteningIterator it (path, juce::AffineTransform(), juce::Path::defaultToleranceForMeasurement);
         it.next();)
        curveLines.add (new juce::Line<float> (it.x1, it.y1, it.x2, it.y2));
}

//==============================================================================
void CurveComponent::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    applyButton->setBounds (width - 120, height - 30, 120, 25);
    resetButton->setBounds (width - 250, height - 30, 120, 25);

    // Each resize also puts the ends and the first two list handles back at their home positions
    // on the rest line.
    const auto y0 = frame().restY();
    startPoint = {5, y0};
    endPoint = {width - 10, y0};

    placeDefaultPoints();
}

void CurveComponent::childBoundsChanged (juce::Component* child)
{
    // A point dragged onto the left edge is deleted.
    if (auto* d = dynamic_cast<CornerDragger*> (child); d != nullptr && d->getCentrePoint().x <= 14)
    {
        // Runs from inside the handle's own drag, whose mouseDrag uses nothing of the handle after
        // the move.
        const juce::ScopedLock lock (points.getLock());
        const auto index = points.indexOf (d);

        if (index >= 0)
            points.remove (index, true);
    }

    repaint();
}

//==============================================================================
void CurveComponent::buttonClicked (juce::Button* button)
{
    if (button == applyButton.get())
    {
        // D,P is sent before A,T, both with flag 1, and processing starts after.
        applyButton->setColour (juce::TextButton::buttonColourId, juce::Colours::grey);
        sendDestPoint1 (1);
        sendDestPoint (1);
        startProcessingPhase();
    }
    else if (button == resetButton.get())
    {
        resetToFlat();
    }
}

void CurveComponent::resetToFlat()
{
    {
        const juce::ScopedLock lock (points.getLock());
        points.clear (true);
    }

    repaint();

    // Every added point is gone; the two new handles are placed directly, with no resize needed.
    points.add (addPoint());
    points.add (addPoint());
    placeDefaultPoints();

    const auto y0 = frame().restY();
    startPoint = {5, y0};
    endPoint = {getWidth() - 10, y0};

    sendDestPoint1 (1);

    // The points' values come from the size that paint last stored.
    const auto flat = CurvePointBlock::flatInHertz (pointCentres (true), startPoint.y, endPoint.y, currentPos,
                                                    currentPosH, frame(), CurveFrame (w, h));
    // A,T goes out with flag 1 from the block flatInHertz built, not from makeDestPoint.
    std::apply ([&] (auto... v) { sendCommand.sendATCommand (flat.n, flat.from, flat.to, 1, v...); }, flat.block);

    startProcessingPhase();
}

void CurveComponent::startProcessingPhase()
{
    // Nothing happens when this editor is not inside the main component.
    if (auto* main = MainContentComponent::of (this))
        main->bottomMeasureComponent.ProcessButtonClicked();
}
