#pragma once

#include <juce_osc/juce_osc.h>

class LeftComponent;
class BottomPanelComponent;
class RightComponent;
class CenterComponent;
class BottomSystemComponent;
class BottomSaveComponent;
class TopComponent;

// Listens on UDP 9002 for the device's replies and data blocks.
class Receiver
{
public:
    Receiver();
    ~Receiver();

    LeftComponent* leftComponent = nullptr;
    BottomPanelComponent* bottomPanelComponent = nullptr;
    RightComponent* rightComponent = nullptr;
    CenterComponent* centerComponent = nullptr;
    BottomSystemComponent* bottomSystemComponent = nullptr;
    BottomSaveComponent* bottomSaveComponent = nullptr;
    TopComponent* topComponent = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE (Receiver)
};
