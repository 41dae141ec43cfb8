/*
 * Builds the main view. The reply handler is given this view, and the receiver is given the global
 * command sender, the reply handler and the reply port. All eight panels are added and laid out on
 * a grid of twelfths of the height and ninths, sixths and eighths of the width. Mouse input for
 * each area is switched through DeafReasons, which holds the reasons that cover each area. Alert
 * boxes still on screen are deleted with the view.
 */
#include "app/MainComponent.h"

#include "app/Globals.h"

// panelReplies is built before receiver, which takes a reference to it; this depends on the order
// the two are declared in the header.
MainContentComponent::MainContentComponent (int replyPort)
    : panelReplies (this), receiver (sendCommand, panelReplies, replyPort)
{
    addAndMakeVisible (topComponent);
    addAndMakeVisible (leftComponent);
    addAndMakeVisible (rightComponent);
    addAndMakeVisible (centerComponent);
    addAndMakeVisible (bottomSystemComponent);
    addAndMakeVisible (bottomPanelComponent);
    addAndMakeVisible (bottomMeasureComponent);
    addAndMakeVisible (bottomSaveComponent);

    setSize (1024, 720);
}

MainContentComponent::~MainContentComponent()
{
    // An alert box with no parent (a reply port already taken, a link gone
    // down) would outlive the window, and the framework cannot take a
    // window down once its own shutdown has begun: it goes with the view.
    for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            delete alert;
}

MainContentComponent* MainContentComponent::of (juce::Component* c)
{
    return c == nullptr ? nullptr : c->findParentComponentOfClass<MainContentComponent>();
}

void MainContentComponent::setDeaf (DeafReasons::Reason reason, bool deaf)
{
    // The old set is copied so that below only the areas whose deaf state actually changes are
    // touched.
    const auto before = deafReasons;
    deafReasons.set (reason, deaf);

    for (auto area : DeafReasons::areas)
    {
        const auto nowDeaf = deafReasons.isDeaf (area);

        // Parts a reason does not cover keep what they have.
        if (nowDeaf == before.isDeaf (area))
            continue;

        if (auto* c = componentFor (area))
            c->setInterceptsMouseClicks (! nowDeaf, ! nowDeaf);
    }
}

juce::Component* MainContentComponent::componentFor (DeafReasons::Area area)
{
    switch (area)
    {
    case DeafReasons::Area::window:
        // The window that holds this view, or nullptr until the view is placed; setDeaf skips a
        // null component.
        return getParentComponent();
    case DeafReasons::Area::view:
        return this;
    case DeafReasons::Area::outputPanel:
        return &rightComponent;
    case DeafReasons::Area::measurePanel:
        return &bottomMeasureComponent;
    case DeafReasons::Area::topBar:
        return &topComponent;
    }

    return nullptr;
}

void MainContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void MainContentComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Clamps each width and height at zero, so a window smaller than the margins gives empty
    // panels rather than negative sizes. At the 1024 by 720 start size the top bar is 1022 by 58
    // (720 / 12 = 60, less 2), and the lower row starts at y 421 (7 * 720 / 12 = 420, plus 1).
    const auto size = [] (int v) { return juce::jmax (0, v); };

    topComponent.setBounds (1, 1, size (w - 2), size (h / 12 - 2));
    leftComponent.setBounds (1, h / 12 + 1, size (w / 6 - 2), size (h / 2 - 2));
    centerComponent.setBounds (w / 6 + 1, h / 12 + 1, size (17 * w / 24 - 2), size (h / 2 - 2));
    rightComponent.setBounds (7 * w / 8, h / 12 + 1, size (w / 8), size (h / 2 - 2));
    bottomSystemComponent.setBounds (5 * w / 9 + 1, 7 * h / 12 + 1, size (2 * w / 9 - 2), size (5 * h / 12 - 2));
    bottomPanelComponent.setBounds (2 * w / 9 + 1, 7 * h / 12 + 1, size (w / 3 - 2), size (5 * h / 12 - 2));
    bottomMeasureComponent.setBounds (1, 7 * h / 12 + 1, size (2 * w / 9 - 2), size (5 * h / 12 - 2));
    bottomSaveComponent.setBounds (7 * w / 9, 7 * h / 12 + 1, size (2 * w / 9), size (5 * h / 12 - 2));
}
