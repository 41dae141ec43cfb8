/*
 * Builds four output bands from one set of widgets reached through band(k), which ties each band
 * to its column, its class-wide level and mute values, and its L,V channel 1, 3, 5 or 7. Fader
 * moves and mute clicks store into those static values and send L,V or M,T through sendCommand.
 * The set... methods restore values from outside: faders go through the slider's own notification,
 * and mutes are set and sent directly. Crossover labels only store their parsed frequency. A
 * marker frequency that arrives while a label is being edited waits in a per-label optional until
 * the editor has closed.
 */
#include "panels/BottomPanelComponent.h"

#include "app/Globals.h"
#include "link/CrossoverFrequency.h"
#include "link/LfeFormat.h"
#include "lookandfeel/MeterDrawing.h"
#include "lookandfeel/PanelFace.h"

#include <cmath>

// These are class-wide values, not per panel. Every panel shares them, the getters read them, and
// band(k) hands out references to them, so the fader and mute handlers write here.
int BottomPanelComponent::freq1 = 0;
int BottomPanelComponent::freq2 = 0;
int BottomPanelComponent::freq3 = 0;
float BottomPanelComponent::level1 = 0.0f;
float BottomPanelComponent::level3 = 0.0f;
float BottomPanelComponent::level5 = 0.0f;
float BottomPanelComponent::level7 = 0.0f;
bool BottomPanelComponent::m1mute = false;
bool BottomPanelComponent::m2mute = false;
bool BottomPanelComponent::m3mute = false;
bool BottomPanelComponent::m4mute = false;

const juce::Colour BottomPanelComponent::labelBlue{40, 107, 179};

BottomPanelComponent::BottomPanelComponent()
{
    // Constructing a panel zeroes the shared levels and mutes, so the getters report this panel's
    // starting state rather than an earlier panel's.
    m1mute = m2mute = m3mute = m4mute = false;
    level1 = level3 = level5 = level7 = 0.0f;

    for (auto [meter, fader] : {std::pair (&rightMeter1, &levelFader1), std::pair (&rightMeter2, &levelFader2),
                                std::pair (&rightMeter3, &levelFader3), std::pair (&rightMeter4, &levelFader4)})
    {
        addAndMakeVisible (*meter);
        PanelFace::setupMeter (*meter, PanelFace::outputMeterLowest, meterLook);

        addAndMakeVisible (*fader);
        // Whole-decibel steps from -45 to 15. The slider keeps its value on this range, so
        // sliderValueChanged only ever stores and sends such values.
        fader->setRange (-45.0, 15.0, 1.0);
        fader->setSliderStyle (juce::Slider::LinearVertical);
        fader->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        fader->setColour (juce::Slider::trackColourId, juce::Colours::black);
        fader->setLookAndFeel (&sliderLook);
        fader->addListener (this);
    }

    // Like the right meters, the left meters are display only: they get no listener.
    for (auto* meter : {&leftMeter1, &leftMeter2, &leftMeter3, &leftMeter4})
    {
        addAndMakeVisible (*meter);
        PanelFace::setupMeter (*meter, PanelFace::outputMeterLowest, meterLook);
    }

    outputIndicator1 = std::make_unique<CustomButton> ("OUTPUT 6-5", juce::Colours::white, juce::Colours::grey);
    outputIndicator2 = std::make_unique<CustomButton> ("OUTPUT 4-3", juce::Colours::white, juce::Colours::grey);
    outputIndicator3 = std::make_unique<CustomButton> ("OUTPUT 2-1", juce::Colours::white, juce::Colours::grey);
    // Band 4, the leftmost column, has a blank caption.
    outputIndicator4 = std::make_unique<CustomButton> (" ", juce::Colours::white, juce::Colours::grey);

    for (auto* indicator :
         {outputIndicator1.get(), outputIndicator2.get(), outputIndicator3.get(), outputIndicator4.get()})
        addAndMakeVisible (indicator);

    bandMute1 = std::make_unique<CustomButton> ("M", juce::Colours::white, juce::Colours::green);
    bandMute2 = std::make_unique<CustomButton> ("M", juce::Colours::white, juce::Colours::green);
    bandMute3 = std::make_unique<CustomButton> ("M", juce::Colours::white, juce::Colours::green);
    bandMute4 = std::make_unique<CustomButton> ("M", juce::Colours::white, juce::Colours::green);

    for (auto* mute : {bandMute1.get(), bandMute2.get(), bandMute3.get(), bandMute4.get()})
    {
        addAndMakeVisible (mute);
        mute->addListener (this);
    }

    // Only the two labels on the middle borders get the blue box and start out editable;
    // showLfeFormat later decides editability for all three.
    for (auto [label, text] : {std::pair (&freq1Label, "50"), std::pair (&freq2Label, "500")})
    {
        addAndMakeVisible (*label);
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setColour (juce::Label::backgroundColourId, labelBlue);
        label->setEditable (true, false, false);
        label->setText (text, juce::dontSendNotification);
        label->addListener (this);
    }

    // The label on the left border starts empty and uncoloured. setFreq3 never writes to it, so
    // only a marker frequency, or typing once showLfeFormat allows editing, gives it text.
    addAndMakeVisible (freq3Label);
    freq3Label.setJustificationType (juce::Justification::centred);
    freq3Label.setText ("", juce::dontSendNotification);
    freq3Label.addListener (this);

    // Seeds the shared frequencies from the starting texts so the getters answer before any edit;
    // freq3 is parsed from the empty text.
    freq1 = crossoverFrequencyFromText (freq1Label.getText());
    freq2 = crossoverFrequencyFromText (freq2Label.getText());
    freq3 = crossoverFrequencyFromText (freq3Label.getText());
    // The mute flags follow the buttons' initial state rather than assuming unmuted.
    m1mute = bandMute1->state;
    m2mute = bandMute2->state;
    m3mute = bandMute3->state;
    m4mute = bandMute4->state;
}

