/*
 * Checks the top bar on its own: its starting state, where its children sit inside the 1022 by 58
 * bounds the fixture gives it, the pixels its paint leaves, how a click on a unit button sets
 * selectedUnit, the sender's address and each column's colours, and how the file menu's static
 * callback moves menuTick. Each TEST_F gets a fresh bar from the TopBar fixture, whose destructor
 * clears the address of the global sendCommand so a chosen unit does not carry into the next test.
 * Light colours are read back from rendered snapshots, not from colour ids alone.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "tests/panels/TopComponentTestHelpers.h"
#include "tests/support/MessagePump.h"
#include "tests/support/PixelChecks.h"

namespace
{
// A bar at its size in the main view. The unit texts used here are not
// addresses, so the command sender drops what a choice would send.
class TopBar : public ::testing::Test
{
protected:
    TopBar() { bar.setBounds (1, 1, 1022, 58); }
    ~TopBar() override { sendCommand.setCurrentIpAddr ({}); }

    // Gives the buttons distinct texts, "unit-1" to "unit-4" in column order, so the sender's
    // current address tells which button was clicked.
    void nameUnits()
    {
        int k = 1;

        for (auto* button : unitButtonsOf (bar))
            button->setButtonText ("unit-" + juce::String (k++));
    }

    TopComponent bar;
};
} // namespace

TEST_F (TopBar, StartsWithNoUnitAndTheDefaultTexts)
{
    EXPECT_EQ (bar.connectButton->getButtonText(), "Connect");
    EXPECT_EQ (bar.selectedUnit, 0);
    EXPECT_EQ (bar.missedBeats, 0);
    // timepasted is static and so shared by every bar; 15 is its starting value.
    EXPECT_EQ (TopComponent::timepasted, 15);
    EXPECT_EQ (bar.getThreadName(), "network status");
    // The bar is itself a thread, started by its constructor.
    EXPECT_TRUE (bar.isThreadRunning());

    for (auto* button : unitButtonsOf (bar))
        EXPECT_EQ (button->getButtonText(), "0.0.0.0");

    int k = 1;

    for (auto* name : namesOf (bar))
    {
        EXPECT_EQ (name->getText(), "UNIT" + juce::String (k++));
        EXPECT_TRUE (name->isEditableOnSingleClick());
        EXPECT_FALSE (name->isEditableOnDoubleClick());
        EXPECT_FALSE (name->doesLossOfFocusDiscardChanges());
        EXPECT_EQ (name->getMinimumHorizontalScale(), 1.0f);
        EXPECT_EQ (name->getJustificationType(), juce::Justification::centred);
        EXPECT_TRUE (name->isVisible());
    }

    auto textButtons = std::vector<juce::TextButton*>{bar.connectButton.get()};

    for (auto* button : unitButtonsOf (bar))
        textButtons.push_back (button);

    for (auto* button : textButtons)
    {
        EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), juce::Colours::black);
        EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), juce::Colours::white);
        EXPECT_EQ (&button->getLookAndFeel(), &bar.buttonLook);
        EXPECT_TRUE (button->isVisible());
    }

    // Before any choice every light shows its built colours in all three states.
    for (auto* light : lightsOf (bar))
        EXPECT_EQ (shownColours (*light), builtColours);

    EXPECT_EQ (shownColours (*bar.menuButton),
               (ShapeColours{juce::Colours::grey, juce::Colours::whitesmoke, juce::Colours::orange}));

    // The normal image keeps its own 295 by 132 size, not the button's 90 by 54.
    const auto logo = bar.logoButton.getNormalImage();
    EXPECT_EQ (logo.getWidth(), 295);
    EXPECT_EQ (logo.getHeight(), 132);
}

TEST_F (TopBar, LaysOutItsColumns)
{
    struct Placement
    {
        juce::Component* child;
        juce::Rectangle<int> bounds;
    };

    // Name columns start 128 px apart except the last step (606 to 733, 127 px); each light sits 5
    // px left of its name and 20 px lower, and each address button 20 px right of its light.
    const std::vector<Placement> table = {
        {&bar.logoButton, {8, 3, 90, 54}},           {&bar.unitName1, {350, 10, 102, 20}},
        {&bar.unitName2, {478, 10, 102, 20}},        {&bar.unitName3, {606, 10, 102, 20}},
        {&bar.unitName4, {733, 10, 102, 20}},        {bar.unitLight1.get(), {345, 30, 20, 20}},
        {bar.unitLight2.get(), {473, 30, 20, 20}},   {bar.unitLight3.get(), {601, 30, 20, 20}},
        {bar.unitLight4.get(), {728, 30, 20, 20}},   {bar.unitAddress1.get(), {370, 30, 83, 20}},
        {bar.unitAddress2.get(), {498, 30, 83, 20}}, {bar.unitAddress3.get(), {626, 30, 83, 20}},
        {bar.unitAddress4.get(), {753, 30, 83, 20}}, {bar.connectButton.get(), {877, 15, 80, 30}},
        {bar.menuButton.get(), {967, 20, 40, 20}},
    };

    for (const auto& p : table)
    {
        EXPECT_EQ (p.child->getBounds(), p.bounds) << p.child->getName();
        // Each child must hang directly off the bar, not off an inner container.
        EXPECT_EQ (p.child->getParentComponent(), &bar);
    }
}

TEST_F (TopBar, PaintsTheFaceWithItsColumnLines)
{
    // The image has the bar's width and height; paint draws in local coordinates, so the bar's (1,
    // 1) position does not shift it.
    juce::Image image (juce::Image::ARGB, 1022, 58, true);
    {
        juce::Graphics g (image);
        bar.paint (g);
    }

    // Top, middle and bottom rows show that each of the six column lines runs the full height.
    for (int x : {102, 340, 468, 596, 723, 851})
        for (int y : {0, 29, 57})
            EXPECT_EQ (image.getPixelAt (x, y), juce::Colours::grey) << x << "," << y;

    // The face on both sides of a line shows that the lines are one pixel wide.
    for (int x : {101, 103, 200, 339, 341, 850, 852})
        EXPECT_EQ (image.getPixelAt (x, 29), PixelChecks::face) << x;

    // The four edges are grey too: the face has a one-pixel outline.
    EXPECT_EQ (image.getPixelAt (0, 20), juce::Colours::grey);
    EXPECT_EQ (image.getPixelAt (1021, 20), juce::Colours::grey);
    EXPECT_EQ (image.getPixelAt (500, 0), juce::Colours::grey);
    EXPECT_EQ (image.getPixelAt (500, 57), juce::Colours::grey);
}

TEST_F (TopBar, ChoosingAUnitMakesItCurrentAndColoursItsColumn)
{
    nameUnits();

    // Choosing 1 twice in a row checks that choosing the chosen unit again keeps it chosen and the
    // other columns as they were.
    for (int unit : {2, 4, 1, 1, 3})
    {
        auto buttons = unitButtonsOf (bar);
        bar.buttonClicked (buttons[(size_t)unit - 1]);

        EXPECT_EQ (bar.selectedUnit, unit);
        // The sender takes the button's text as its address even though it is not one.
        EXPECT_EQ (sendCommand.getCurrentIpAddr(), "unit-" + juce::String (unit));

        for (int k = 1; k <= 4; ++k)
        {
            const auto isChosen = k == unit;
            EXPECT_EQ (buttons[(size_t)k - 1]->findColour (juce::TextButton::textColourOffId),
                       isChosen ? juce::Colours::lightgreen : juce::Colours::white)
                << "unit " << unit << ", button " << k;
            EXPECT_EQ (shownColours (*lightsOf (bar)[(size_t)k - 1]), isChosen ? chosenColours : otherColours)
                << "unit " << unit << ", light " << k;
        }
    }
}

TEST_F (TopBar, TheShownNameFollowsUnitNameRepliesOfTheChosenUnitOnly)
{
    // With no unit chosen, a name reply changes no label.
    bar.setUnitName ("Front");
    for (auto* name : namesOf (bar))
        EXPECT_TRUE (name->getText().startsWith ("UNIT"));

    nameUnits();
    bar.buttonClicked (bar.unitAddress3.get());
    bar.setUnitName ("Front");

    EXPECT_EQ (bar.unitName1.getText(), "UNIT1");
    EXPECT_EQ (bar.unitName2.getText(), "UNIT2");
    EXPECT_EQ (bar.unitName3.getText(), "Front");
    EXPECT_EQ (bar.unitName4.getText(), "UNIT4");
}

TEST (TopBarMenu, HasFiveItemsAndTicksTheLastChoice)
{
    const juce::StringArray texts{"Save Target Curve File", "Load Target Curve File", "Save Parameter File",
                                  "Load Parameter File", "update File"};

    // Item ids are 1-based and the tick 0-based, so tick t ticks item t + 1; tick -1 ticks none.
    for (int tick = -1; tick <= 4; ++tick)
    {
        const auto menu = TopComponent::makeFileMenu (tick);
        juce::PopupMenu::MenuItemIterator it (menu);
        int k = 0;

        while (it.next())
        {
            const auto& item = it.getItem();
            ++k;
            EXPECT_EQ (item.itemID, k);
            EXPECT_EQ (item.text, texts[k - 1]);
            EXPECT_TRUE (item.isEnabled);
            EXPECT_EQ (item.isTicked, k == tick + 1) << "tick " << tick << ", item " << k;
        }

        EXPECT_EQ (k, 5);
    }
}

TEST_F (TopBar, EachMenuChoiceSetsTheTickAndADismissedMenuKeepsIt)
{
    EXPECT_EQ (bar.menuTick, -1);

    struct Choice
    {
        int result;
        int tickAfter;
    };

    // 5 starts an updater that is not installed here: the start fails
    // without a word and the tick still moves.
    const std::vector<Choice> table = {{4, 3}, {0, 3}, {1, 0}, {2, 1}, {5, 4}, {3, 2}, {99, 2}};

    for (const auto& c : table)
    {
        TopComponent::menuStaticCallback (c.result, &bar);
        EXPECT_EQ (bar.menuTick, c.tickAfter) << "after result " << c.result;
    }

    // A null bar pointer must be ignored rather than dereferenced.
    TopComponent::menuStaticCallback (1, nullptr); // the bar is gone: nothing happens
}

// Needs a display (the suite runs under Xvfb). Without a window manager the
// menu closes again at once, as a dismissed menu: nothing is run or ticked.
TEST_F (TopBar, TheMenuButtonShowsTheMenuAndADismissedMenuChangesNothing)
{
    bar.setVisible (true);
    bar.addToDesktop (0);
    // Sets the tick to 2 beforehand, so the check after dismissal shows it was kept.
    bar.menuCallback (3);

    // The menu's window is added after the existing desktop components, at index windowsBefore.
    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
    bar.buttonClicked (bar.menuButton.get());

    // A menu window of its own, below the button, with the five items.
    ASSERT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore + 1);
    auto* menu = juce::Desktop::getInstance().getComponent (windowsBefore);
    ASSERT_NE (menu, nullptr);
    EXPECT_TRUE (menu->isVisible());
    EXPECT_GE (menu->getScreenY(), bar.menuButton->getScreenBounds().getBottom());
    // One child component per menu item.
    EXPECT_EQ (menu->getNumChildComponents(), 5);

    // Messages are pumped before and after dismissal so the menu's opening and asynchronous
    // closing both finish.
    pumpMessages (100);
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages (100);

    EXPECT_EQ (bar.menuTick, 2);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
}

TEST (TopBarLifetime, ClosingWhileIdleIsPrompt)
{
    auto bar = std::make_unique<TopComponent>();
    juce::Thread::sleep (50); // the thread is in its pause now

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Destruction must stop the thread; a limit far below the 1000 ms waits shows it is woken
    // rather than left to finish its pause.
    bar.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 250.0); // the waits last 1000 ms
}
