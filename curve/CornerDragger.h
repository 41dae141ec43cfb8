#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One control point of the target curve: a 12 by 12 round handle inside the
// curve editor, owned by the editor's point list. The point is the handle's
// centre (left + 6, top + 6) in the editor's pixels; the handle keeps no
// other data.
class CornerDragger : public juce::Component
{
public:
    CornerDragger();
    ~CornerDragger() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;

    // Orders handles by centre x, for the editor's stable sort.
    static int compareElements (CornerDragger* a, CornerDragger* b);

    // The point this handle stands for.
    juce::Point<int> getCentrePoint() const;

    juce::Point<float> relativeCentre;

private:
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentDragger dragger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CornerDragger)
};