BottomPanelComponent::~BottomPanelComponent()
{
    // The looks are members declared after the widgets and go first.
    for (auto* slider : {&rightMeter1, &rightMeter2, &rightMeter3, &rightMeter4, &leftMeter1, &leftMeter2, &leftMeter3,
                         &leftMeter4, &levelFader1, &levelFader2, &levelFader3, &levelFader4})
        slider->setLookAndFeel (nullptr);
}

// Writing through the returned Band's level and muted writes the static fields. Any k other than
// 1, 2 or 3 falls to band 4; only the debug assertion checks it.
BottomPanelComponent::Band BottomPanelComponent::band (int k)
{
    switch (k)
    {
    case 1:
        // Band 1 sends its level on channel 1; bands 2, 3 and 4 use 3, 5 and 7, matching level3,
        // level5 and level7.
        return {*outputIndicator1, rightMeter1, leftMeter1, levelFader1, *bandMute1, level1, m1mute, 1};
    case 2:
        return {*outputIndicator2, rightMeter2, leftMeter2, levelFader2, *bandMute2, level3, m2mute, 3};
    case 3:
        return {*outputIndicator3, rightMeter3, leftMeter3, levelFader3, *bandMute3, level5, m3mute, 5};
    default:
        jassert (k == 4);
        return {*outputIndicator4, rightMeter4, leftMeter4, levelFader4, *bandMute4, level7, m4mute, 7};
    }
}

void BottomPanelComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Band borders sit at quarters of the width. With w = 800 they are 0, 200, 400 and 600, and
    // band 4 fills the first column.
    const int columns[] = {0, w / 4, w / 2, (3 * w) / 4};

    PanelFace::paint (g, getLocalBounds());

    g.setColour (juce::Colours::grey);

    // Lines are drawn only at the three inner borders, and the leftmost column has no heading.
    for (auto x : {columns[1], columns[2], columns[3]})
        g.drawVerticalLine (x, 0.0f, (float)h);

    g.setColour (juce::Colours::white);
    g.drawText (" SUBWOOFER ", columns[1], 0, w / 4, 20, juce::Justification::centred, true);
    g.drawText (" MAIN/WOOFER ", columns[2], 0, w / 4, 20, juce::Justification::centred, true);
    g.drawText (" TWEETER ", columns[3], 0, w / 4, 20, juce::Justification::centred, true);

    // Pointers from the two editable crossover labels down to the band border.
    g.setColour (labelBlue);

    // The pointers sit under freq1Label and freq2Label on the w/2 and 3w/4 borders; the label on
    // the w/4 border gets none.
    for (auto c : {(float)columns[2], (float)columns[3]})
    {
        juce::Path triangle;
        // The points (c-6,35), (c,40) and (c+6,30) form a small pointer just below the labels,
        // which end at y 35.
        triangle.addTriangle (c - 6.0f, 35.0f, c, 40.0f, c + 6.0f, 30.0f);
        g.fillPath (triangle);
    }

    g.setColour (juce::Colours::white);
    g.setFont (10.0f);

    // The same dB scale repeats in every column beside the meters. Ticks fall every 12.5 pixels
    // from y 50 and texts every 25 pixels from y 46, so each text lines up with every second tick.
    for (auto x : columns)
    {
        for (int i = 0; i < PanelFace::meterScaleTicks; ++i)
            g.drawHorizontalLine ((int)(50.0 + 12.5 * i), (float)(x + 25), (float)(x + 30));

        for (int i = 0; i < 9; ++i)
            g.drawText (PanelFace::meterScaleTexts[i], x + 35, 46 + 25 * i, 35, 10, juce::Justification::left, true);
    }
}

void BottomPanelComponent::resized()
{
    const auto w = getWidth();

    // Band k's column origin and the x offset of its mute button.
    const struct
    {
        // muteOffset places each mute button. Band 3's sits 5 pixels further right, and band 4's 5
        // pixels further left, than bands 1 and 2.
        int x, muteOffset;
    } columns[] = {{w / 4, 30}, {w / 2, 30}, {(3 * w) / 4, 35}, {0, 25}};

    for (int k = 1; k <= 4; ++k)
    {
        const auto [x, muteOffset] = columns[k - 1];
        auto b = band (k);

        // The meters span y 49 to 252, starting one pixel above the first scale tick.
        b.leftMeter.setBounds (x + 5, 49, 8, 203);
        b.rightMeter.setBounds (x + 14, 49, 8, 203);
        b.fader.setBounds (x + 56, 40, 24, 220);
        b.indicator.setBounds (x + 5, 260, 75, 30);
        b.mute.setBounds (x + muteOffset, 20, 20, 20);
    }

    // Each label is 50 wide and centred on its border: freq3Label between band 4 and band 1,
    // freq1Label at w/2, and freq2Label at 3w/4.
    freq3Label.setBounds (w / 4 - 25, 20, 50, 15);
    freq1Label.setBounds (w / 2 - 25, 20, 50, 15);
    freq2Label.setBounds ((3 * w) / 4 - 25, 20, 50, 15);
}

void BottomPanelComponent::labelTextChanged (juce::Label* l)
{
    // Stored only: the crossover reaches the device through Apply CrossOver.
    if (l == &freq1Label)
        freq1 = crossoverFrequencyFromText (l->getText());
    else if (l == &freq2Label)
        freq2 = crossoverFrequencyFromText (l->getText());
    else if (l == &freq3Label)
        freq3 = crossoverFrequencyFromText (l->getText());

    // A closing editor has just handed over what was typed; the marker's
    // frequency that came meanwhile holds, as it would at the next drawing.
    showWaitingMarkerText (*l);
}

std::optional<juce::String>& BottomPanelComponent::waitingMarkerText (juce::Label& label)
{
    // Any label other than freq1Label and freq2Label maps to freq3Waiting.
    if (&label == &freq1Label)
        return freq1Waiting;

    return &label == &freq2Label ? freq2Waiting : freq3Waiting;
}

void BottomPanelComponent::showMarkerFrequency (juce::Label& label, const juce::String& text)
{
    // Setting the text would close the editor and drop what is being typed.
    if (label.isBeingEdited())
    {
        // Only the latest marker text is kept; an earlier waiting one is overwritten.
        waitingMarkerText (label) = text;
        return;
    }

    // A direct update replaces anything still waiting, so an older marker text cannot overwrite it
    // when an editor later closes.
    waitingMarkerText (label).reset();
    label.setText (text, juce::sendNotification);
}

