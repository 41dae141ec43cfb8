/*
 * Builds the main view at its fixed size and checks each panel's bounds against an exact
 * rectangle, naming any panel that is off.
 */
#include <gtest/gtest.h>

#include "app/MainComponent.h"

TEST (MainView, LayoutAtTheFixedSize)
{
    MainContentComponent view{0}; // any free reply port, none of the device's
    ASSERT_EQ (view.getLocalBounds(), juce::Rectangle<int> (0, 0, 1024, 720));

    // Two-pixel gaps part the cells: the top panel ends at y 59 and the middle row starts at 61,
    // while the right panel reaches the edge at 1024.
    const std::pair<juce::Component*, juce::Rectangle<int>> cells[] = {
        {&view.topComponent, {1, 1, 1022, 58}},
        {&view.leftComponent, {1, 61, 168, 358}},
        {&view.centerComponent, {171, 61, 723, 358}},
        {&view.rightComponent, {896, 61, 128, 358}},
        {&view.bottomSystemComponent, {569, 421, 225, 298}},
        {&view.bottomPanelComponent, {228, 421, 339, 298}},
        {&view.bottomMeasureComponent, {1, 421, 225, 298}},
        {&view.bottomSaveComponent, {796, 421, 227, 298}},
    };

    for (const auto& [component, expected] : cells)
        EXPECT_EQ (component->getBounds(), expected) << component->getName();
}
