#include "panels/LeftComponent.h"
#include "panels/PanelFace.h"

LeftComponent::LeftComponent() = default;
LeftComponent::~LeftComponent() = default;

void LeftComponent::paint (juce::Graphics& g)
{
    PanelFace::paint (g, getLocalBounds());
}
