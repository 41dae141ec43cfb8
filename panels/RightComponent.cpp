/*
 * Builds the output panel and keeps its two toggles in the static flags mute and onoff, where true
 * means muted and bypassed. A click flips a flag through showMute or showByPass, which recolour
 * the button and repaint, then sends the matching M,U or O,P command. The combo and fader send S,E
 * and G,A from their listeners. Device reports and restoring go through the public setters: some
 * only show a state, others show and send it, and the combo and fader setters rely on their
 * widgets' asynchronous notifications to send.
 */
#include "panels/RightComponent.h"

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "lookandfeel/MeterDrawing.h"
#include "lookandfeel/PanelFace.h"

#include <cmath>

// Starts as one matching pair with the button as it is built: "BYPASS" on
// active red until the device reports or the user clicks.
bool RightComponent::mute = true;
// True means bypassed: showByPass stores its argument here, and the button then reads "BYPASS".
bool RightComponent::onoff = true;

RightComponent::RightComponent()
{
    addAndMakeVisible (analogCombo);
    analogCombo.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
    analogCombo.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    analogCombo.setJustificationType (juce::Justification::centred);
    analogCombo.addItem ("ANALOG", 1);
    analogCombo.addItem ("AES/EBU", 2);
    // The asynchronous notification is delivered after the listener below is added, so once the
    // message loop runs the panel sends S,E with 0 for ANALOG.
    analogCombo.setSelectedId (1, juce::sendNotificationAsync);
    analogCombo.addListener (this);
    analogCombo.setLookAndFeel (&comboLook);

    byPassButton = std::make_unique<juce::TextButton> ("BYPASS");
    muteButton = std::make_unique<juce::TextButton> ("MUTE");

    for (auto* button : {byPassButton.get(), muteButton.get()})
    {
        addAndMakeVisible (button);
        // Both buttons start on the engaged red, which matches the initial true values of mute and
        // onoff.
        button->setColour (juce::TextButton::buttonColourId, PanelFace::engagedColour);
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button->addListener (this);
        button->setLookAndFeel (&buttonLook);
    }

    for (auto* meter : {&levelSlider1, &levelSlider2})
    {
        addAndMakeVisible (*meter);
        PanelFace::setupMeter (*meter, PanelFace::outputMeterLowest, meterLook);
    }

    addAndMakeVisible (masterSlider);
    // Whole-decibel steps from -60 to +6 dB give 67 positions, starting at 0 dB.
    masterSlider.setRange (-60.0, 6.0, 1.0);
    masterSlider.setSliderStyle (juce::Slider::LinearVertical);
    masterSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    masterSlider.setValue (0.0);
    masterSlider.setLookAndFeel (&sliderLook);
    masterSlider.addListener (this);

    // The flags are static and shared by every RightComponent, so building a panel resets them for
    // all panels.
    mute = true;
    onoff = true;
}

RightComponent::~RightComponent()
{
    // Each look is declared after the widgets it draws, so it would go first.
    analogCombo.setLookAndFeel (nullptr);
    masterSlider.setLookAndFeel (nullptr);
    levelSlider1.setLookAndFeel (nullptr);
    levelSlider2.setLookAndFeel (nullptr);
    byPassButton->setLookAndFeel (nullptr);
    muteButton->setLookAndFeel (nullptr);
}

void RightComponent::paint (juce::Graphics& g)
{
    PanelFace::paint (g, getLocalBounds());

    g.setColour (juce::Colours::white);
    g.drawText ("LEVEL", 15, 300, 50, 25, juce::Justification::left, true);
    g.drawText ("MASTER", 70, 300, 60, 25, juce::Justification::left, true);

    for (int i = 0; i < PanelFace::meterScaleTicks; ++i)
    {
        // Ticks are 16.25 px apart from y = 36 and cut to whole pixels: tick 1 sits at 52.25 → 52,
        // and tick 2 at 68.5 → 68.
        const auto y = (float)(int)(36.0f + 16.25f * (float)i);
        g.drawLine (35.0f, y, 40.0f, y);
    }

    g.setFont (10.0f);
    // There is one label for every second tick, 32.5 px apart from y = 32 and four pixels above
    // the tick it names. Only the first label is 30 px wide instead of 35.
    for (int k = 0; k < 9; ++k)
        g.drawText (PanelFace::meterScaleTexts[k], 45, (int)(32.0f + 32.5f * (float)k), k == 0 ? 30 : 35, 10,
                    juce::Justification::left, true);
}

void RightComponent::resized()
{
    analogCombo.setBounds (15, 5, 90, 20);
    byPassButton->setBounds (5, 330, 65, 25);
    muteButton->setBounds (73, 330, 50, 25);
    // The two meters are 10 px wide and sit side by side at x 14 and 25, just left of the tick
    // column at x 35 to 40.
    levelSlider1.setBounds (14, 35, 10, 263);
    levelSlider2.setBounds (25, 35, 10, 263);
    masterSlider.setBounds (80, 25, 24, 283);
}

