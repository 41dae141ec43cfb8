#include "panels/CenterComponent.h"
#include "panels/PanelFace.h"

CenterComponent::CenterComponent()
{
    addAndMakeVisible (curveDesignPage);
    addAndMakeVisible (responsePage);
}

CenterComponent::~CenterComponent() = default;

void CenterComponent::paint (juce::Graphics& g)
{
    PanelFace::paint (g, getLocalBounds());
}

void CenterComponent::resized()
{
    curveDesignPage.setBounds (0, 31, getWidth(), getHeight() - 31);
    responsePage.setBounds (0, 31, getWidth(), getHeight() - 31);
}
