#include "panels/BottomPanelComponent.h"
#include "panels/PanelFace.h"

BottomPanelComponent::BottomPanelComponent() = default;
BottomPanelComponent::~BottomPanelComponent() = default;

void BottomPanelComponent::paint (juce::Graphics& g)
{
    PanelFace::paint (g, getLocalBounds());
}
