#include <gtest/gtest.h>

#include "files/ParameterFile.h"
#include "files/ParameterFileReader.h"
#include "files/ParameterFormat.h"
#include "panels/BottomMeasureComponent.h"
#include "tests/support/AlertWindows.h"
#include "tests/support/BottomMeasureParts.h"
#include "tests/support/CurveTestHelpers.h"
#include "tests/support/MessagePump.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/TempMusicFolder.h"

namespace
{
const juce::Colour measuredGreen{11, 92, 24};

// The panel alone at its size in the window, with no unit chosen, so
// nothing it sends leaves the process. Timer ticks are driven by hand.
struct MeasurePanel : ::testing::Test
{
    MeasurePanel() { panel.setBounds (1, 421, 225, 298); }

    void press (int x, int y) { panel.mouseDown (mouseAt (panel, {(float)x, (float)y})); }

    // Presses disc k and lets its ten seconds pass.
    void measure (int k, int ticks)
    {
        press (20 + 35 * (k - 1), 50);
        parts.tick (ticks);
    }

    // Points 1 to k measured, one after the other.
    void measureUpTo (int k)
    {
        const int ticks[] = {25, 50, 100, 200, 401};
        for (int i = 1; i <= k; ++i)
            measure (i, ticks[i - 1]);
    }

    juce::Image render() { return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f); }

    BottomMeasureComponent panel;
    BottomMeasureParts parts{panel};
};

// Records what a progress bar is asked to draw.
struct RecordingLook : juce::LookAndFeel_V4
{
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int, int, double p, const juce::String& text) override
    {
        progress = p;
        shown = text;
    }

    double progress = -1.0;
    juce::String shown;
};
} // namespace

TEST_F (MeasurePanel, IsBuiltAsTheUserFirstSeesIt)
{
    // Children from back to front, with their places.
    struct Expected
    {
        const char* kind;
        juce::Rectangle<int> bounds;
        bool visible;
    };

    const Expected children[] = {
        {"bar", {13, 150, 200, 5}, false},   {"bar", {5, 35, 30, 30}, false},
        {"bar", {40, 35, 30, 30}, false},    {"bar", {75, 35, 30, 30}, false},
        {"bar", {110, 35, 30, 30}, false},   {"bar", {145, 35, 30, 30}, false},
        {"bar", {50, 75, 170, 6}, true},     {"Compute", {178, 38, 45, 22}, true},
        {"Reset", {5, 70, 40, 22}, true},    {"note", {10, 170, 205, 120}, true},
        {"label", {13, 120, 200, 22}, true}, {"Select Mic Cal", {70, 95, 100, 22}, true},
    };

    ASSERT_EQ (panel.getNumChildComponents(), 12);

    for (int i = 0; i < 12; ++i)
    {
        const auto& e = children[i];
        auto* c = panel.getChildComponent (i);
        SCOPED_TRACE (std::string ("child ") + std::to_string (i) + " " + e.kind);
        EXPECT_EQ (c->getBounds(), e.bounds);
        EXPECT_EQ (c->isVisible(), e.visible);

        if (auto* bar = dynamic_cast<juce::ProgressBar*> (c))
        {
            const bool round = e.bounds.getWidth() == 30;
            EXPECT_EQ (e.kind, std::string ("bar"));
            EXPECT_EQ (dynamic_cast<LookAndFeel101*> (&bar->getLookAndFeel()) != nullptr, round);
            if (! round)
            {
                EXPECT_EQ (bar->findColour (juce::ProgressBar::backgroundColourId), juce::Colours::white);
                EXPECT_EQ (bar->findColour (juce::ProgressBar::foregroundColourId), juce::Colours::green);
            }
        }
        else if (auto* b = dynamic_cast<juce::TextButton*> (c))
        {
            EXPECT_EQ (b->getButtonText(), e.kind);
            EXPECT_EQ (b->findColour (juce::TextButton::buttonColourId), juce::Colours::black);
            EXPECT_EQ (b->findColour (juce::TextButton::textColourOffId), juce::Colours::white);
            EXPECT_NE (dynamic_cast<juce::LookAndFeel_V1*> (&b->getLookAndFeel()), nullptr);
        }
        else if (auto* note = dynamic_cast<juce::TextEditor*> (c))
        {
            EXPECT_EQ (e.kind, std::string ("note"));
            EXPECT_TRUE (note->isMultiLine());
            EXPECT_TRUE (note->getReturnKeyStartsNewLine());
            EXPECT_TRUE (note->getText().isEmpty());
            EXPECT_EQ (note->findColour (juce::TextEditor::textColourId), juce::Colours::white);
            EXPECT_EQ (note->findColour (juce::TextEditor::backgroundColourId), juce::Colours::black);
            EXPECT_EQ (panel.getTextNote(), note);
        }
        else if (auto* label = dynamic_cast<juce::Label*> (c))
        {
            EXPECT_EQ (e.kind, std::string ("label"));
            EXPECT_EQ (label->getText(), " ");
            EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colours::white);
            EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), juce::Colours::black);
        }
        else
        {
            ADD_FAILURE() << "unexpected child";
        }
    }

    EXPECT_EQ (panel.getMaxNum(), 0);
    EXPECT_FALSE (panel.isPhaseRunning());
}

