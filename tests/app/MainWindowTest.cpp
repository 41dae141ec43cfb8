/*
 * Checks the application's identity and the main view's structure. Children never get negative
 * sizes, even in a tiny view. Replies fed straight to the view's receiver reach its panels, the
 * children sit in a fixed back-to-front order, and the gaps between the panels are drawn black.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/KorvadApplication.h"
#include "app/MainComponent.h"
#include "tests/support/MessagePump.h"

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

    // Sizes from 0 by 0 up to 30 by 30; after each resize, every child's width and height must
    // stay at zero or above.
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

// The texts of every label inside a component.
static juce::StringArray labelTexts (juce::Component& c)
{
    juce::StringArray texts;

    // Depth first: a component's own label text comes before the texts of its children.
    if (auto* label = dynamic_cast<juce::Label*> (&c))
        texts.add (label->getText());

    for (auto* child : c.getChildren())
        texts.addArray (labelTexts (*child));

    return texts;
}

TEST (MainView, HandsTheReceiverItsPanels)
{
    MainContentComponent view{0};

    // The replies the view's receiver takes reach this view's panels.
    const juce::String unit ("127.0.0.1");
    // Set to the address the GN reply carries, and cleared after pumping so that other tests run
    // with no current unit.
    sendCommand.setCurrentIpAddr (unit);
    view.receiver.oscMessageReceived (Command::makeMessage ('G', 'N', -7.0f, unit));
    view.receiver.oscMessageReceived (Command::makeMessage ('L', 'V', 3, -4.0f));
    view.receiver.oscMessageReceived (Command::makeMessage ('I', 'L', -30.0f));
    view.receiver.oscMessageReceived (
        Command::makeMessage ('O', 'T', 100.0f, 200.0f, 300.0f, -60.0f, 1, 1, 0, 7, 8, 9));
    view.receiver.oscMessageReceived (Command::makeMessage ('S', 'C', 2, 5));
    view.receiver.oscMessageReceived (Command::makeMessage ('V', 'R', juce::String ("1000203")));
    // Pumping the message loop lets any updates the replies queued reach the panels before they
    // are read.
    pumpMessages (50);
    sendCommand.setCurrentIpAddr ({});

    EXPECT_FLOAT_EQ ((float)view.rightComponent.getMasterSliderValue(), -7.0f);
    EXPECT_FLOAT_EQ ((float)view.bottomPanelComponent.getSliderValueLevel3(), -4.0f);
    EXPECT_TRUE (view.leftComponent.getTopLabel()->getText().isNotEmpty());
    EXPECT_EQ (view.centerComponent.responsePage.getCurrentPosRed(), 9);
    EXPECT_TRUE (view.bottomSystemComponent.getLabelSL().isNotEmpty());
    // Some label of the save panel must read 2.03 after the VR reply; on failure, all its label
    // texts are printed, joined by bars.
    EXPECT_TRUE (labelTexts (view.bottomSaveComponent).contains ("2.03"))
        << labelTexts (view.bottomSaveComponent).joinIntoString ("|");

    // Children from back to front.
    const juce::Component* order[] = {&view.topComponent,           &view.leftComponent,
                                      &view.rightComponent,         &view.centerComponent,
                                      &view.bottomSystemComponent,  &view.bottomPanelComponent,
                                      &view.bottomMeasureComponent, &view.bottomSaveComponent};
    // Exactly eight children, compared index by index with order, so the right panel lies behind
    // the centre one.
    ASSERT_EQ (view.getNumChildComponents(), 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (view.getChildComponent (k), order[k]) << k;
}

TEST (MainView, BlackSeparatorsBetweenPanels)
{
    MainContentComponent view{0};
    // Each sampled point lies outside every panel: x 170 falls between the left panel (ending at
    // 169) and the centre (starting at 171), y 420 lies just above the bottom row, and both
    // corners fall outside the panels.
    const auto image = view.createComponentSnapshot (view.getLocalBounds());

    for (auto p : {juce::Point<int> (0, 0), juce::Point<int> (170, 200), juce::Point<int> (500, 420),
                   juce::Point<int> (1023, 719)})
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), juce::Colours::black.getARGB()) << p.toString();
}
