/*
 * Tests the input panel on its own: its starting state, the fixed rectangles of its widgets, how
 * the mic-gain and signal setters pass through the faders and reach the static values, and how
 * measure mode, the channel buttons and CHECK gate one another. Each test builds a fresh
 * LoosePanel, sized and pumped so that the faders' start-up notifications have run before anything
 * is checked. The values read through static accessors are not tied to one panel, so each test
 * sets the state it relies on instead of taking it from an earlier test.
 */
#include <gtest/gtest.h>

#include "tests/support/LeftComponentParts.h"
#include "tests/support/PixelChecks.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{

// A panel on its own, at the size the main view gives it. No unit is chosen,
// so every command is dropped; the panel changes all the same.
struct LoosePanel
{
    LoosePanel()
    {
        // The size comes before the pump, so every widget already sits at its fixed rectangle when
        // a test reads bounds or clicks.
        panel.setSize (168, 358);
        pumpMessages (20); // the start-up notifications of the two faders
    }

    LeftComponent panel;
    // Declared after panel, so the parts are found in a panel that has already been built;
    // swapping the two members would hand the parts an unbuilt panel.
    LeftComponentParts parts{panel};
};
} // namespace

TEST (LeftComponent, StartsWithTheFadersValuesAndMeasureModeOff)
{
    LoosePanel p;

    // 190 and -80 are the faders' start values, stored by the start-up notifications that the
    // constructor pumps.
    EXPECT_FLOAT_EQ (LeftComponent::getMlValue(), 190.0f);
    EXPECT_FLOAT_EQ (LeftComponent::getNlValue(), -80.0f);
    EXPECT_FALSE (LeftComponent::getM48v());
    EXPECT_FALSE (p.panel.isCheckRunning());
    EXPECT_EQ (p.panel.getTopLabel()->getText(), "0 dB");
    EXPECT_EQ (p.panel.getinputLevelSlider(), p.parts.meter);
    EXPECT_DOUBLE_EQ (p.parts.meter->getValue(), 0.0);
    EXPECT_EQ (p.parts.measure().getButtonText(), "Measure OFF");
    EXPECT_EQ (p.parts.measure().findColour (juce::TextButton::buttonColourId), juce::Colours::darkgreen);

    // Both flags start true, so a false result can only come from the call.
    bool self = true, children = true;
    p.parts.meter->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "the meter takes no mouse input";
}

TEST (LeftComponent, LaysOutItsWidgetsAtFixedRectangles)
{
    LoosePanel p;

    const std::pair<juce::Component*, juce::Rectangle<int>> cells[] = {
        {&p.parts.measure(), {10, 5, 90, 20}},     {p.parts.micGain, {30, 18, 24, 257}},
        {p.panel.getTopLabel(), {120, 5, 60, 20}}, {p.parts.meter, {75, 29, 15, 234}},
        {p.parts.signal, {130, 18, 24, 254}},      {&p.parts.check(), {20, 300, 120, 25}},
        {&p.parts.left(), {20, 330, 30, 25}},      {&p.parts.stereo(), {52, 330, 56, 25}},
        {&p.parts.right(), {110, 330, 30, 25}},
    };

    for (const auto& [widget, expected] : cells)
        EXPECT_EQ (widget->getBounds(), expected) << widget->getName();
}

// The setters hand the value to the fader, which clamps it and rounds it to a
// whole number; the static keeps what it was handed until a change of the
// fader notifies. A NaN (from a damaged reply) is ignored.
TEST (LeftComponent, FaderSettersClampRoundAndStoreOnChangeOnly)
{
    // One entry per case; staticRightAfter is read before any message is pumped and
    // staticOnceNotified after, which shows that the static only moves when the fader's
    // asynchronous notification runs.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* name;
        bool mic;
        float handed;
        double fader;
        float staticRightAfter;
        float staticOnceNotified;
    };

    // Worked cases: 100.6 rounds to 101, a change from 190, so the notification stores 101. 190.4
    // rounds to 190, the value the fader already has, so nothing notifies and 190.4 stays. -200
    // clamps to -80, where the signal fader already is, so -200 stays.
    const Case cases[] = {
        {"mic between steps, same whole number", true, 190.4f, 190, 190.4f, 190.4f},
        {"mic between steps, rounds up", true, 100.6f, 101, 100.6f, 101},
        {"mic above the range", true, 300, 208, 300, 208},
        {"mic below the range", true, 50, 80, 50, 80},
        {"mic infinite", true, inf, 208, inf, 208},
        {"mic NaN", true, nan, 190, 190, 190},
        {"signal between steps", false, -3.4f, -3, -3.4f, -3},
        {"signal above the range", false, 5, 0, 5, 0},
        {"signal below, fader already at its bottom", false, -200, -80, -200, -200},
        {"signal minus infinite", false, -inf, -80, -inf, -inf},
        {"signal NaN", false, nan, -80, -80, -80},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new panel for each case, so every case starts from 190 and -80; the cases above depend
        // on those start values.
        LoosePanel p;
        auto& fader = c.mic ? *p.parts.micGain : *p.parts.signal;
        const auto value = [&] { return c.mic ? LeftComponent::getMlValue() : LeftComponent::getNlValue(); };

        if (c.mic)
            p.panel.setMlValue (c.handed);
        else
            p.panel.setNlValue (c.handed);

        EXPECT_DOUBLE_EQ (fader.getValue(), c.fader);
        EXPECT_EQ (value(), c.staticRightAfter);
        pumpMessages (20);
        EXPECT_EQ (value(), c.staticOnceNotified);
        EXPECT_DOUBLE_EQ (fader.getValue(), c.fader);
    }
}

