#include "panels/RightComponent.h"
#include "panels/PanelFace.h"

RightComponent::RightComponent() = default;
RightComponent::~RightComponent() = default;

void RightComponent::paint (juce::Graphics& g)
{
    PanelFace::paint (g, getLocalBounds());
}
