#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/CustomizeLookAndFeel.h"

// The system-settings panel: clock source, sample clock, LFE FORMAT (the
// system mode and the bands of the output-band panel) and filter taps, plus
// a stereo format that is never shown.
class BottomSystemComponent : public juce::Component, public juce::ComboBox::Listener
{
public:
    BottomSystemComponent();
    ~BottomSystemComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox* c) override;

    static int getMyMode();

    // The selected id, 0 while the combo shows no item.
    int getComboCSValue() const;
    int getComboSFValue() const;
    int getComboSubValue() const;
    int getComboFilterValue() const;

    // Select the id; when the selection changed, the listener does later on
    // the message thread what a user's choice does. An id without an item
    // leaves the combo showing none.
    void setComboCSValue (int id);
    void setComboSFValue (int id);
    void setComboSubValue (int id);
    void setComboFilterValue (int id);

    void setLabelSL (juce::String text);
    juce::String getLabelSL() const;

    static unsigned char mymode;

private:
    void lfeFormatChanged();

    CustomizeLookAndFeel comboLook;
    juce::Label sampleClockLabel;
    juce::ComboBox clockSourceCombo;
    juce::ComboBox stereoFormatCombo;
    juce::ComboBox lfeFormatCombo;
    juce::ComboBox filterTapCombo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomSystemComponent)
};
