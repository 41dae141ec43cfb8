/*
 * Builds the system-settings panel and turns its combo choices into device commands. Each combo is
 * filled from a table of texts and ids, selected asynchronously, and listened to by this panel.
 * comboBoxChanged then sends the clock source and filter taps directly. An LFE FORMAT choice goes
 * through LfeFormat::forId, updates the static mymode read through getMyMode, and reaches the
 * output-band, response and measurement panels through the main view. The setters select with
 * asynchronous notification, so loaded values act like a user's choice.
 */
#include "panels/BottomSystemComponent.h"

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "link/LfeFormat.h"
#include "lookandfeel/PanelFace.h"

unsigned char BottomSystemComponent::mymode = 1;

BottomSystemComponent::BottomSystemComponent()
{
    // Reset on each construction, so a new panel starts from mode 1 whatever an earlier instance
    // left in the shared static.
    mymode = 1;

    struct Setup
    {
        juce::ComboBox& combo;
        juce::StringArray texts;
        juce::Array<int> ids;
        int startId;
    };

    // Ids need not be consecutive: the clock sources use 1, 5 and 6, which comboBoxChanged maps to
    // device sources 1, 2 and 3. The filter taps start on id 5, shown as "4096".
    const Setup setups[] = {
        {clockSourceCombo, {"Master 48k", "AES", "Word Clock"}, {1, 5, 6}, 1},
        {stereoFormatCombo, {"FULL RANGE", "2-WAY"}, {1, 2}, 1},
        {lfeFormatCombo, {"MAIN", "MAIN+1 SUB", "MAIN+2 SUB", "2-WAY", "3-WAY"}, {1, 2, 3, 4, 5}, 1},
        {filterTapCombo, {"256", "512", "1024", "2048", "4096"}, {1, 2, 3, 4, 5}, 5},
    };

    // The asynchronous selections reach the listener once the message loop
    // runs, after the whole main view exists: the start-up "MAIN" then
    // styles the output bands.
    for (const auto& s : setups)
    {
        addAndMakeVisible (s.combo);
        s.combo.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
        s.combo.setColour (juce::ComboBox::textColourId, juce::Colours::white);
        s.combo.setEnabled (true);
        s.combo.setJustificationType (juce::Justification::centred);

        // Texts and ids are paired by index, so each row must list as many ids as texts.
        for (int i = 0; i < s.texts.size(); ++i)
            s.combo.addItem (s.texts[i], s.ids[i]);

        s.combo.setSelectedId (s.startId, juce::sendNotificationAsync);
        s.combo.addListener (this);
        // The destructor sets the look-and-feel of all four combos back to nullptr, so none keeps
        // pointing at comboLook.
        s.combo.setLookAndFeel (&comboLook);
    }

    addAndMakeVisible (sampleClockLabel);
    sampleClockLabel.setJustificationType (juce::Justification::centred);
    sampleClockLabel.setEditable (false, false, false);
}

BottomSystemComponent::~BottomSystemComponent()
{
    for (auto* c : {&clockSourceCombo, &stereoFormatCombo, &lfeFormatCombo, &filterTapCombo})
        c->setLookAndFeel (nullptr);
}

void BottomSystemComponent::paint (juce::Graphics& g)
{
    PanelFace::paintTitled (g, getLocalBounds(), "SYSTEM SETTING");

    g.drawText ("CLOCK SOURCE", 20, 40, 100, 30, juce::Justification::left, true);
    g.drawText ("SAMPLE CLOCK", 20, 80, 100, 30, juce::Justification::left, true);
    g.drawText ("LFE FORMAT", 20, 120, 100, 30, juce::Justification::left, true);
    g.drawText ("FILTER TAP", 20, 160, 80, 30, juce::Justification::left, true);
    g.drawText ("SYSTEM LATENCY ", 20, 200, 110, 30, juce::Justification::left, true);
    // Fixed text; no control in this panel changes the latency shown.
    g.drawText ("0.25ms ", 155, 200, 100, 30, juce::Justification::left, true);
}

