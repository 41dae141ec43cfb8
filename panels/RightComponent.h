#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/CustomLF_V1.h"
#include "lookandfeel/CustomizeLookAndFeel.h"
#include "lookandfeel/LookAndFeel102.h"
#include "lookandfeel/SquareLookAndFeel.h"

#include <memory>

// The output panel: input choice, bypass, master mute, two output meters and
// the MASTER fader. Every user action sends its command at once; device
// replies and parameter loading drive the same controls through the setters.
class RightComponent : public juce::Component,
                       public juce::Button::Listener,
                       public juce::Slider::Listener,
                       public juce::ComboBox::Listener
{
public:
    RightComponent();
    ~RightComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* b) override;
    void comboBoxChanged (juce::ComboBox* c) override;
    void sliderValueChanged (juce::Slider* s) override;

    float getMasterSliderValue();
    bool getMuteStatus();
    int getAnalogComboValue();
    bool getByPassStatus();

    // Display only: the meters' levels and held peaks.
    void setLevelSliderValue (float level1, float level2, float peak1, float peak2);

    // Display only: the device's own report.
    void setMuteStatus (bool muted);
    void setByPassStatus_1 (bool processing);

    // Restoring: show the state and send it, changed or not.
    void setMuteStatus1 (bool muted);
    void setByPassStatus (bool bypassed);

    // Asynchronous: the widget's listener re-sends later, only on a change.
    void setAnalogComboValue (int input);
    void setMasterSliderValue (float dB);

    static bool mute;
    static bool onoff;

private:
    void showMute (bool muted);
    void showByPass (bool bypassed);

    std::unique_ptr<juce::TextButton> muteButton;
    std::unique_ptr<juce::TextButton> byPassButton;
    CustomLF_V1 buttonLook;
    juce::Slider levelSlider1;
    juce::Slider levelSlider2;
    LookAndFeel102 meterLook;
    juce::Slider masterSlider;
    SquareLookAndFeel sliderLook;
    juce::ComboBox analogCombo;
    CustomizeLookAndFeel comboLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightComponent)
};