void BottomPanelComponent::showWaitingMarkerText (juce::Label& label)
{
    auto& waiting = waitingMarkerText (label);

    // While the editor is still open the text keeps waiting. editorHidden's deferred call, or a
    // later labelTextChanged, tries again.
    if (! waiting.has_value() || label.isBeingEdited())
        return;

    // The text is copied before reset, because reset destroys the held string. Clearing first also
    // means the labelTextChanged that this setText notifies finds nothing waiting, so the text is
    // not applied twice.
    const auto text = *waiting;
    waiting.reset();
    label.setText (text, juce::sendNotification);
}

void BottomPanelComponent::editorHidden (juce::Label* l, juce::TextEditor&)
{
    // The label takes the typed text only after this call returns; when the
    // text did not change (or the edit was cancelled) no change follows.
    juce::Component::SafePointer<BottomPanelComponent> panel (this);

    // The call is deferred to the message loop so that it runs after the label has taken the typed
    // text. The SafePointer makes it do nothing if the panel has been deleted in the meantime.
    juce::MessageManager::callAsync (
        [panel, l]
        {
            if (panel != nullptr)
                panel->showWaitingMarkerText (*l);
        });
}

void BottomPanelComponent::buttonClicked (juce::Button* b)
{
    // The indicators have no listener, so only mute buttons arrive here.
    for (int k = 1; k <= 4; ++k)
    {
        auto bd = band (k);

        if (b == &bd.mute)
        {
            bd.mute.toggle();
            // M,T goes out on the band number 1 to 4, not on the level channel. The toggled state
            // is sent first, then stored in the shared flag.
            sendCommand.sendMTCommand ((unsigned char)k, bd.mute.state ? 1 : 0);
            bd.muted = bd.mute.state;
            return;
        }
    }
}

void BottomPanelComponent::sliderValueChanged (juce::Slider* s)
{
    for (int k = 1; k <= 4; ++k)
    {
        auto bd = band (k);

        // Only the faders have this panel as a listener, so meters never match here.
        if (s == &bd.fader)
        {
            bd.level = (float)s->getValue();
            // With the fader's range, the level sent is a whole number from -45 to 15.
            sendCommand.sendLVCommand (bd.levelChannel, bd.level);
            return;
        }
    }
}

float BottomPanelComponent::getSliderValueLevel1()
{
    return level1;
}
float BottomPanelComponent::getSliderValueLevel3()
{
    return level3;
}
float BottomPanelComponent::getSliderValueLevel5()
{
    return level5;
}
float BottomPanelComponent::getSliderValueLevel7()
{
    return level7;
}

int BottomPanelComponent::getFreq1()
{
    return freq1;
}
int BottomPanelComponent::getFreq2()
{
    return freq2;
}
int BottomPanelComponent::getFreq3()
{
    return freq3;
}

bool BottomPanelComponent::getM1Mute()
{
    return m1mute;
}
bool BottomPanelComponent::getM2Mute()
{
    return m2mute;
}
bool BottomPanelComponent::getM3Mute()
{
    return m3mute;
}
bool BottomPanelComponent::getM4Mute()
{
    return m4mute;
}

static void setFaderLevel (juce::Slider& fader, float level)
{
    // A level that is not a number would reach the device as one; keep the fader.
    if (std::isnan (level))
        return;

    // Notification is asynchronous: sliderValueChanged stores and sends later on the message
    // thread, and not at all if the value did not change. For example, 20 puts the fader at its
    // maximum of 15, which then becomes level1 and is sent as L,V 15 on channel 1.
    fader.setValue (level, juce::sendNotificationAsync);
}

void BottomPanelComponent::setSliderValueLevel1 (float level)
{
    setFaderLevel (levelFader1, level);
}
void BottomPanelComponent::setSliderValueLevel3 (float level)
{
    // level3 belongs to band 2, hence levelFader2.
    setFaderLevel (levelFader2, level);
}
void BottomPanelComponent::setSliderValueLevel5 (float level)
{
    setFaderLevel (levelFader3, level);
}