void BottomSystemComponent::resized()
{
    // The stereo format combo gets no bounds here, so it stays zero-sized and is never seen.
    clockSourceCombo.setBounds (120, 40, 100, 25);
    sampleClockLabel.setBounds (120, 80, 100, 25);
    lfeFormatCombo.setBounds (120, 120, 100, 25);
    filterTapCombo.setBounds (120, 160, 100, 25);
}

void BottomSystemComponent::comboBoxChanged (juce::ComboBox* c)
{
    if (c == &lfeFormatCombo)
    {
        lfeFormatChanged();
    }
    else if (c == &filterTapCombo)
    {
        // No item shown gives an empty text, so A,P 0.
        sendCommand.sendAPCommand (filterTapCombo.getText().getIntValue());
    }
    else if (c == &clockSourceCombo)
    {
        // Master 48k (id 1) also sends sample clock 1, while AES and Word Clock send only the
        // source. An id with no case, such as 0 when no item shows, sends nothing.
        switch (clockSourceCombo.getSelectedId())
        {
        case 1:
            sendCommand.sendClockSource (1);
            sendCommand.sendSampleClock (1);
            break;
        case 5:
            sendCommand.sendClockSource (2);
            break;
        case 6:
            sendCommand.sendClockSource (3);
            break;
        default:
            break;
        }
    }
}

void BottomSystemComponent::lfeFormatChanged()
{
    // forId gives nullptr for an id with no format, 0 included. Then mymode and the device keep
    // their values, but the repaint and the measurement reset below still run.
    const auto* format = LfeFormat::forId (lfeFormatCombo.getSelectedId());

    if (format != nullptr)
    {
        mymode = format->mode;
        sendCommand.sendFOCommand (format->outputCode);
    }

    // Without a main view above this panel, as while the view is still being built, the mode and
    // the F,O command are the only effects.
    auto* view = MainContentComponent::of (this);

    if (view == nullptr)
        return;

    if (format != nullptr)
        view->bottomPanelComponent.showLfeFormat (*format);

    // The response page's crossover markers depend on the LFE FORMAT.
    view->centerComponent.responsePage.repaint();

    // For every selection, id 0 included: a new band split makes earlier
    // measurements meaningless.
    view->bottomMeasureComponent.resetMeasureStatus();
}

int BottomSystemComponent::getMyMode()
{
    // Reads the shared static, so it works without an instance; it holds 1 from construction until
    // an LFE FORMAT with a format arrives.
    return mymode;
}

int BottomSystemComponent::getComboCSValue() const
{
    return clockSourceCombo.getSelectedId();
}

int BottomSystemComponent::getComboSFValue() const
{
    return stereoFormatCombo.getSelectedId();
}

int BottomSystemComponent::getComboSubValue() const
{
    return lfeFormatCombo.getSelectedId();
}

int BottomSystemComponent::getComboFilterValue() const
{
    return filterTapCombo.getSelectedId();
}

void BottomSystemComponent::setComboCSValue (int id)
{
    clockSourceCombo.setSelectedId (id, juce::sendNotificationAsync);
}

void BottomSystemComponent::setComboSFValue (int id)
{
    stereoFormatCombo.setSelectedId (id, juce::sendNotificationAsync);
}

void BottomSystemComponent::setComboSubValue (int id)
{
    lfeFormatCombo.setSelectedId (id, juce::sendNotificationAsync);
}

void BottomSystemComponent::setComboFilterValue (int id)
{
    filterTapCombo.setSelectedId (id, juce::sendNotificationAsync);
}

void BottomSystemComponent::setLabelSL (juce::String text)
{
    // The label only displays and has no listener here, so no notification is sent.
    sampleClockLabel.setText (text, juce::dontSendNotification);
}

juce::String BottomSystemComponent::getLabelSL() const
{
    return sampleClockLabel.getText();
}
