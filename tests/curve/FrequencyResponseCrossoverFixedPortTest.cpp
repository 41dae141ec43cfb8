// The response page inside the main view: its markers drive the output-band
// panel's crossover labels, and Apply CrossOver talks to a unit on loopback.

#include <gtest/gtest.h>

#include "tests/support/CurveTestHelpers.h"
#include "tests/support/FindChild.h"
#include "tests/support/MainViewWithUnit.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/SentCommands.h"

#include <climits>
#include <functional>

namespace
{
using Page = FrequencyResponseAndCrossoverComponent;

// Returns true only when the component takes clicks both for itself and for its children. The
// tests call the view deaf when this returns false.
bool listens (juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self && children;
}

struct ResponsePageWire : MainViewWithUnit
{
    void SetUp() override
    {
        MainViewWithUnit::SetUp();
        pumpMessages (50); // 100 ms in all for the panels' start-up notifications
        connect();
    }

    void TearDown() override
    {
        MainViewWithUnit::TearDown();
        // mymode is a static on BottomSystemComponent that one test sets to 5, so it is put back
        // to 1 to keep later tests starting from the same mode.
        BottomSystemComponent::mymode = 1;
    }

    // Paints the page as the screen would, which publishes its markers.
    juce::Image drawPage() { return page.createComponentSnapshot (page.getLocalBounds()); }

    // Sets the LFE format through the system panel, then pumps so its notifications run. The
    // device is then drained, so later sentCommands checks see only what the step under test sent.
    void chooseLfeFormat (int id)
    {
        view.bottomSystemComponent.setComboSubValue (id);
        pumpMessages();
        device.drain (20);
    }

    // PeerMouse works in view coordinates, so page positions are mapped into the view. The default
    // y of 150 sits mid-height on the page.
    juce::Point<float> inView (int pageX, int pageY = 150)
    {
        return view.getLocalPoint (&page, juce::Point<int> (pageX, pageY)).toFloat();
    }

    // Maps the component's centre from its parent's coordinates, where its bounds are given, into
    // the view's coordinates.
    juce::Point<float> centreInView (juce::Component& c)
    {
        return view.getLocalPoint (c.getParentComponent(), c.getBounds().getCentre()).toFloat();
    }

    // Ends Apply CrossOver's busy period at once.
    void endBusyPeriod()
    {
        // The timer is stopped first, so a real tick cannot add to the count. Six hand ticks are
        // what ends the busy period in BusyPeriodKeepsEveryPanelDeafForSixTicks.
        page.stopTimer();

        for (int tick = 1; tick <= 6; ++tick)
            page.timerCallback();
    }

    // Each helper returns the first child of that type found in the page.
    juce::TextButton& applyButton() { return *findChildOf<juce::TextButton> (page); }
    juce::ComboBox& slopeCombo() { return *findChildOf<juce::ComboBox> (page); }
    juce::ProgressBar& progressBar() { return *findChildOf<juce::ProgressBar> (page); }