void RightComponent::buttonClicked (juce::Button* b)
{
    if (b == byPassButton.get())
    {
        // The new state is the opposite of the stored one. O,P carries 0 for bypass and 1 for
        // processing.
        const auto bypassed = ! onoff;
        showByPass (bypassed);
        sendCommand.sendOPCommand (bypassed ? 0 : 1);

        // The command has gone and stays; the box only reminds the user that
        // switching processing is meant for a system out of measure mode.
        if (auto* main = MainContentComponent::of (this); main != nullptr && main->leftComponent.getM48v())
            juce::AlertWindow::showMessageBoxAsync (juce::AlertWindow::WarningIcon, "warning",
                                                    juce::String ("please insure the system is ") + "\"Measure OFF\"",
                                                    {}, nullptr);
    }
    else if (b == muteButton.get())
    {
        // M,U carries 1 for muted and 0 for unmuted.
        const auto muted = ! mute;
        showMute (muted);
        sendCommand.sendMUCommand (muted ? 1 : 0);
    }
}

void RightComponent::comboBoxChanged (juce::ComboBox*)
{
    const auto id = analogCombo.getSelectedId();

    // Id 0, which the combo shows after setAnalogComboValue gets an unknown input, sends nothing.
    // Ids 1 and 2 go out as 0 and 1.
    if (id == 1 || id == 2)
        sendCommand.sendSECommand (id - 1);
}

void RightComponent::sliderValueChanged (juce::Slider* s)
{
    // The value is already snapped to whole dB by the slider's 1 dB interval before it goes out as
    // a float.
    if (s == &masterSlider)
        sendCommand.sendGACommand ((float)masterSlider.getValue());
}

float RightComponent::getMasterSliderValue()
{
    return (float)masterSlider.getValue();
}

bool RightComponent::getMuteStatus()
{
    return mute;
}

int RightComponent::getAnalogComboValue()
{
    // Returns -1 while no item is selected.
    return analogCombo.getSelectedId() - 1;
}

bool RightComponent::getByPassStatus()
{
    return onoff;
}

void RightComponent::setLevelSliderValue (float level1, float level2, float peak1, float peak2)
{
    // A meter keeps its last reading for a value that is not a number.
    if (std::isnan (level1) || std::isnan (level2) || std::isnan (peak1) || std::isnan (peak2))
        return;

    // For each meter the held peak is set before the level, the first meter before the second.
    MeterDrawing::setPeakValue (levelSlider1, peak1);
    levelSlider1.setValue (level1, juce::sendNotificationAsync);
    MeterDrawing::setPeakValue (levelSlider2, peak2);
    levelSlider2.setValue (level2, juce::sendNotificationAsync);
}

void RightComponent::setMuteStatus (bool muted)
{
    // Only shows the state; nothing is sent.
    showMute (muted);
}

// Sends M,U even when the state is unchanged, so the device matches the panel afterwards.
void RightComponent::setMuteStatus1 (bool muted)
{
    showMute (muted);
    sendCommand.sendMUCommand (muted ? 1 : 0);
    repaint();
}

// Shows the bypass state and sends O,P whatever the current state is.
void RightComponent::setByPassStatus (bool bypassed)
{
    showByPass (bypassed);
    sendCommand.sendOPCommand (bypassed ? 0 : 1);
    repaint();
}

void RightComponent::setByPassStatus_1 (bool processing)
{
    // The device reports processing, so the flag stores its inverse: processing true shows PROCESS
    // on green.
    showByPass (! processing);
}

void RightComponent::setAnalogComboValue (int input)
{
    // Any input but the two choices leaves the combo showing no item; mapped
    // here so that no input, however large, overflows into an item id.
    const auto id = (input == 0 || input == 1) ? input + 1 : 0;
    // The combo's listener sends S,E later, and only if the id changed. For example, input 1
    // selects AES/EBU and sends S,E 1, while input 5 selects id 0 and sends nothing.
    analogCombo.setSelectedId (id, juce::sendNotificationAsync);
    repaint();
}

void RightComponent::setMasterSliderValue (float dB)
{
    // A reply that carries no number cannot be shown or re-sent; infinities
    // are clamped by the fader like any value outside its range.
    if (std::isnan (dB))
        return;

    // The fader clamps and snaps to its 1 dB grid, so 7.4 shows +6. Its listener then sends G,A
    // with the snapped value, but only if the fader moved.
    masterSlider.setValue (dB, juce::sendNotificationAsync);
}

void RightComponent::showMute (bool muted)
{
    // The flag is static, so every panel and every caller of getMuteStatus sees this value.
    mute = muted;
    muteButton->setColour (juce::TextButton::buttonColourId,
                           muted ? PanelFace::engagedColour : juce::Colour (juce::Colours::darkgreen));
    repaint();
}

void RightComponent::showByPass (bool bypassed)
{
    onoff = bypassed;
    byPassButton->setColour (juce::TextButton::buttonColourId,
                             bypassed ? PanelFace::engagedColour : juce::Colour (juce::Colours::darkgreen));
    // Text and colour always change together: red BYPASS or green PROCESS.
    byPassButton->setButtonText (bypassed ? "BYPASS" : "PROCESS");
    repaint();
}
