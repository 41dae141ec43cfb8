#include <gtest/gtest.h>

#include "app/KorvadApplication.h"
#include "app/MainComponent.h"

TEST (MainWindow, TheApplicationIdentifiesItself)
{
    KorvadApplication app;
    EXPECT_EQ (app.getApplicationName(), "QYD");
    EXPECT_EQ (app.getApplicationVersion(), "1.0.0");
    EXPECT_TRUE (app.moreThanOneInstanceAllowed());
}

TEST (MainView, SizesClampAtZeroWhenTheViewIsTiny)
{
    MainContentComponent view{0}; // any free reply port, none of the device's

    for (auto size :
         {juce::Point<int> (1, 10), juce::Point<int> (0, 0), juce::Point<int> (2, 23), juce::Point<int> (30, 30)})
    {
        view.setSize (size.x, size.y);

        for (auto* child : view.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0) << size.toString();
            EXPECT_GE (child->getHeight(), 0) << size.toString();
        }
    }
}

TEST (MainView, HandsTheReceiverItsPanels)
{
    MainContentComponent view{0};
    EXPECT_EQ (view.receiver.leftComponent, &view.leftComponent);
    EXPECT_EQ (view.receiver.bottomPanelComponent, &view.bottomPanelComponent);
    EXPECT_EQ (view.receiver.rightComponent, &view.rightComponent);
    EXPECT_EQ (view.receiver.centerComponent, &view.centerComponent);
    EXPECT_EQ (view.receiver.bottomSystemComponent, &view.bottomSystemComponent);
    EXPECT_EQ (view.receiver.bottomSaveComponent, &view.bottomSaveComponent);
    EXPECT_EQ (view.receiver.topComponent, &view.topComponent);

    // Children from back to front.
    const juce::Component* order[] = {&view.topComponent,           &view.leftComponent,
                                      &view.rightComponent,         &view.centerComponent,
                                      &view.bottomSystemComponent,  &view.bottomPanelComponent,
                                      &view.bottomMeasureComponent, &view.bottomSaveComponent};
    ASSERT_EQ (view.getNumChildComponents(), 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (view.getChildComponent (k), order[k]) << k;
}

TEST (MainView, BlackSeparatorsBetweenPanels)
{
    MainContentComponent view{0};
    const auto image = view.createComponentSnapshot (view.getLocalBounds());

    for (auto p : {juce::Point<int> (0, 0), juce::Point<int> (170, 200), juce::Point<int> (500, 420),
                   juce::Point<int> (1023, 719)})
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), juce::Colours::black.getARGB()) << p.toString();
}
