#include "panels/BottomMeasureComponent.h"
#include "panels/PanelFace.h"

BottomMeasureComponent::BottomMeasureComponent() = default;
BottomMeasureComponent::~BottomMeasureComponent() = default;

void BottomMeasureComponent::paint (juce::Graphics& g)
{
    PanelFace::paint (g, getLocalBounds());
}

bool BottomMeasureComponent::isPhaseRunning() const
{
    return false;
}