TEST_F (MeasurePanel, NoteTakesReturnAsANewLine)
{
    auto& note = parts.note();
    note.setText ("mic at 1 m");
    note.moveCaretToEnd();
    EXPECT_TRUE (note.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    note.insertTextAtCaret ("row 3");
    EXPECT_EQ (panel.getTextNote()->getText(), "mic at 1 m\nrow 3");
}

// The note takes no more than its cap: typing or pasting past that length
// adds nothing, and a paste into a full note changes nothing.
TEST_F (MeasurePanel, NoteTakesNoMoreThanItsCap)
{
    const auto cap = BottomMeasureComponent::maxNoteLength;
    auto& note = parts.note();
    note.setText (juce::String::repeatedString ("measured\n", (cap - 2) / 9) +
                  juce::String::repeatedString ("x", (cap - 2) % 9));
    note.moveCaretToEnd();
    note.insertTextAtCaret ("abcdef");
    EXPECT_EQ (note.getText().length(), cap);
    EXPECT_TRUE (note.getText().endsWith ("ab"));

    note.insertTextAtCaret ("g");
    EXPECT_EQ (note.getText().length(), cap);

    // Pasted from the clipboard: into a full note, then into an empty one.
    const auto pasted = juce::String::repeatedString ("W", cap + 500);
    juce::SystemClipboard::copyTextToClipboard (pasted);
    ASSERT_EQ (juce::SystemClipboard::getTextFromClipboard(), pasted);
    const auto full = note.getText();
    note.paste();
    EXPECT_TRUE (note.getText() == full) << note.getText().length();

    note.clear();
    note.paste();
    EXPECT_TRUE (note.getText() == pasted.substring (0, cap)) << note.getText().length();
}

// A note from a file longer than the cap (an earlier release kept up to
// 200,000 characters) is cut to it, and a box says so; one that fits is
// shown whole, without a box.
TEST_F (MeasurePanel, ALoadedNoteLongerThanTheCapIsCutAndABoxSaysSo)
{
    const auto cap = BottomMeasureComponent::maxNoteLength;
    const int lengths[] = {0, 1, cap - 1, cap, cap + 1, ParameterFormat::maxTextLength};

    for (const auto length : lengths)
    {
        SCOPED_TRACE (length);
        // Words: should the cut go, the editor still shows the note at once.
        const auto text = juce::String::repeatedString ("measured ", length / 9 + 1).substring (0, length);
        panel.setLoadedNote (text);
        pumpMessages();

        const auto cut = length > cap;
        EXPECT_TRUE (parts.note().getText() == text.substring (0, cap)) << parts.note().getText().length();

        const auto titles = shownAlertTitles();
        EXPECT_EQ (titles.size(), cut ? 1 : 0);

        if (cut)
        {
            EXPECT_EQ (titles[0], BottomMeasureComponent::noteCutTitle());
            EXPECT_TRUE (shownAlertTexts()[0].contains ("first " + juce::String (cap) + " characters"));
        }

        closeAllAlerts();
        pumpMessages();
    }
}

namespace
{
// Notes as a user may type or paste them, and the text a save and a load
// give back (a control character is saved as U+FFFD).
struct NoteShape
{
    const char* name;
    juce::String unit;
    juce::String savedUnit;
};

const NoteShape noteShapes[] = {
    {"one word", "measured", "measured"},
    {"one word of the widest letter", "W", "W"},
    {"words", "measured ", "measured "},
    {"short lines", "a\n", "a\n"},
    {"U+10FFFF", juce::String::charToString (0x10ffff), juce::String::charToString (0x10ffff)},
    {"U+FFFD", juce::String::charToString (0xfffd), juce::String::charToString (0xfffd)},
    {"a control character", juce::String::charToString (1), juce::String::charToString (0xfffd)},
};

juce::String atTheCap (const juce::String& unit)
{
    return juce::String::repeatedString (unit, BottomMeasureComponent::maxNoteLength)
        .substring (0, BottomMeasureComponent::maxNoteLength);
}
} // namespace

// A note at its cap, of every shape, saved to a parameter file and loaded
// into a new panel, comes back as it was saved, and no box opens.
TEST_F (MeasurePanel, ANoteAtTheCapOfEveryShapeLoadsBackUnchanged)
{
    TempMusicFolder music;
    const auto file = music.file ("note.parameter");
    const ParameterFile::WordReader noCacheFiles = [] (const juce::String&, std::size_t)
    { return std::optional<std::vector<juce::int32>>(); };

    for (const auto& shape : noteShapes)
    {
        SCOPED_TRACE (shape.name);
        auto& note = parts.note();
        note.clear();
        note.insertTextAtCaret (atTheCap (shape.unit) + shape.unit);
        ASSERT_TRUE (note.getText() == atTheCap (shape.unit)) << note.getText().length();

        XmlChildList settings;
        settings.add ("textNote", "textNote", ParameterFormat::textOf (ParameterFormat::Kind::text, note.getText()));
        ASSERT_TRUE (ParameterFile::write (file, settings, 0, noCacheFiles).wasOk());

        juce::String error;
        const auto contents = ParameterFileReader::read (file, error);
        ASSERT_TRUE (contents.has_value()) << error;

        BottomMeasureComponent loaded;
        for (const auto& v : contents->settings)
            if (v.setting == ParameterFileReader::Setting::textNote)
                loaded.setLoadedNote (v.text);

        pumpMessages();
        EXPECT_TRUE (loaded.getTextNote()->getText() == atTheCap (shape.savedUnit))
            << loaded.getTextNote()->getText().length();
        EXPECT_TRUE (shownAlertTitles().isEmpty());
        closeAllAlerts();
    }
}

// The editor lays a word wider than its box out in a time that grows with
// the square of the word's length, so the cap holds only while a note at it
// stays quick: loaded, pasted and drawn with the caret at its end, a note of
// the slowest shapes takes a small part of a second (a bound wide enough for
// a loaded machine and a sanitizer build).
TEST_F (MeasurePanel, ANoteAtTheCapIsShownInAMoment)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const double boundMs = 5000.0;
#else
    const double boundMs = 1000.0;
#endif

    for (const auto& shape : noteShapes)
    {
        SCOPED_TRACE (shape.name);
        auto& note = parts.note();
        const auto text = atTheCap (shape.unit);
        note.clear();

        const auto start = juce::Time::getMillisecondCounterHiRes();
        panel.setLoadedNote (text);
        note.clear();
        note.insertTextAtCaret (text);
        note.createComponentSnapshot (note.getLocalBounds());
        const auto ms = juce::Time::getMillisecondCounterHiRes() - start;

        EXPECT_EQ (note.getText().length(), BottomMeasureComponent::maxNoteLength);
        EXPECT_LT (ms, boundMs);
    }
}