    Page& page = view.centerComponent.responsePage;
    juce::Label& freq1Label = view.bottomPanelComponent.freq1Label;
    juce::Label& freq2Label = view.bottomPanelComponent.freq2Label;
};

// For each system mode and slope, Apply sends CP with the three marker positions, an HI for each
// band in use with the slope put in for S, an FO that depends on the mode, and CM 2. A mode
// outside the table (mymode 5) sends only CP and CM. NS messages are left out of the comparison.
// Every argument must go as an int, as the all-"i" type tags check. Traced for 2-WAY at slope id
// 2: HI 1 1 115 24 and HI 3 1 850 24.
TEST_F (ResponsePageWire, ApplyCrossOverSendsTheTableOfTheSystemMode)
{
    struct
    {
        const char* name;
        int lfeFormat; // 0: a system mode outside the table
        const char* expected;
    } const cases[] = {
        {"MAIN", 1, "CP 200 400 600|HI 1 1 20 S|FO 0|CM 2"},
        {"MAIN+1 SUB", 2, "CP 200 400 600|HI 1 1 115 S|FO 12|CM 2"},
        {"MAIN+2 SUB", 3, "CP 200 400 600|HI 1 1 115 S|FO 4|CM 2"},
        {"2-WAY", 4, "CP 200 400 600|HI 1 1 115 S|HI 3 1 850 S|FO 1|CM 2"},
        {"3-WAY", 5, "CP 200 400 600|HI 1 1 115 S|HI 3 1 850 S|FO 5|CM 2"},
        {"mode 5", 0, "CP 200 400 600|CM 2"},
    };

    page.setCurrentPosBlue (200);
    page.setCurrentPosGreen (400);
    page.setCurrentPosRed (600);

    for (const auto& c : cases)
    {
        if (c.lfeFormat != 0)
            chooseLfeFormat (c.lfeFormat);
        else
            BottomSystemComponent::mymode = 5;

        // Drawing publishes the markers, so it comes before Apply in each mode.
        drawPage();

        for (auto [slopeId, slope] : {std::pair (1, "12"), std::pair (2, "24"), std::pair (3, "36")})
        {
            // A new slope is only read when applied.
            slopeCombo().setSelectedId (slopeId, juce::sendNotificationSync);
            // Selecting a slope alone sends nothing; the slope reaches the unit only in Apply's
            // commands.
            EXPECT_TRUE (sentCommands (device, "CP HI FO CM").isEmpty()) << c.name;

            applyButton().triggerClick();
            pumpMessages();
            juce::StringArray lines;

            for (const auto& m : device.drain())
            {
                if (m.letters() == "NS")
                    continue;

                lines.add (describeCommand (m));
                EXPECT_EQ (m.typeTags, juce::String::repeatedString ("i", (int)m.args.size())) << describeCommand (m);
            }

            EXPECT_EQ (lines.joinIntoString ("|"), juce::String (c.expected).replace ("S", slope))
                << c.name << ", slope " << slope;
        }
    }
}

TEST_F (ResponsePageWire, BusyPeriodKeepsEveryPanelDeafForSixTicks)
{
    PeerMouse mouse (view);
    ASSERT_TRUE (mouse.ready());
    chooseLfeFormat (2); // the sub band in use, so its mute answers clicks

    const auto mute = centreInView (*view.bottomPanelComponent.bandMute1);
    const auto apply = centreInView (applyButton());
    const auto curveTab = centreInView (*view.centerComponent.curveDesignTab);

    // The click sends CP with blue at 34, its place before any move.
    mouse.click (apply);
    // The click started the real timer; stopping it leaves the ticks to the loop below, so their
    // count is exact.
    page.stopTimer(); // ticked by hand below
    EXPECT_EQ (sentCommands (device, "CP CM").joinIntoString ("|"), "CP 34 400 600|CM 2");
    EXPECT_TRUE (progressBar().isVisible());

    // Returns true if any of the three clicks got through: the mute or Apply sending MT or CP, or
    // the curve tab bringing the design page in front of this one.
    const auto clicksReachPanels = [&]
    {
        const auto wasMuted = BottomPanelComponent::m1mute;
        mouse.click (mute);
        mouse.click (apply);
        mouse.click (curveTab);
        // Stopped again in case a click reached Apply and started it.
        page.stopTimer();
        const auto sent = sentCommands (device, "MT CP");
        const auto curveInFront =
            view.centerComponent.getIndexOfChildComponent (&view.centerComponent.curveDesignPage) >
            view.centerComponent.getIndexOfChildComponent (&page);
        // The mute flag must flip exactly when something is sent, so a click that toggled the mute
        // without telling the unit would fail here.
        EXPECT_EQ (BottomPanelComponent::m1mute != wasMuted, ! sent.isEmpty());
        return ! sent.isEmpty() || curveInFront;
    };

    for (int tick = 1; tick <= 5; ++tick)
    {
        page.timerCallback();
        EXPECT_FALSE (clicksReachPanels()) << "tick " << tick;
        EXPECT_TRUE (progressBar().isVisible()) << "tick " << tick;
    }

    // Only the sixth tick hides the bar and stops the timer, after which the mute click sends MT 1
    // 1 and the curve tab brings the design page forward.
    page.timerCallback();
    EXPECT_FALSE (progressBar().isVisible());
    EXPECT_FALSE (page.isTimerRunning());

    mouse.click (mute);
    EXPECT_EQ (sentCommands (device, "MT").joinIntoString ("|"), "MT 1 1");
    mouse.click (curveTab);
    EXPECT_GT (view.centerComponent.getIndexOfChildComponent (&view.centerComponent.curveDesignPage),
               view.centerComponent.getIndexOfChildComponent (&page));
}

TEST_F (ResponsePageWire, BusyPeriodRunsOnTheTimerAndEndsInAMeasurementPhaseOnlyWithIt)
{
    // Apply starts a 200 ms timer and makes the view deaf at once. A measurement phase started
    // during the busy period keeps the view deaf past the sixth tick even though the bar hides.
    // After the phase is reset, a second busy period ends with the view listening.
    applyButton().triggerClick();
    pumpMessages (20);
    EXPECT_EQ (page.getTimerInterval(), 200);
    EXPECT_FALSE (listens (view));
    page.stopTimer();

    // A measurement phase started meanwhile holds the view deaf until it ends.
    auto& measurePanel = view.bottomMeasureComponent;
    measurePanel.ProcessButtonClicked();
    ASSERT_TRUE (measurePanel.isPhaseRunning());

    for (int tick = 1; tick <= 6; ++tick)
        page.timerCallback();

    EXPECT_FALSE (progressBar().isVisible());
    EXPECT_FALSE (listens (view));

    measurePanel.resetMeasureStatus();
    ASSERT_FALSE (measurePanel.isPhaseRunning());
    applyButton().triggerClick();
    pumpMessages (20);
    page.stopTimer();

    for (int tick = 1; tick <= 6; ++tick)
        page.timerCallback();

    EXPECT_TRUE (listens (view));
}

// A point, the processing or a reset that ends while Apply CrossOver's busy
// period runs leaves the view deaf until the busy period ends too.
TEST_F (ResponsePageWire, MeasurementPhaseEndingDuringTheBusyPeriodLeavesTheViewDeaf)
{
    auto& measurePanel = view.bottomMeasureComponent;

    // Each case starts a phase one way and ends it another: a press at 20, 50 starts point 1 and
    // hand ticks end it; the processing is ended by ticks; or the processing is ended by a reset.
    struct
    {
        const char* name;
        std::function<void()> start, end;
    } const cases[] = {
        {"point 1",
         [&] {
             measurePanel.mouseDown (mouseAt (measurePanel, {20.0f, 50.0f}));
         },
         [&]
         {
             // The panel's own timer is ticked by hand until its phase ends, so the test does not
             // wait on real time.
             while (measurePanel.isPhaseRunning())
                 measurePanel.timerCallback();
         }},
        {"the processing", [&] { measurePanel.ProcessButtonClicked(); },
         [&]
         {
             while (measurePanel.isPhaseRunning())
                 measurePanel.timerCallback();
         }},
        {"a reset", [&] { measurePanel.ProcessButtonClicked(); }, [&] { measurePanel.resetMeasureStatus(); }},
    };

    for (const auto& c : cases)
    {
        c.start();
        ASSERT_TRUE (measurePanel.isPhaseRunning()) << c.name;
        EXPECT_FALSE (listens (view)) << c.name;

        // Applied from the keyboard, as the mouse cannot reach the button.
        page.buttonClicked (&applyButton());
        page.stopTimer(); // ticked by hand below
        c.end();
        ASSERT_FALSE (measurePanel.isPhaseRunning()) << c.name;

        // With the phase already over, the view stays deaf through tick 5 and listens only after
        // the sixth, so clicks return only once both have ended.
        for (int tick = 1; tick <= 5; ++tick)
        {
            page.timerCallback();
            EXPECT_FALSE (listens (view)) << c.name << ", tick " << tick;
        }

        page.timerCallback();
        EXPECT_FALSE (progressBar().isVisible()) << c.name;
        EXPECT_TRUE (listens (view)) << c.name;
        // Drains what Apply sent, so each case starts with the device's queue empty.
        device.drain (20);
    }
}

TEST_F (ResponsePageWire, DraggedMarkersFollowTheMouseWithinTheirLimits)
{
    PeerMouse mouse (view);
    ASSERT_TRUE (mouse.ready());

    // Blue to 200: the crosshair while grabbed, and its frequency in the
    // first crossover label once drawn.
    mouse.down (inView (34));
    // While blue is grabbed the cursor is a crosshair, and it returns to normal on release. The
    // drag's y of 20 does not stop blue from reaching 200, which the next drawing publishes as
    // 115.
    EXPECT_EQ (page.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CrosshairCursor));
    mouse.drag (inView (120));
    mouse.drag (inView (200, 20));
    drawPage();
    EXPECT_EQ (freq1Label.getText(), "115");
    mouse.up (inView (200, 20));
    EXPECT_EQ (page.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    EXPECT_EQ (page.getCurrentPosBlue(), 200);
    EXPECT_EQ (BottomPanelComponent::freq1, 115);

    struct
    {
        const char* name;
        int blue, green, red, from, to;
        int blueAfter, greenAfter, redAfter;
    } const cases[] = {
        {"blue stops at 30", 100, 400, 600, 100, 2, 30, 400, 600},
        {"blue stops 40 before green", 100, 400, 600, 100, 500, 360, 400, 600},
        {"blue below 30 when green is below 70", 34, 60, 600, 34, 10, 20, 60, 600},
        {"green stops 40 after blue", 100, 400, 600, 400, 50, 100, 140, 600},
        {"green past the right border", 100, 400, 600, 400, 800, 100, 800, 600},
        {"red stops at the right border", 100, 400, 600, 600, 800, 100, 400, 713},
        {"red has no lower limit", 100, 400, 600, 600, -20, 100, 400, -20},
        {"two within reach move together", 100, 400, 103, 101, 250, 250, 400, 250},
        {"a press beside every marker grabs none", 100, 400, 600, 106, 250, 100, 400, 600},
    };

    for (const auto& c : cases)
    {
        page.setCurrentPosBlue (c.blue);
        page.setCurrentPosGreen (c.green);
        page.setCurrentPosRed (c.red);
        mouse.down (inView (c.from));
        // Dragging through the midpoint gives the page two drag events before release.
        mouse.drag (inView ((c.from + c.to) / 2));
        mouse.drag (inView (c.to));
        mouse.up (inView (c.to));
        EXPECT_EQ (page.getCurrentPosBlue(), c.blueAfter) << c.name;
        EXPECT_EQ (page.getCurrentPosGreen(), c.greenAfter) << c.name;
        EXPECT_EQ (page.getCurrentPosRed(), c.redAfter) << c.name;
    }
}

TEST_F (ResponsePageWire, HiddenGreenMarkerIsGrabbedAndSentButNotPublished)
{
    PeerMouse mouse (view);
    ASSERT_TRUE (mouse.ready());
    // In modes 1 to 3 the green marker is hidden, yet a press at 402 still grabs it and moves it
    // to 500. The second label keeps the 777 set here, while Apply's CP carries 500.
    view.bottomPanelComponent.setFreq2 (777);

    for (int lfeFormat : {1, 2, 3})
    {
        chooseLfeFormat (lfeFormat);
        page.setCurrentPosGreen (400);
        mouse.down (inView (402));
        mouse.drag (inView (500));
        mouse.up (inView (500));
        drawPage();

        EXPECT_EQ (page.getCurrentPosGreen(), 500) << lfeFormat;
        EXPECT_EQ (freq2Label.getText(), "777") << lfeFormat;
        applyButton().triggerClick();
        EXPECT_EQ (sentCommands (device, "CP")[0], "CP 34 500 600") << lfeFormat;
        // Ends the busy period so the next mode's press and Apply click get through.
        endBusyPeriod();
    }

    // Shown in 2-WAY, it publishes.
    chooseLfeFormat (4);
    drawPage();
    EXPECT_EQ (freq2Label.getText(), "2320");
    EXPECT_EQ (BottomPanelComponent::freq2, 2320);
}

TEST_F (ResponsePageWire, MarkersPublishWhereverTheirFrequencyCanBeWritten)
{
    chooseLfeFormat (4);
    drawPage();
    // In 2-WAY with blue at 34 and green at 400, the labels read 21 and 850.
    EXPECT_EQ (freq1Label.getText(), "21");
    EXPECT_EQ (BottomPanelComponent::freq1, 21);
    EXPECT_EQ (freq2Label.getText(), "850");

    // Off the page (dragged, a device reply or a parameter file): their own
    // frequency while the label can carry it, the nearer border's beyond.
    // Apply CrossOver's H,I always goes with the position its C,P sends.
    struct
    {
        int blue, green;
        const char *freq1, *freq2;
    } const cases[] = {
        {-20, 760, "13", "32200"},
        {-1, 723, "15", "22100"},
        {-1000, 100000, "1", "999900"},
        {INT_MIN, INT_MAX, "1", "999900"},
    };

    for (const auto& c : cases)
    {
        page.setCurrentPosBlue (c.blue);
        page.setCurrentPosGreen (c.green);
        drawPage();

        EXPECT_EQ (freq1Label.getText(), c.freq1) << c.blue;
        EXPECT_EQ (freq2Label.getText(), c.freq2) << c.green;

        page.buttonClicked (&applyButton());
        endBusyPeriod();
        EXPECT_EQ (sentCommands (device, "CP HI").joinIntoString ("|"),
                   juce::String ("CP ") + juce::String (c.blue) + " " + juce::String (c.green) + " 600|HI 1 1 " +
                       c.freq1 + " 24|HI 3 1 " + c.freq2 + " 24");
    }

    // Back on the page.
    page.setCurrentPosBlue (200);
    page.setCurrentPosGreen (650);
    // Back on the page, blue at 200 and green at 650 publish 115 and 10600 again.
    drawPage();
    EXPECT_EQ (freq1Label.getText(), "115");
    EXPECT_EQ (freq2Label.getText(), "10600");
    EXPECT_EQ (BottomPanelComponent::freq2, 10600);
}

TEST_F (ResponsePageWire, GreenDraggedPastTheRightBorderSendsItsOwnFrequency)
{
    PeerMouse mouse (view);
    ASSERT_TRUE (mouse.ready());
    chooseLfeFormat (4);
    page.setCurrentPosGreen (500);
    drawPage();
    EXPECT_EQ (freq2Label.getText(), "2320");

    mouse.down (inView (500));
    mouse.drag (inView (650));
    mouse.drag (inView (760));
    // Drawing during the drag publishes the frequency for 760, past the 723-pixel border, before
    // the mouse is released. Apply then sends 32200 in HI 3 beside CP 760, with FO 1 for 2-WAY.
    drawPage();
    mouse.up (inView (760));
    ASSERT_EQ (page.getCurrentPosGreen(), 760);
    EXPECT_EQ (freq2Label.getText(), "32200");
    EXPECT_EQ (BottomPanelComponent::freq2, 32200);

    page.buttonClicked (&applyButton());
    endBusyPeriod();
    EXPECT_EQ (sentCommands (device, "CP HI FO CM").joinIntoString ("|"),
               "CP 34 760 600|HI 1 1 21 24|HI 3 1 32200 24|FO 1|CM 2");
}

// The green marker in 2-WAY and 3-WAY: its colour, "Middle" to its right
// (nothing to its left) and its frequency box; none in the other modes.
TEST_F (ResponsePageWire, GreenMarkerIsDrawnWithMiddleAndItsBox)
{
    // The marker's drawn colour, checked from its top at y 1 down to y 296. At y 297 the grey axis
    // line lies below the editor.
    const juce::Colour green (222, 106, 16);
    page.setCurrentPosGreen (400);

    for (int lfeFormat : {4, 5})
    {
        chooseLfeFormat (lfeFormat);
        const auto image = drawPage();

        for (auto p : {juce::Point<int> (400, 3), {396, 1}, {404, 1}, {400, 12}, {400, 150}, {400, 296}})
            EXPECT_EQ (image.getPixelAt (p.x, p.y), green) << lfeFormat << " at " << p.toString();

        EXPECT_EQ (image.getPixelAt (400, 297), juce::Colours::grey) << lfeFormat;
        EXPECT_NE (image.getPixelAt (392, 5), green) << lfeFormat;
        EXPECT_TRUE (PixelChecks::hasWhite (image, {410, 0, 40, 20})) << lfeFormat;  // "Middle"
        EXPECT_FALSE (PixelChecks::hasWhite (image, {320, 0, 75, 14})) << lfeFormat; // no band to its left
        // These grey pixels lie on the frequency box that holds "850Hz" beside the marker. In
        // modes 1 to 3 neither is drawn.
        EXPECT_EQ (image.getPixelAt (440, 33), juce::Colours::grey) << lfeFormat;
        EXPECT_EQ (image.getPixelAt (403, 16), juce::Colours::grey) << lfeFormat;
        EXPECT_TRUE (PixelChecks::hasWhite (image, {402, 15, 40, 20})) << lfeFormat; // "850Hz"
    }

    for (int lfeFormat : {1, 2, 3})
    {
        chooseLfeFormat (lfeFormat);
        const auto image = drawPage();

        EXPECT_EQ (image.getPixelAt (400, 3), PixelChecks::pageColour) << lfeFormat;
        EXPECT_FALSE (PixelChecks::hasWhite (image, {402, 0, 48, 35})) << lfeFormat;
        EXPECT_NE (image.getPixelAt (440, 33), juce::Colours::grey) << lfeFormat;
    }
}

TEST_F (ResponsePageWire, TypingIntoACrossoverLabelKeepsItsEditorUntilItCloses)
{
    // While the editor is open, drawing does not overwrite the typed 1234, even after blue moves
    // to 200.
    chooseLfeFormat (4);
    drawPage();
    freq1Label.showEditor();
    ASSERT_TRUE (freq1Label.isBeingEdited());
    freq1Label.getCurrentTextEditor()->setText ("1234", false);

    page.setCurrentPosBlue (200);
    drawPage();
    drawPage();
    ASSERT_TRUE (freq1Label.isBeingEdited());
    EXPECT_EQ (freq1Label.getCurrentTextEditor()->getText(), "1234");

    // Closed: the marker's frequency that came meanwhile holds at once, as
    // the next drawing would give it, so Apply CrossOver sends that.
    freq1Label.hideEditor (false);
    EXPECT_EQ (freq1Label.getText(), "115");
    EXPECT_EQ (BottomPanelComponent::freq1, 115);

    // Also when the edit ends without a change.
    freq1Label.showEditor();
    page.setCurrentPosBlue (450);
    drawPage();
    ASSERT_TRUE (freq1Label.isBeingEdited());
    // Closing with true after blue moved to 450 still gives 1400 once messages are pumped. Without
    // an open editor, moving blue to 400 shows 850 on the next drawing.
    freq1Label.hideEditor (true);
    pumpMessages (20);
    EXPECT_EQ (freq1Label.getText(), "1400");
    EXPECT_EQ (BottomPanelComponent::freq1, 1400);

    // A label nobody is typing into follows at once.
    page.setCurrentPosBlue (400);
    drawPage();
    EXPECT_EQ (freq1Label.getText(), "850");
}
} // namespace
