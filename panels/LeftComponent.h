#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/CustomLF_V1.h"
#include "lookandfeel/LookAndFeel101.h"
#include "lookandfeel/SquareLookAndFeel.h"
#include "lookandfeel/SquareLookAndFeelEx.h"

#include <memory>

// The input panel: measure mode, MIC GAIN and SIGNAL faders, the input level
// meter, the measuring channel (L, R, STEREO) and the level CHECK. Every user
// action sends its commands at once; device replies and parameter loading
// drive the same controls through the setters.
class LeftComponent : public juce::Component, public juce::Button::Listener, public juce::Slider::Listener
{
public:
    LeftComponent();
    ~LeftComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* b) override;
    void sliderValueChanged (juce::Slider* s) override;
    void parentHierarchyChanged() override;

    juce::Slider* getinputLevelSlider();
    juce::Label* getTopLabel();

    static float getMlValue();
    static float getNlValue();
    static bool getM48v();

    // Hand the value to the fader; its listener stores it and sends M,L (N,L)
    // later on the message thread, only when the fader's value changed.
    void setMlValue (float v);
    void setNlValue (float v);

    // Applies measure mode with its full sequence, changed or not.
    void setM48v (bool on);

    // True while the level CHECK runs.
    bool isCheckRunning() const { return checkState == 1; }

    static float ml;
    static float nl;
    static bool mute48v;

private:
    void startCheck();
    void stopCheck();
    void chooseChannel (juce::TextButton& chosen, char mode);
    void applyMeasureMode (bool on);
    void updateMouseInput();

    std::unique_ptr<juce::TextButton> measureButton;
    std::unique_ptr<juce::TextButton> checkButton;
    std::unique_ptr<juce::TextButton> lButton;
    std::unique_ptr<juce::TextButton> rButton;
    std::unique_ptr<juce::TextButton> stereoButton;
    CustomLF_V1 buttonLook;
    juce::Slider micGainSlider;
    juce::Slider signalSlider;
    LookAndFeel101 meterLook;
    juce::Slider inputLevelSlider;
    SquareLookAndFeelEx micGainLook;
    SquareLookAndFeel sliderLook;
    juce::Label topLabel;
    int checkState = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftComponent)
};
