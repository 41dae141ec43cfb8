#include "panels/BottomSystemComponent.h"
#include "panels/PanelFace.h"

BottomSystemComponent::BottomSystemComponent() = default;
BottomSystemComponent::~BottomSystemComponent() = default;

void BottomSystemComponent::paint (juce::Graphics& g)
{
    PanelFace::paint (g, getLocalBounds());
}