// Band 4's level is restored like the others, so that a saved level7 comes
// back from a parameter file and a device report shows on its fader.
void BottomPanelComponent::setSliderValueLevel7 (float level)
{
    setFaderLevel (levelFader4, level);
}

void BottomPanelComponent::setFreq1 (int hz)
{
    freq1 = hz;
    freq1Label.setText (juce::String (hz), juce::sendNotification);
}

void BottomPanelComponent::setFreq2 (int hz)
{
    freq2 = hz;
    freq2Label.setText (juce::String (hz), juce::sendNotification);
}

// Band 4 is never in use, so its crossover stays off the screen.
void BottomPanelComponent::setFreq3 (int hz)
{
    // The value is stored only; freq3Label keeps whatever it shows.
    freq3 = hz;
}

void BottomPanelComponent::showLfeFormat (const LfeFormat& format)
{
    for (int k = 1; k <= 4; ++k)
    {
        auto bd = band (k);
        // bandInUse is indexed by band number minus one.
        const bool inUse = format.bandInUse[k - 1];

        bd.indicator.fillColour = inUse ? juce::Colours::green : juce::Colours::darkgrey;
        bd.indicator.repaint();
        bd.rightMeter.setEnabled (inUse);
        bd.fader.setEnabled (inUse);
        bd.mute.setEnabled (inUse);
        // Band 3's track is black and the others' grey whether in use or not, replacing the black
        // the constructor set.
        bd.fader.setColour (juce::Slider::trackColourId, k == 3 ? juce::Colours::black : juce::Colours::grey);
    }

    // freqEditable[0], [1] and [2] govern freq1Label, freq2Label and freq3Label in turn.
    freq1Label.setEditable (format.freqEditable[0], false, false);
    freq2Label.setEditable (format.freqEditable[1], false, false);
    freq3Label.setEditable (format.freqEditable[2], false, false);
}

void BottomPanelComponent::setBandMute (int k, bool muted)
{
    auto bd = band (k);

    bd.muted = muted;
    // State and colour are set directly instead of toggling, so the result does not depend on the
    // previous state; M,T is sent even when nothing changed.
    bd.mute.state = muted;
    bd.mute.fillColour = muted ? PanelFace::engagedColour : juce::Colours::green;
    bd.mute.repaint();
    sendCommand.sendMTCommand ((unsigned char)k, muted ? 1 : 0);
}

void BottomPanelComponent::setM1Mute (bool muted)
{
    setBandMute (1, muted);
}
void BottomPanelComponent::setM2Mute (bool muted)
{
    setBandMute (2, muted);
}
void BottomPanelComponent::setM3Mute (bool muted)
{
    setBandMute (3, muted);
}
void BottomPanelComponent::setM4Mute (bool muted)
{
    setBandMute (4, muted);
}

void BottomPanelComponent::showMeter (juce::Slider& meter, float level, float peak)
{
    // The peak is held beside the level, where the meter look finds it: a
    // bar-style slider keeps no maximum value of its own. A value that is not
    // a number would leave the meter nowhere on its scale.
    if (! std::isnan (peak))
        MeterDrawing::setPeakValue (meter, peak);

    // The meters have no listener, so setValue here only moves the bar.
    if (! std::isnan (level))
        meter.setValue (level, juce::sendNotificationAsync);
}

void BottomPanelComponent::setLeftVerticalSlierValue (float left1, float right1, float left2, float right2, float left3,
                                                      float right3, float left4, float right4, float leftPeak1,
                                                      float rightPeak1, float leftPeak2, float rightPeak2,
                                                      float leftPeak3, float rightPeak3, float leftPeak4,
                                                      float rightPeak4)
{
    // Each meter gets its own level and peak, so sending the right meter before the left one has
    // no effect on the result.
    showMeter (rightMeter1, right1, rightPeak1);
    showMeter (leftMeter1, left1, leftPeak1);
    showMeter (rightMeter2, right2, rightPeak2);
    showMeter (leftMeter2, left2, leftPeak2);
    showMeter (rightMeter3, right3, rightPeak3);
    showMeter (leftMeter3, left3, leftPeak3);
    showMeter (rightMeter4, right4, rightPeak4);
    showMeter (leftMeter4, left4, leftPeak4);
}
