#include "panels/LeftComponent.h"

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "lookandfeel/PanelFace.h"

#include <cmath>

float LeftComponent::ml = 190.0f;
float LeftComponent::nl = -80.0f;
bool LeftComponent::mute48v = false;

namespace
{
void setTextColour (juce::TextButton& b, juce::Colour c)
{
    b.setColour (juce::TextButton::textColourOffId, c);
}

void setupFader (juce::Slider& s, double low, double high)
{
    s.setRange (low, high, 1.0);
    s.setSliderStyle (juce::Slider::LinearVertical);
    s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}
} // namespace

LeftComponent::LeftComponent()
{
    checkButton = std::make_unique<juce::TextButton> ("CHECK");
    lButton = std::make_unique<juce::TextButton> ("L");
    stereoButton = std::make_unique<juce::TextButton> ("STEREO");
    rButton = std::make_unique<juce::TextButton> ("R");

    for (auto* b : {checkButton.get(), lButton.get(), stereoButton.get(), rButton.get()})
    {
        addAndMakeVisible (b);
        b->setColour (juce::TextButton::buttonColourId, juce::Colours::black);
        setTextColour (*b, juce::Colours::white);
        b->addListener (this);
        b->setLookAndFeel (&buttonLook);
    }

    addAndMakeVisible (micGainSlider);
    setupFader (micGainSlider, 80.0, 208.0);
    micGainSlider.setValue (190.0, juce::sendNotificationAsync);
    micGainSlider.setLookAndFeel (&micGainLook);
    micGainSlider.addListener (this);

    addAndMakeVisible (topLabel);
    topLabel.setColour (juce::Label::textColourId, juce::Colours::lightgreen);
    topLabel.setText ("0 dB", juce::dontSendNotification);

    addAndMakeVisible (inputLevelSlider);
    PanelFace::setupMeter (inputLevelSlider, PanelFace::inputMeterLowest, meterLook);

    addAndMakeVisible (signalSlider);
    setupFader (signalSlider, -80.0, 0.0);
    signalSlider.setValue (-80.0, juce::sendNotificationAsync);
    signalSlider.setLookAndFeel (&sliderLook);
    signalSlider.addListener (this);

    measureButton = std::make_unique<juce::TextButton> ("Measure OFF");
    addAndMakeVisible (measureButton.get());
    measureButton->setColour (juce::TextButton::buttonColourId, juce::Colours::darkgreen);
    setTextColour (*measureButton, juce::Colours::white);
    measureButton->addListener (this);
    measureButton->setLookAndFeel (&buttonLook);

    ml = (float)micGainSlider.getValue();
    nl = (float)signalSlider.getValue();
    checkState = 0;
    mute48v = false;

    // Measure mode starts off, so the channel buttons and the CHECK follow it
    // from the start, as they do after every later change.
    updateMouseInput();
}

LeftComponent::~LeftComponent()
{
    // The looks are members declared after the buttons, so they go first.
    for (auto* b : {measureButton.get(), checkButton.get(), lButton.get(), rButton.get(), stereoButton.get()})
        b->setLookAndFeel (nullptr);

    micGainSlider.setLookAndFeel (nullptr);
    signalSlider.setLookAndFeel (nullptr);
    inputLevelSlider.setLookAndFeel (nullptr);
}

void LeftComponent::paint (juce::Graphics& g)
{
    PanelFace::paint (g, getLocalBounds());

    g.setColour (juce::Colours::white);
    for (int i = 0; i <= 16; ++i)
    {
        const auto y = (float)(int)(31.0f + 14.375f * (float)i);
        g.drawLine (30.0f, y, 35.0f, y);
    }

    static const char* const micGainLabels[] = {"64", "56", "48", "40", "32", "24", "16", "8", "0"};
    const auto labelY = [] (int k) { return (int)(27.0 + 28.75 * k); };

    g.setFont (10.0f);
    for (int k = 0; k < 9; ++k)
        g.drawText (micGainLabels[k], 0, labelY (k), 25, 10, juce::Justification::right, true);

    g.drawText ("MIC GAIN", 20, 270, 60, 20, juce::Justification::left, true);
    g.drawText ("LEVEL", 75, 270, 40, 20, juce::Justification::left, true);
    g.drawText ("SIGNAL", 130, 270, 50, 20, juce::Justification::left, true);

    for (int i = 0; i < PanelFace::meterScaleTicks; ++i)
    {
        const auto y = (float)(int)(30.0f + 14.375f * (float)i);
        g.drawLine (90.0f, y, 95.0f, y);
    }

    for (int k = 0; k < 9; ++k)
        g.drawText (PanelFace::meterScaleTexts[k], 90, labelY (k), 25, 10, juce::Justification::right, true);
}

void LeftComponent::resized()
{
    measureButton->setBounds (10, 5, 90, 20);
    micGainSlider.setBounds (30, 18, 24, 257);
    topLabel.setBounds (120, 5, 60, 20);
    inputLevelSlider.setBounds (75, 29, 15, 234);
    signalSlider.setBounds (130, 18, 24, 254);
    checkButton->setBounds (20, 300, 120, 25);
    lButton->setBounds (20, 330, 30, 25);
    stereoButton->setBounds (52, 330, 56, 25);
    rButton->setBounds (110, 330, 30, 25);
}

