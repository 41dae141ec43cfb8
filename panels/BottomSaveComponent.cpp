#include "panels/BottomSaveComponent.h"
#include "panels/PanelFace.h"

BottomSaveComponent::BottomSaveComponent() = default;
BottomSaveComponent::~BottomSaveComponent() = default;

void BottomSaveComponent::paint (juce::Graphics& g)
{
    PanelFace::paint (g, getLocalBounds());
}
