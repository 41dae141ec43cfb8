#pragma once

#include "curve/CornerDragger.h"
#include "model/CurveFrame.h"
#include "model/CurveLimits.h"
#include "model/CurvePointBlock.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The target-curve editor: a logarithmic grid from 20 Hz to 24 kHz, two
// fixed-x ends, draggable control points (up to 64) with a smooth curve
// through them, and the "Apply From" / "Apply To" range markers. Its two
// buttons send the design to the device as D,P and A,T.
class CurveComponent : public juce::Component, public juce::Button::Listener
{
public:
    CurveComponent();
    ~CurveComponent() override;

    static int getCurrentPos();
    static int getCurrentPosH();
    static void setCurrentPos (float x);
    static void setCurrentPosH (float x);
    static void setCurrentDsPoint (juce::Point<float> p);

    void sendDestPoint1 (int flag);
    void sendDestPoint (int flag);

    // The arguments that sendDestPoint1 and sendDestPoint send, built from
    // the current points (sorting the list and storing `num` as a send does).
    CurvePointBlock makeDestPoint1 (int flag);
    CurvePointBlock makeDestPoint (int flag);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

    void buttonClicked (juce::Button* button) override;

    // Creates a point handle the one way every creator does: a visible child
    // first, then its bounds (so the move reports no drag), then appended to
    // the list under the list's lock. Returns the new handle.
    CornerDragger* addHandle (juce::Rectangle<int> bounds);

    static constexpr int maxPoints = CurveLimits::maxHandles;

    std::unique_ptr<juce::TextButton> applyButton;
    std::unique_ptr<juce::TextButton> resetButton;
    juce::OwnedArray<CornerDragger, juce::CriticalSection> points;
    juce::Point<int> startPoint;
    juce::Point<int> endPoint;
    std::array<float, CurvePointBlock::blockSize> payload{};
    bool markerDragging = false;
    bool startGrabbed = false, endGrabbed = false, fromGrabbed = false, toGrabbed = false;
    juce::OwnedArray<juce::Line<float>> curveLines;
    juce::LookAndFeel_V1 buttonLook;

    static float currentPos;
    static float currentPosH;
    static int w, h;
    static int num;
    static juce::Point<float> currentDsPoint;

private:
    CurveFrame frame() const { return {getWidth(), getHeight()}; }

    // The control points' centres in list order; with `sorted`, the list
    // is first sorted by centre x (stable) and keeps that order.
    juce::Array<juce::Point<int>> pointCentres (bool sorted);

    // Puts the first two points at their home positions on the rest line.
    void placeDefaultPoints();
    CornerDragger* addPoint();
    void resetToFlat();
    void startProcessingPhase();

    void paintMarkers (juce::Graphics& g, const CurveFrame& f);
    void paintPointLabels (juce::Graphics& g, const CurveFrame& f);
    void paintCurve (juce::Graphics& g);

    static int clampEndY (int y, int height);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveComponent)
};
