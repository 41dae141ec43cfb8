#pragma once

#include "panels/LeftComponent.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <map>

// Finds the input panel's widgets the way a user tells them apart: buttons
// by their names, faders and the meter by their ranges.
struct LeftComponentParts
{
    explicit LeftComponentParts (LeftComponent& panel)
    {
        for (auto* c : panel.getChildren())
        {
            if (auto* b = dynamic_cast<juce::TextButton*> (c))
                buttons[b->getName()] = b;
            else if (auto* s = dynamic_cast<juce::Slider*> (c))
                (s->getMinimum() == 80.0 ? micGain : s->getInterval() == 0.0 ? meter : signal) = s;
        }
    }

    juce::TextButton& button (const juce::String& name) const
    {
        auto found = buttons.find (name);
        EXPECT_NE (found, buttons.end()) << name;
        return *found->second;
    }

    juce::TextButton& measure() const { return button ("Measure OFF"); }
    juce::TextButton& check() const { return button ("CHECK"); }
    juce::TextButton& left() const { return button ("L"); }
    juce::TextButton& right() const { return button ("R"); }
    juce::TextButton& stereo() const { return button ("STEREO"); }

    std::map<juce::String, juce::TextButton*> buttons;
    juce::Slider* micGain = nullptr;
    juce::Slider* signal = nullptr;
    juce::Slider* meter = nullptr;
};

// A click as the framework delivers it: posted, then run by the message loop.
inline void click (juce::Button& b)
{
    b.triggerClick();
    pumpMessages (20);
}

// Whether c itself takes clicks (the panel switches both flags together).
inline bool takesClicks (juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self;
}

inline juce::Colour textColourOf (juce::TextButton& b)
{
    return b.findColour (juce::TextButton::textColourOffId);
}

// Where a real click at the centre of c would land in the window: true when
// c or one of its children would receive it.
inline bool clickLandsIn (juce::Component& top, juce::Component& c)
{
    const auto centre = top.getLocalPoint (&c, c.getLocalBounds().getCentre());
    auto* hit = top.getComponentAt (centre);
    return hit == &c || c.isParentOf (hit);
}