TEST_F (MeasurePanel, DiscsAreHitStrictlyWithinFifteenPixelsOfTheirCentres)
{
    // (29, 62) and (40, 50) lie exactly 15 from the centres of discs 1 and 2.
    const std::pair<juce::Point<int>, int> cases[] = {
        {{20, 50}, 1},  {{34, 50}, 1},  {{35, 50}, 0},  {{5, 50}, 0},   {{6, 50}, 1},  {{20, 35}, 0},   {{20, 36}, 1},
        {{29, 62}, 0},  {{28, 61}, 1},  {{11, 38}, 0},  {{40, 50}, 0},  {{41, 50}, 2}, {{55, 50}, 2},   {{90, 64}, 3},
        {{125, 50}, 4}, {{160, 50}, 5}, {{174, 50}, 5}, {{175, 50}, 0}, {{0, 0}, 0},   {{100, 200}, 0},
    };

    for (const auto& [p, k] : cases)
        EXPECT_EQ (BottomMeasureComponent::discAt (p), k) << p.toString();
}

// A point needs the one before it; maxNum follows every press on the panel.
TEST_F (MeasurePanel, PointsStartInOrderAndPressesRaiseMaxNum)
{
    press (55, 50); // disc 2 before point 1
    EXPECT_FALSE (panel.isPhaseRunning());
    EXPECT_EQ (panel.getMaxNum(), 1);

    press (35, 50); // exactly 15 pixels from disc 1
    EXPECT_FALSE (panel.isPhaseRunning());

    press (20, 50);
    EXPECT_TRUE (panel.isPhaseRunning());
    EXPECT_EQ (panel.getTimerInterval(), 400);
    EXPECT_TRUE (parts.pointBar (1).isVisible());
    EXPECT_EQ (panel.getMaxNum(), 1);

    parts.tick (25);
    measure (2, 50);
    press (90, 50); // point 3: maxNum at once, before it ends
    EXPECT_EQ (panel.getMaxNum(), 3);
    EXPECT_EQ (panel.getTimerInterval(), 100);
    parts.tick (100);

    // After the processing every press counts six results...
    panel.ProcessButtonClicked();
    parts.tick (2501);
    press (220, 140);
    EXPECT_EQ (panel.getMaxNum(), 6);
    press (160, 50); // disc 5: point 4 not measured
    EXPECT_FALSE (panel.isPhaseRunning());
    EXPECT_EQ (panel.getMaxNum(), 6);

    // ... and a point started afterwards leaves the maximum where it was.
    press (20, 50);
    EXPECT_EQ (panel.getTimerInterval(), 400);
    EXPECT_EQ (panel.getMaxNum(), 6);
}

