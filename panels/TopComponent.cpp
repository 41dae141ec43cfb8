#include "panels/TopComponent.h"
#include "panels/PanelFace.h"

TopComponent::TopComponent() = default;
TopComponent::~TopComponent() = default;

void TopComponent::paint (juce::Graphics& g)
{
    PanelFace::paint (g, getLocalBounds());
}
