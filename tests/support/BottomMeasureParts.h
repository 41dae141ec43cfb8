#pragma once

#include "panels/BottomMeasureComponent.h"

#include <gtest/gtest.h>

#include <functional>

// The measurement panel's widgets as a user finds them. Reset builds new
// bars, so the bars are looked up by where they sit, the newest first.
struct BottomMeasureParts
{
    explicit BottomMeasureParts (BottomMeasureComponent& p) : panel (p) {}

    template <typename Widget> Widget* find (std::function<bool (Widget&)> matches = nullptr)
    {
        for (int i = panel.getNumChildComponents(); --i >= 0;)
            if (auto* w = dynamic_cast<Widget*> (panel.getChildComponent (i)))
                if (matches == nullptr || matches (*w))
                    return w;

        ADD_FAILURE() << "no such widget";
        return nullptr;
    }

    juce::TextButton& button (const juce::String& text)
    {
        return *find<juce::TextButton> ([&] (juce::TextButton& b) { return b.getButtonText() == text; });
    }

    juce::ProgressBar& barAt (juce::Rectangle<int> bounds)
    {
        return *find<juce::ProgressBar> ([=] (juce::ProgressBar& b) { return b.getBounds() == bounds; });
    }

    juce::ProgressBar& pointBar (int k) { return barAt ({5 + 35 * (k - 1), 35, 30, 30}); }
    juce::ProgressBar& computeBar() { return barAt ({50, 75, 170, 6}); }
    juce::ProgressBar& uploadBar() { return barAt ({13, 150, 200, 5}); }
    juce::TextEditor& note() { return *find<juce::TextEditor>(); }
    juce::Label& label() { return *find<juce::Label>(); }

    // Whether any point's round bar is showing.
    bool anyPointBarShown()
    {
        for (int k = 1; k <= BottomMeasureComponent::numPoints; ++k)
            if (pointBar (k).isVisible())
                return true;

        return false;
    }

    // Timer ticks as the running phase's own, without waiting for them.
    void tick (int times)
    {
        for (int i = 0; i < times; ++i)
            panel.timerCallback();
    }

    BottomMeasureComponent& panel;
};
