#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The system-information panel: the device's front-panel picture, maker and
// model, and the firmware and control-module versions the device reports.
class BottomSaveComponent : public juce::Component
{
public:
    BottomSaveComponent();
    ~BottomSaveComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Splits the device's version string and shows both parts.
    void setVersion (juce::String version);

    // The two parts of a version string: characters 4, ".", 5 and 6 for the
    // firmware, 0 to 3 for the control module; missing characters are simply
    // absent.
    static juce::String firmwareText (const juce::String& version);
    static juce::String controlModuleText (const juce::String& version);

private:
    juce::ImageButton frontPanelButton;
    juce::Label firmwareLabel;
    juce::Label controlModuleLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomSaveComponent)
};
