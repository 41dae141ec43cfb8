#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/LookAndFeel102.h"
#include "lookandfeel/SquareLookAndFeel.h"
#include "panels/CustomButton.h"

#include <memory>
#include <optional>

struct LfeFormat;

// The output-band panel: four bands side by side, each with two level meters,
// a level fader, a mute button and an output indicator; three crossover labels
// sit on the borders between the bands. Bands are numbered by their M,T
// channel: 1 SUBWOOFER, 2 MAIN/WOOFER, 3 TWEETER, 4 the leftmost column.
class BottomPanelComponent : public juce::Component,
                             public juce::Button::Listener,
                             public juce::Slider::Listener,
                             public juce::Label::Listener
{
public:
    BottomPanelComponent();
    ~BottomPanelComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void labelTextChanged (juce::Label* l) override;
    void editorHidden (juce::Label* l, juce::TextEditor& editor) override;
    void buttonClicked (juce::Button* b) override;
    void sliderValueChanged (juce::Slider* s) override;

    float getSliderValueLevel1();
    float getSliderValueLevel3();
    float getSliderValueLevel5();
    float getSliderValueLevel7();

    int getFreq1();
    int getFreq2();
    int getFreq3();

    bool getM1Mute();
    bool getM2Mute();
    bool getM3Mute();
    bool getM4Mute();

    // Hand the level to the band's fader; its listener stores it and sends
    // L,V later on the message thread, only when the fader's value changed.
    void setSliderValueLevel1 (float level);
    void setSliderValueLevel3 (float level);
    void setSliderValueLevel5 (float level);
    void setSliderValueLevel7 (float level);

    // Display the device's crossover frequencies; nothing is sent.
    void setFreq1 (int hz);
    void setFreq2 (int hz);
    void setFreq3 (int hz);

    // A crossover frequency as the response page's marker shows it, with
    // notification. A label the user is typing into keeps its editor: the
    // text follows once the editor has closed.
    void showMarkerFrequency (juce::Label& label, const juce::String& text);

    // Show which bands the LFE FORMAT uses (indicator, meter, fader and mute)
    // and which crossover labels may be edited.
    void showLfeFormat (const LfeFormat& format);

    // Restore a band's mute: shown and sent as M,T, changed or not.
    void setM1Mute (bool muted);
    void setM2Mute (bool muted);
    void setM3Mute (bool muted);
    void setM4Mute (bool muted);

    // Eight levels, then eight peaks, in the order left, right meter of
    // bands 1, 2, 3, 4 (meter values: 0 is silence, -60 full scale).
    void setLeftVerticalSlierValue (float left1, float right1, float left2, float right2, float left3, float right3,
                                    float left4, float right4, float leftPeak1, float rightPeak1, float leftPeak2,
                                    float rightPeak2, float leftPeak3, float rightPeak3, float leftPeak4,
                                    float rightPeak4);

    std::unique_ptr<CustomButton> outputIndicator1, outputIndicator2, outputIndicator3, outputIndicator4;
    juce::Slider rightMeter1, rightMeter2, rightMeter3, rightMeter4;
    juce::Slider leftMeter1, leftMeter2, leftMeter3, leftMeter4;
    juce::Slider levelFader1, levelFader2, levelFader3, levelFader4;
    std::unique_ptr<CustomButton> bandMute1, bandMute2, bandMute3, bandMute4;
    juce::Label freq1Label, freq2Label, freq3Label;
    LookAndFeel102 meterLook;
    SquareLookAndFeel sliderLook;

    static int freq1, freq2, freq3;
    static float level1, level3, level5, level7;
    static bool m1mute, m2mute, m3mute, m4mute;

    static const juce::Colour labelBlue;

private:
    // One band's widgets and values, band k at index k - 1.
    struct Band
    {
        CustomButton& indicator;
        juce::Slider& rightMeter;
        juce::Slider& leftMeter;
        juce::Slider& fader;
        CustomButton& mute;
        float& level;
        bool& muted;
        unsigned char levelChannel;
    };

    Band band (int k);
    std::optional<juce::String>& waitingMarkerText (juce::Label& label);
    void showWaitingMarkerText (juce::Label& label);
    void setBandMute (int k, bool muted);
    static void showMeter (juce::Slider& meter, float level, float peak);

    // Marker texts that came while the label's editor was open.
    std::optional<juce::String> freq1Waiting, freq2Waiting, freq3Waiting;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomPanelComponent)
};
