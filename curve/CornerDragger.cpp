#include "curve/CornerDragger.h"

#include "curve/CurveComponent.h"

CornerDragger::CornerDragger()
{
    setSize (12, 12);
    setRepaintsOnMouseActivity (true);
}

CornerDragger::~CornerDragger() = default;

juce::Point<int> CornerDragger::getCentrePoint() const
{
    return {getX() + getWidth() / 2, getY() + getHeight() / 2};
}

int CornerDragger::compareElements (CornerDragger* a, CornerDragger* b)
{
    const auto ax = (float)a->getCentrePoint().x;
    const auto bx = (float)b->getCentrePoint().x;
    return ax < bx ? -1 : (ax > bx ? 1 : 0);
}

void CornerDragger::mouseDown (const juce::MouseEvent& e)
{
    dragger.startDraggingComponent (this, e);
}

void CornerDragger::mouseDrag (const juce::MouseEvent& e)
{
    // The editor may delete this handle from inside the move (a drag onto
    // the left edge), so nothing of it is touched afterwards.
    dragger.dragComponent (this, e, &constrainer);
}

void CornerDragger::mouseUp (const juce::MouseEvent&)
{
    relativeCentre = {};
    CurveComponent::setCurrentDsPoint (relativeCentre);

    if (auto* parent = getParentComponent())
        parent->repaint();
}

void CornerDragger::mouseDoubleClick (const juce::MouseEvent&)
{
    auto* editor = dynamic_cast<CurveComponent*> (getParentComponent());

    if (editor == nullptr)
        return;

    editor->repaint();

    const juce::ScopedLock lock (editor->points.getLock());
    const auto index = editor->points.indexOf (this);

    // Deletes this handle: nothing of it may be used after this line.
    if (index >= 0)
        editor->points.remove (index, true);
}

void CornerDragger::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (1.0f);

    g.setColour (juce::Colours::green.withAlpha (isMouseOverOrDragging (false) ? 0.9f : 0.5f));
    g.fillEllipse (area);
    g.setColour (juce::Colours::green);
    g.drawEllipse (area, 1.0f);
}

void CornerDragger::resized()
{
    // The whole handle stays inside the editor while dragged.
    constrainer.setMinimumOnscreenAmounts (getHeight(), getWidth(), getHeight(), getWidth());
}

void CornerDragger::moved()
{
    auto* parent = getParentComponent();

    // Only the handle's own drag reports a live position; a move made by
    // code reports "no point dragged".
    if (parent != nullptr && isMouseButtonDown() && parent->getWidth() > 0 && parent->getHeight() > 0)
    {
        const auto centre = getCentrePoint();
        relativeCentre = {(float)centre.x / (float)parent->getWidth(), (float)centre.y / (float)parent->getHeight()};
    }

    CurveComponent::setCurrentDsPoint (relativeCentre);
    repaint();
}
