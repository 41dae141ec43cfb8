#include "curve/CurveDesignComponent.h"

CurveDesignComponent::CurveDesignComponent()
{
    addAndMakeVisible (curveEditor);
}

CurveDesignComponent::~CurveDesignComponent() = default;

void CurveDesignComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (23, 43, 63));
}

void CurveDesignComponent::resized()
{
    curveEditor.setBounds (25, 0, getWidth() - 25, getHeight() - 30);
}
