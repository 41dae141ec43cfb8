/*
 * Tests the system-settings panel on its own, with no main view or unit, so nothing is sent. It
 * covers the starting selections, how setters and getters treat ids with no item, and how the LFE
 * FORMAT choice maps to the mode read through the static getMyMode(). It also covers the sample
 * clock label and the children's layout. Each test builds a fresh LoosePanel, which pumps messages
 * once so start-up notifications have already run.
 */
#include <gtest/gtest.h>

#include "panels/BottomSystemComponent.h"
#include "tests/support/MessagePump.h"

namespace
{
// A panel on its own at the size the main view gives it, with its start-up
// notifications already run. No unit is chosen, so nothing is sent.
struct LoosePanel
{
    LoosePanel()
    {
        panel.setSize (225, 298);
        // Runs the panel's start-up notifications so the tests see settled selections.
        pumpMessages (20);
    }

    BottomSystemComponent panel;
};
} // namespace

TEST (BottomSystemComponent, StartsWithMaster48kFullRangeMainAnd4096Taps)
{
    LoosePanel p;

    EXPECT_EQ (p.panel.getComboCSValue(), 1);
    EXPECT_EQ (p.panel.getComboSFValue(), 1);
    EXPECT_EQ (p.panel.getComboSubValue(), 1);
    EXPECT_EQ (p.panel.getComboFilterValue(), 5);
    EXPECT_EQ (BottomSystemComponent::getMyMode(), 1);
    EXPECT_EQ (p.panel.getLabelSL(), "");
}

// The setters select by id; an id without an item leaves the combo showing
// none, so its getter returns 0.
TEST (BottomSystemComponent, SettersSelectByIdAndGettersReturnZeroForNoItem)
{
    // Holds pointer-to-member setter and getter, so one loop covers all four combos.
    struct Case
    {
        const char* name;
        void (BottomSystemComponent::*set) (int);
        int (BottomSystemComponent::*get)() const;
        int id;
        int expected;
    };

    using B = BottomSystemComponent;
    const Case cases[] = {
        {"clock AES", &B::setComboCSValue, &B::getComboCSValue, 5, 5},
        {"clock Word Clock", &B::setComboCSValue, &B::getComboCSValue, 6, 6},
        {"clock id 2 has no item", &B::setComboCSValue, &B::getComboCSValue, 2, 0},
        {"clock id -7", &B::setComboCSValue, &B::getComboCSValue, -7, 0},
        {"stereo 2-WAY", &B::setComboSFValue, &B::getComboSFValue, 2, 2},
        {"stereo id 3 has no item", &B::setComboSFValue, &B::getComboSFValue, 3, 0},
        {"LFE 3-WAY", &B::setComboSubValue, &B::getComboSubValue, 5, 5},
        {"LFE id 0", &B::setComboSubValue, &B::getComboSubValue, 0, 0},
        {"taps 1024", &B::setComboFilterValue, &B::getComboFilterValue, 3, 3},
        {"taps id 9 has no item", &B::setComboFilterValue, &B::getComboFilterValue, 9, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh panel per case, so every case starts from the start-up selections.
        LoosePanel p;
        (p.panel.*c.set) (c.id);
        EXPECT_EQ ((p.panel.*c.get)(), c.expected) << "right after the call";
        pumpMessages (20);
        // Checked again after pumping, so no queued notification changes the selection later.
        EXPECT_EQ ((p.panel.*c.get)(), c.expected);
    }
}

TEST (BottomSystemComponent, LfeFormatSetsTheSystemModeAndAnEmptyChoiceKeepsIt)
{
    LoosePanel p;

    // Pairs of (id, expected mode), run in order on one panel. Ids 2 to 4 give the same number, 5
    // gives 6, and 0 and 42 have no item and keep the previous 6. Id 1 goes back to 1.
    const std::pair<int, int> steps[] = {{2, 2}, {3, 3}, {4, 4}, {5, 6}, {0, 6}, {42, 6}, {1, 1}};

    for (const auto& [id, mode] : steps)
    {
        p.panel.setComboSubValue (id);
        pumpMessages (20);
        EXPECT_EQ (BottomSystemComponent::getMyMode(), mode) << "id " << id;
    }
}

TEST (BottomSystemComponent, SampleClockLabelShowsWhatItIsGiven)
{
    LoosePanel p;

    // Includes an empty and a 300-character text; the label hands each back unchanged.
    const juce::String texts[] = {"48k Hz", "Not Support", "", juce::String::repeatedString ("9", 300)};

    for (const auto& text : texts)
    {
        p.panel.setLabelSL (text);
        EXPECT_EQ (p.panel.getLabelSL(), text);
    }
}

TEST (BottomSystemComponent, LaysOutTheCombosAndLabel)
{
    LoosePanel p;
    std::vector<juce::Rectangle<int>> bounds;

    // Children come in the order they were added, so the sample clock label is last though it sits
    // at y 80. The never-sized stereo combo has empty bounds.
    for (auto* c : p.panel.getChildren())
        bounds.push_back (c->getBounds());

    // clock source, stereo format (never given a size), LFE FORMAT, filter taps, sample clock
    const std::vector<juce::Rectangle<int>> expected{
        {120, 40, 100, 25}, {}, {120, 120, 100, 25}, {120, 160, 100, 25}, {120, 80, 100, 25}};
    EXPECT_EQ (bounds, expected);
}
