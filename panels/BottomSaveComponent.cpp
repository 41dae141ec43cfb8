/*
 * Builds the system-information panel: two white labels for the versions, a picture button showing
 * the front panel, and painted captions for the maker and the model. setVersion cuts one version
 * string into the two label texts through the static helpers, so the labels stay blank until it is
 * called. Every position is a fixed pixel value in resized or paint, and each version label sits
 * just right of its painted caption.
 */
#include "panels/BottomSaveComponent.h"

#include "BinaryData.h"
#include "lookandfeel/PanelFace.h"

BottomSaveComponent::BottomSaveComponent()
{
    for (auto* label : {&firmwareLabel, &controlModuleLabel})
    {
        addAndMakeVisible (*label);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        // A single blank rather than an empty text; the label shows nothing visible until
        // setVersion replaces it.
        label->setText (" ", juce::dontSendNotification);
    }

    addAndMakeVisible (frontPanelButton);
    // ImageCache keeps the decoded picture, so a later load of the same bytes returns the cached
    // image instead of decoding again.
    const auto picture = juce::ImageCache::getFromMemory (BinaryData::frontpanel_png, BinaryData::frontpanel_pngSize);

    // A hit-test threshold of 1.0 is above every pixel's alpha: the picture
    // never takes the mouse and always shows in its normal state.
    frontPanelButton.setImages (true, true, true, picture, 1.0f, juce::Colours::transparentWhite, picture, 1.0f,
                                juce::Colours::transparentWhite, picture, 1.0f, juce::Colours::transparentWhite, 1.0f);
}

BottomSaveComponent::~BottomSaveComponent() = default;

juce::String BottomSaveComponent::firmwareText (const juce::String& version)
{
    // For "1234567" this gives "5.67". JUCE's substring clamps indices past the end, so "12345"
    // gives "5." and any string shorter than five characters gives just ".".
    return version.substring (4, 5) + "." + version.substring (5, 7);
}

juce::String BottomSaveComponent::controlModuleText (const juce::String& version)
{
    // For "1234567" this gives "1234"; a shorter string gives all of its characters.
    return version.substring (0, 4);
}

void BottomSaveComponent::setVersion (juce::String version)
{
    firmwareLabel.setText (firmwareText (version), juce::dontSendNotification);
    controlModuleLabel.setText (controlModuleText (version), juce::dontSendNotification);
}

void BottomSaveComponent::paint (juce::Graphics& g)
{
    PanelFace::paintTitled (g, getLocalBounds(), "SYSTEM INFO");

    struct Caption
    {
        const char* text;
        int x, y, width;
    };

    // Static, so the table is built once and shared by every instance; the last two rows are the
    // fixed values painted beside Manufacturer and Model.
    static const Caption captions[] = {
        {"Manufacturer:             ", 20, 120, 130},
        {"Model:                  ", 20, 150, 130},
        {"Firmware version:       ", 20, 180, 130},
        {"Control Module version: ", 20, 210, 130},
        {"Tovenmark", 160, 120, 60},
        {"QYD-1", 160, 150, 60},
    };

    // The captions' trailing blanks are invisible; left in, they count
    // towards the width and would cut a caption that fits short with "...".
    for (auto& caption : captions)
        g.drawText (juce::String (caption.text).trimEnd(), caption.x, caption.y, caption.width, 30,
                    juce::Justification::left, true);
}

void BottomSaveComponent::resized()
{
    // x 155 puts the values just past the 130-pixel captions that start at x 20, on the same rows,
    // y 180 and y 210.
    firmwareLabel.setBounds (155, 180, 60, 30);
    controlModuleLabel.setBounds (155, 210, 60, 30);
    frontPanelButton.setBounds (0, 40, 225, 60);
}