TEST_F (MeasurePanel, AMeasuredPointMayBeStartedAgainAndStaysMeasured)
{
    measureUpTo (1);
    press (20, 50);
    EXPECT_TRUE (panel.isPhaseRunning());
    EXPECT_TRUE (panel.isPointMeasured (1));
    parts.tick (25);
    EXPECT_TRUE (panel.isPointMeasured (1));
}

// Each phase ends on the tick that adding its step in doubles gives.
TEST_F (MeasurePanel, PhasesEndOnTheirExactTicks)
{
    struct Phase
    {
        int k; // 6: the processing
        int interval;
        int endingTick;
    };

    const Phase phases[] = {{1, 400, 25}, {2, 200, 50}, {3, 100, 100}, {4, 50, 200}, {5, 25, 401}, {6, 24, 2501}};

    for (const auto& p : phases)
    {
        SCOPED_TRACE ("phase " + std::to_string (p.k));

        if (p.k <= 5)
            press (20 + 35 * (p.k - 1), 50);
        else
            panel.ProcessButtonClicked();

        ASSERT_EQ (panel.getTimerInterval(), p.interval);

        parts.tick (p.endingTick - 1);
        EXPECT_TRUE (panel.isPhaseRunning());
        if (p.k <= 5)
        {
            EXPECT_FALSE (panel.isPointMeasured (p.k));
            EXPECT_TRUE (parts.pointBar (p.k).isVisible());
        }
        else
        {
            EXPECT_EQ (parts.computeBar().findColour (juce::ProgressBar::backgroundColourId), juce::Colours::white);
        }

        parts.tick (1);
        EXPECT_FALSE (panel.isPhaseRunning());
        if (p.k <= 5)
        {
            EXPECT_TRUE (panel.isPointMeasured (p.k));
            EXPECT_FALSE (parts.pointBar (p.k).isVisible());
        }
        else
        {
            EXPECT_EQ (parts.computeBar().findColour (juce::ProgressBar::backgroundColourId), juce::Colours::green);
        }
    }
}