void LeftComponent::parentHierarchyChanged()
{
    // The measurement panel is reachable only once this panel sits in the main view.
    updateMouseInput();
}

juce::Slider* LeftComponent::getinputLevelSlider()
{
    return &inputLevelSlider;
}

juce::Label* LeftComponent::getTopLabel()
{
    return &topLabel;
}

float LeftComponent::getMlValue()
{
    return ml;
}

float LeftComponent::getNlValue()
{
    return nl;
}

bool LeftComponent::getM48v()
{
    return mute48v;
}

void LeftComponent::setMlValue (float v)
{
    // A NaN would pass the fader's clamp and reach the device and the paint.
    if (std::isnan (v))
        return;

    ml = v;
    micGainSlider.setValue (v, juce::sendNotificationAsync);
}

void LeftComponent::setNlValue (float v)
{
    if (std::isnan (v))
        return;

    nl = v;
    signalSlider.setValue (v, juce::sendNotificationAsync);
}

void LeftComponent::setM48v (bool on)
{
    applyMeasureMode (on);
}

void LeftComponent::sliderValueChanged (juce::Slider* s)
{
    if (s == &micGainSlider)
    {
        ml = (float)micGainSlider.getValue();
        sendCommand.sendMLCommand (ml);
    }

    if (s == &signalSlider)
    {
        nl = (float)signalSlider.getValue();
        sendCommand.sendNLCommand (nl);
    }
}

void LeftComponent::buttonClicked (juce::Button* b)
{
    if (b == checkButton.get())
    {
        if (checkState == 0)
            startCheck();
        else if (checkState == 1)
            stopCheck();
    }
    else if (b == lButton.get())
    {
        chooseChannel (*lButton, 'L');
    }
    else if (b == rButton.get())
    {
        chooseChannel (*rButton, 'R');
    }
    else if (b == stereoButton.get())
    {
        chooseChannel (*stereoButton, 'S');
    }
    else if (b == measureButton.get())
    {
        applyMeasureMode (! mute48v);
    }
}

void LeftComponent::startCheck()
{
    // The device checks with the gains and levels the panels show now.
    sendCommand.sendMLCommand ((float)micGainSlider.getValue());
    sendCommand.sendNLCommand ((float)signalSlider.getValue());

    if (auto* view = MainContentComponent::of (this))
    {
        auto& bands = view->bottomPanelComponent;
        sendCommand.sendLVCommand (1, bands.getSliderValueLevel1());
        sendCommand.sendLVCommand (3, bands.getSliderValueLevel3());
        sendCommand.sendLVCommand (5, bands.getSliderValueLevel5());
        sendCommand.sendLVCommand (7, bands.getSliderValueLevel7());
    }

    sendCommand.sendCMCommand (3);

    setTextColour (*checkButton, juce::Colours::orange);
    checkButton->setButtonText ("CHECK");
    checkState = 1;
    updateMouseInput();
}

void LeftComponent::stopCheck()
{
    sendCommand.sendCMCommand (4);
    inputLevelSlider.setValue (0.0, juce::sendNotificationAsync);
    checkButton->setButtonText ("CHECK");
    setTextColour (*checkButton, juce::Colours::white);
    checkState = 0;
    updateMouseInput();
}

void LeftComponent::chooseChannel (juce::TextButton& chosen, char mode)
{
    for (auto* b : {lButton.get(), rButton.get(), stereoButton.get()})
        setTextColour (*b, b == &chosen ? juce::Colours::orange : juce::Colours::white);

    sendCommand.sendChannelMode (mode);
}

void LeftComponent::applyMeasureMode (bool on)
{
    mute48v = on;

    measureButton->setColour (juce::TextButton::buttonColourId,
                              on ? PanelFace::engagedColour : juce::Colours::darkgreen);
    measureButton->setButtonText (on ? "Measure ON" : "Measure OFF");

    sendCommand.sendMTCommand (5, on ? 1 : 0);
    sendCommand.sendCRCommand (on ? 1 : 0);

    // Every measure-mode change starts again on both channels.
    setTextColour (*lButton, juce::Colours::white);
    setTextColour (*rButton, juce::Colours::white);
    setTextColour (*stereoButton, juce::Colours::orange);
    sendCommand.sendChannelMode ('S');

    updateMouseInput();
}

// Mouse input follows two states at once. The channel buttons follow measure
// mode. A running CHECK keeps the Measure button, the output panel, the top
// bar and the measurement panel from taking clicks; the measurement panel
// also needs measure mode on. The CHECK button takes clicks while measure
// mode is on or while a CHECK runs, so a CHECK can always be stopped, even
// when measure mode went off under it (reply or parameter loading). The
// other panels are switched by the main view, which knows what else holds
// them deaf.
void LeftComponent::updateMouseInput()
{
    const bool checking = checkState == 1;
    const bool measuring = mute48v;

    measureButton->setInterceptsMouseClicks (! checking, ! checking);

    for (auto* b : {lButton.get(), rButton.get(), stereoButton.get()})
        b->setInterceptsMouseClicks (measuring, measuring);

    checkButton->setInterceptsMouseClicks (measuring || checking, measuring || checking);

    if (auto* view = MainContentComponent::of (this))
    {
        view->setDeaf (DeafReasons::Reason::levelCheck, checking);
        view->setDeaf (DeafReasons::Reason::measureModeOff, ! measuring);
    }
}
