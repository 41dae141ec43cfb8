/*
 * Frames the curve editor with gain labels on the left and frequency labels along the bottom. The
 * editor fills the page except a 25-pixel strip on the left and 30 pixels at the bottom, where
 * paint draws the axes and labels against a frame of the editor's own size.
 */
#include "curve/CurveDesignComponent.h"

#include "lookandfeel/PanelFace.h"

CurveDesignComponent::CurveDesignComponent()
{
    addAndMakeVisible (curveEditor);
}

CurveDesignComponent::~CurveDesignComponent() = default;

void CurveDesignComponent::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();

    g.fillAll (PanelFace::pageColour);
    g.setFont (10.0f);
    g.setColour (juce::Colours::grey);

    // Fixed places; they do not follow the editor's gain frame.
    const std::pair<const char*, int> gains[] = {{"6dB", 5},    {"3dB", 55},   {"0dB", 110},
                                                 {"-3dB", 162}, {"-6dB", 218}, {"-12dB", 290}};

    for (const auto& [text, y] : gains)
        g.drawText (text, 0, y, 30, 10, juce::Justification::centred);

    g.drawLine (30.0f, (float)(height - 30), (float)(width - 10), (float)(height - 30));
    g.drawLine (30.0f, 0.0f, 30.0f, (float)(height - 30));

    // The editor's axis, shifted by the editor's offset in this page.
    const CurveFrame editorFrame (width - 25, height - 30);
    // Adds the editor's 25-pixel left offset to the editor's own axis; each label is centred by
    // taking half its box width off.
    const auto axisX = [&] (double hz) { return (int)(25.0 + editorFrame.gridX (hz)); };

    const auto top = height - 20;
    g.drawText ("20", 25, top, 30, 10, juce::Justification::centred);
    g.drawText ("100", axisX (100.0) - 15, top, 30, 10, juce::Justification::centred);

    for (auto hz : {50, 200, 500, 1000, 2000, 5000, 10000})
    {
        const auto text = hz < 1000 ? juce::String (hz) : juce::String (hz / 1000) + "k";
        g.drawText (text, axisX (hz) - 20, top, 40, 10, juce::Justification::centred);
    }

    g.drawText ("20kHz", width - 35, height - 25, 40, 20, juce::Justification::left);
}

void CurveDesignComponent::resized()
{
    // These 25 and 30 pixel margins match the frame built in paint, which keeps the frequency
    // labels under the editor's grid lines.
    curveEditor.setBounds (25, 0, getWidth() - 25, getHeight() - 30);
}