// From the keyboard a phase can start while another runs: the one it
// replaces must not leave its round bar showing.
TEST_F (MeasurePanel, APhaseStartedWhileAnotherRunsLeavesNoBarBehind)
{
    press (20, 50);
    panel.buttonClicked (&parts.button ("Compute"));
    EXPECT_EQ (panel.getTimerInterval(), 24);
    EXPECT_FALSE (parts.anyPointBarShown());
    EXPECT_FALSE (panel.isPointMeasured (1));

    measureUpTo (1);
    press (20, 50);
    press (55, 50);
    EXPECT_FALSE (parts.pointBar (1).isVisible());
    EXPECT_TRUE (parts.pointBar (2).isVisible());
    panel.ProcessButtonClicked();
    EXPECT_FALSE (parts.anyPointBarShown());
    parts.tick (2501);
    EXPECT_FALSE (panel.isPointMeasured (2));
    EXPECT_FALSE (panel.isPhaseRunning());
}

TEST_F (MeasurePanel, ResetEndsARunningPointAndClearsEverything)
{
    measureUpTo (1);
    press (55, 50);
    parts.tick (20);

    panel.buttonClicked (&parts.button ("Reset"));

    EXPECT_FALSE (panel.isPhaseRunning());
    EXPECT_FALSE (parts.anyPointBarShown());
    EXPECT_EQ (panel.getMaxNum(), 0);
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE (panel.isPointMeasured (k)) << k;

    // Ten seconds later nothing turns green, and point 2 still needs point 1.
    parts.tick (50);
    EXPECT_FALSE (panel.isPointMeasured (2));
    press (55, 50);
    EXPECT_FALSE (panel.isPhaseRunning());
    EXPECT_EQ (panel.getMaxNum(), 1);
}

TEST_F (MeasurePanel, ResetAfterTheProcessingShowsAWhiteBarAtZero)
{
    panel.ProcessButtonClicked();
    parts.tick (2501);
    ASSERT_EQ (parts.computeBar().findColour (juce::ProgressBar::backgroundColourId), juce::Colours::green);

    panel.resetMeasureStatus();

    auto& bar = parts.computeBar();
    EXPECT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.findColour (juce::ProgressBar::backgroundColourId), juce::Colours::white);
    EXPECT_EQ (bar.findColour (juce::ProgressBar::foregroundColourId), juce::Colours::green);

    RecordingLook look;
    bar.setLookAndFeel (&look);
    bar.createComponentSnapshot (bar.getLocalBounds());
    bar.setLookAndFeel (nullptr);
    EXPECT_EQ (look.progress, 0.0);
    EXPECT_EQ (look.shown, "0%");

    // The round bars are new too, with the round look, hidden, in place.
    for (int k = 1; k <= 5; ++k)
    {
        auto& round = parts.pointBar (k);
        EXPECT_FALSE (round.isVisible());
        EXPECT_NE (dynamic_cast<LookAndFeel101*> (&round.getLookAndFeel()), nullptr);
    }
}

// Unmeasured: grey ring, orange centre. Measured: dark green ring, light grey centre.
TEST_F (MeasurePanel, DiscsShowWhichPointsAreMeasured)
{
    measureUpTo (2);
    const auto image = render();

    for (int k = 1; k <= 5; ++k)
    {
        SCOPED_TRACE ("disc " + std::to_string (k));
        const int cx = 20 + 35 * (k - 1);
        const bool measured = k <= 2;
        const auto ring = image.getPixelAt (cx - 10, 50); // between the hole (4.5) and the edge (15)
        const auto ring2 = image.getPixelAt (cx, 50 + 10);
        const auto hole = image.getPixelAt (cx + 2, 50);
        const auto centre = image.getPixelAt (cx, 50);
        const auto outside = image.getPixelAt (cx + 12, 50 - 12);

        EXPECT_EQ (ring, measured ? measuredGreen : juce::Colours::grey);
        EXPECT_EQ (ring2, ring);
        EXPECT_EQ (centre, measured ? juce::Colours::lightgrey : juce::Colours::orange);
        EXPECT_EQ (hole, centre) << "the centre dot fills the ring's hole";
        EXPECT_EQ (outside, PixelChecks::face);
    }

    EXPECT_TRUE (PixelChecks::hasWhite (image, {40, 5, 145, 20}));  // MEASURE BY POINT
    EXPECT_TRUE (PixelChecks::hasWhite (image, {10, 155, 90, 20})); // MEASURE NOTE
    EXPECT_EQ (image.getPixelAt (0, 100), juce::Colours::grey);     // the outline
}
