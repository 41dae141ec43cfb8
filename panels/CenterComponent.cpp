/*
 * Hosts the two centre pages at the same bounds below a tab strip and switches between them by
 * bringing one to the front. makeTab adds, colours and listens to each tab. buttonClicked paints
 * the chosen tab orange and the other white. The response page starts in front with its tab
 * orange.
 */
#include "panels/CenterComponent.h"
#include "lookandfeel/PanelFace.h"

namespace
{
void setTabTextColour (ButtonEx& tab, juce::Colour colour)
{
    tab.textColour = colour;
    tab.repaint();
}
} // namespace

CenterComponent::CenterComponent()
    : curveDesignTab (makeTab ("Curve Design")), responseTab (makeTab ("Frequency Response & CrossOver"))
{
    addAndMakeVisible (curveDesignPage);
    addAndMakeVisible (responsePage);

    setTabTextColour (*responseTab, juce::Colours::orange);
    // toFront(true) also gives the page keyboard focus.
    responsePage.toFront (true);
}

CenterComponent::~CenterComponent() = default;

std::unique_ptr<ButtonEx> CenterComponent::makeTab (const juce::String& text)
{
    auto tab = std::make_unique<ButtonEx> (text);
    addAndMakeVisible (*tab);
    setTabTextColour (*tab, juce::Colours::white);
    tab->backgroundColour = PanelFace::faceColour;
    tab->repaint();
    tab->addListener (this);
    return tab;
}

void CenterComponent::paint (juce::Graphics& g)
{
    PanelFace::paint (g, getLocalBounds());
    g.drawHorizontalLine (30, 0.0f, (float)getWidth());
    g.drawVerticalLine (140, 0.0f, 30.0f);
}

void CenterComponent::resized()
{
    curveDesignTab->setBounds (20, 5, 100, 20);
    responseTab->setBounds (160, 5, 210, 20);

    // jmax keeps the height from going negative when the component is under 31 pixels tall. The 31
    // leaves the tab strip and the line drawn at y 30 uncovered.
    const auto pageHeight = juce::jmax (0, getHeight() - 31);
    curveDesignPage.setBounds (0, 31, getWidth(), pageHeight);
    responsePage.setBounds (0, 31, getWidth(), pageHeight);
}

void CenterComponent::buttonClicked (juce::Button* button)
{
    // A click on the tab already in front repeats the same colours and toFront, with no other
    // effect.
    if (button == curveDesignTab.get())
    {
        setTabTextColour (*curveDesignTab, juce::Colours::orange);
        setTabTextColour (*responseTab, juce::Colours::white);
        curveDesignPage.toFront (true);
    }
    else if (button == responseTab.get())
    {
        setTabTextColour (*curveDesignTab, juce::Colours::white);
        setTabTextColour (*responseTab, juce::Colours::orange);
        responsePage.toFront (true);
    }
}
