#pragma once

#include "panels/RightComponent.h"

// The output panel's widgets as a user finds them, in the order the panel
// adds them: input combo, bypass, MUTE, the two meters, MASTER.
struct RightComponentParts
{
    explicit RightComponentParts (RightComponent& panel)
        : combo (child<juce::ComboBox> (panel, 0)), bypass (child<juce::TextButton> (panel, 1)),
          mute (child<juce::TextButton> (panel, 2)), meter1 (child<juce::Slider> (panel, 3)),
          meter2 (child<juce::Slider> (panel, 4)), master (child<juce::Slider> (panel, 5))
    {
    }

    template <typename Widget> static Widget& child (RightComponent& panel, int index)
    {
        auto* widget = dynamic_cast<Widget*> (panel.getChildComponent (index));
        jassert (widget != nullptr);
        return *widget;
    }

    juce::ComboBox& combo;
    juce::TextButton& bypass;
    juce::TextButton& mute;
    juce::Slider& meter1;
    juce::Slider& meter2;
    juce::Slider& master;
};