TEST (LeftComponent, ChannelButtonsShowTheChoiceInOrange)
{
    LoosePanel p;
    // Measure mode goes on first because the channel buttons take no clicks while it is off; LEFT
    // comes up twice to show that it can be chosen again after another channel.
    p.panel.setM48v (true);

    for (auto* chosen : {&p.parts.left(), &p.parts.right(), &p.parts.stereo(), &p.parts.left()})
    {
        SCOPED_TRACE (chosen->getName());
        click (*chosen);

        for (auto* b : {&p.parts.left(), &p.parts.right(), &p.parts.stereo()})
            EXPECT_EQ (textColourOf (*b), b == chosen ? juce::Colours::orange : juce::Colours::white) << b->getName();
    }
}

TEST (LeftComponent, MeasureButtonTogglesMeasureModeAndResetsTheChannelToStereo)
{
    // One panel serves every step, so each step first sets its own starting mode.
    LoosePanel p;

    struct Step
    {
        const char* name;
        bool startOn;
        std::function<void (LoosePanel&)> act;
        bool on;
    };

    const auto clickMeasure = [] (LoosePanel& q) { click (q.parts.measure()); };
    const Step steps[] = {
        {"click while off", false, clickMeasure, true},
        {"click while on", true, clickMeasure, false},
        {"setM48v(true) while off", false, [] (LoosePanel& q) { q.panel.setM48v (true); }, true},
        {"setM48v(true) while on", true, [] (LoosePanel& q) { q.panel.setM48v (true); }, true},
        {"setM48v(false) while on", true, [] (LoosePanel& q) { q.panel.setM48v (false); }, false},
        {"setM48v(false) while off", false, [] (LoosePanel& q) { q.panel.setM48v (false); }, false},
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.name);

        // A channel chosen before is forgotten by every measure-mode change.
        p.panel.setM48v (s.startOn);
        // RIGHT is the channel chosen before the action; STEREO being orange afterwards shows the
        // reset, even when setM48v hands the mode it already has.
        click (p.parts.right());

        s.act (p);

        EXPECT_EQ (LeftComponent::getM48v(), s.on);
        EXPECT_EQ (p.parts.measure().getButtonText(), s.on ? "Measure ON" : "Measure OFF");
        EXPECT_EQ (p.parts.measure().findColour (juce::TextButton::buttonColourId),
                   s.on ? PixelChecks::activeRed : juce::Colours::darkgreen);
        EXPECT_EQ (textColourOf (p.parts.left()), juce::Colours::white);
        EXPECT_EQ (textColourOf (p.parts.right()), juce::Colours::white);
        EXPECT_EQ (textColourOf (p.parts.stereo()), juce::Colours::orange);

        // The three channel buttons and CHECK take clicks exactly when measure mode is on.
        for (auto* b : {&p.parts.left(), &p.parts.right(), &p.parts.stereo(), &p.parts.check()})
            EXPECT_EQ (takesClicks (*b), s.on) << b->getName();
    }
}

TEST (LeftComponent, ChannelButtonsAndCheckFollowMeasureModeFromTheStart)
{
    LoosePanel p;

    // Before any measure-mode change, Measure is the only one of these buttons that takes clicks.
    for (auto* b : {&p.parts.left(), &p.parts.right(), &p.parts.stereo(), &p.parts.check()})
        EXPECT_FALSE (takesClicks (*b)) << b->getName();

    EXPECT_TRUE (takesClicks (p.parts.measure()));
}

TEST (LeftComponent, CheckShowsOrangeWhileRunningAndEmptiesTheMeterOnStop)
{
    LoosePanel p;
    p.panel.setM48v (true);
    // The meter is moved off 0 first, so it reads -40 while the check runs, and the 0 it reads
    // after the stop comes from stopping.
    p.parts.meter->setValue (-40.0);

    click (p.parts.check());
    EXPECT_TRUE (p.panel.isCheckRunning());
    EXPECT_EQ (p.parts.check().getButtonText(), "CHECK");
    EXPECT_EQ (textColourOf (p.parts.check()), juce::Colours::orange);
    EXPECT_FALSE (takesClicks (p.parts.measure()));
    EXPECT_DOUBLE_EQ (p.parts.meter->getValue(), -40.0);

    click (p.parts.check());
    EXPECT_FALSE (p.panel.isCheckRunning());
    EXPECT_EQ (textColourOf (p.parts.check()), juce::Colours::white);
    EXPECT_TRUE (takesClicks (p.parts.measure()));
    EXPECT_DOUBLE_EQ (p.parts.meter->getValue(), 0.0);
}

// While a check runs, Measure is locked, but the faders and the channel buttons stay usable.
TEST (LeftComponent, FadersMovedDuringACheckStayUsable)
{
    LoosePanel p;
    p.panel.setM48v (true);
    click (p.parts.check());

    for (auto* c : std::initializer_list<juce::Component*>{p.parts.micGain, p.parts.signal, &p.parts.left(),
                                                           &p.parts.right(), &p.parts.stereo()})
        EXPECT_TRUE (takesClicks (*c));

    // With a synchronous notification the static changes at once, without any pump.
    p.parts.signal->setValue (-20.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (LeftComponent::getNlValue(), -20.0f);
}
