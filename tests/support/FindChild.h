#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The first descendant of the given type, depth first; nullptr when there is none.
template <typename Widget> Widget* findChildOf (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* w = dynamic_cast<Widget*> (child))
            return w;

        if (auto* w = findChildOf<Widget> (*child))
            return w;
    }

    return nullptr;
}
