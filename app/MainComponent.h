#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/PanelReplies.h"
#include "link/Receiver.h"
#include "model/DeafReasons.h"
#include "panels/BottomMeasureComponent.h"
#include "panels/BottomPanelComponent.h"
#include "panels/BottomSaveComponent.h"
#include "panels/BottomSystemComponent.h"
#include "panels/CenterComponent.h"
#include "panels/LeftComponent.h"
#include "panels/RightComponent.h"
#include "panels/TopComponent.h"

// The main view: owns every panel by value, lays them out, and is the
// parent through which panels and pages reach each other.
class MainContentComponent : public juce::Component
{
public:
    // The receiver listens on replyPort; 0 takes any free port, for a view
    // that needs no unit.
    explicit MainContentComponent (int replyPort = Receiver::replyPort);
    ~MainContentComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    CenterComponent centerComponent;
    // The unit's replies, and what they do to the panels.
    PanelReplies panelReplies;
    Receiver receiver;
    TopComponent topComponent;
    LeftComponent leftComponent;
    RightComponent rightComponent;
    BottomSystemComponent bottomSystemComponent;
    BottomPanelComponent bottomPanelComponent;
    BottomMeasureComponent bottomMeasureComponent;
    BottomSaveComponent bottomSaveComponent;

    // The main view that holds a panel (its parent) or a page inside the
    // centre host (the host's parent); nullptr while not yet placed.
    static MainContentComponent* of (juce::Component* c);

    // The one place that switches the panels' and the view's mouse input:
    // a part hears again only when the last reason that covers it has ended.
    void setDeaf (DeafReasons::Reason reason, bool deaf);

private:
    juce::Component* componentFor (DeafReasons::Area area);

    DeafReasons deafReasons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
