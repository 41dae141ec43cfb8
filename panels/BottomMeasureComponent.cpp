/*
 * Runs the measurement panel: a row of point discs with round progress bars, a compute bar, reset
 * and mic calibration buttons, and a note editor. One timer drives whichever phase runs, a point
 * or the processing, and each tick recognises the phase by the timer's interval, so every phase
 * needs an interval of its own. Starting a phase first ends any running one, then sends its
 * command, and holds the main view deaf until its bar passes 1.0. Reset sends PN 0 and rebuilds
 * every bar. A mic calibration upload sends its blocks in one synchronous loop with the whole
 * window deaf.
 */
#include "panels/BottomMeasureComponent.h"

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "files/MicCalUpload.h"
#include "files/ParameterFormat.h"
#include "lookandfeel/PanelFace.h"

#include <cmath>

namespace
{
// One timer serves every phase, which its interval names. Each point gets
// ten seconds, the processing sixty.
struct Phase
{
    int interval;
    double step;
};

// Point 1 ticks every 400 ms and needs 1 / 0.04 = 25 ticks. Point 5 ticks every 25 ms and needs
// 400 ticks. Both come to ten seconds.
constexpr Phase pointPhases[BottomMeasureComponent::numPoints] = {
    {400, 0.04}, {200, 0.02}, {100, 0.01}, {50, 0.005}, {25, 0.0025}};
// 24 ms differs from every point's interval, as the interval-based dispatch requires. 2500 ticks
// of 24 ms make sixty seconds.
constexpr Phase processingPhase{24, 0.0004};

// A note the editor holds is saved whole.
static_assert (BottomMeasureComponent::maxNoteLength <= ParameterFormat::maxTextLength);

// The currentTest value that marks the processing.
constexpr int processingTest = 6;
// Heartbeat limits passed to the top bar through setWatchdogLimit; the processing gets twice the
// usual one.
constexpr int normalWatchdogLimit = 15;
constexpr int processingWatchdogLimit = 30;

// Hit radius of a disc: half the 30-pixel square that its bar and rings fill.
constexpr double discRadius = 15.0;
const juce::Rectangle<int> computeBarBounds{50, 75, 170, 6};

// Disc k's left edge is 5 for k 1 and 40 for k 2, a 35-pixel pitch that leaves 5-pixel gaps
// between the 30-pixel discs.
int discLeft (int k)
{
    return 5 + 35 * (k - 1);
}

void fillFullPie (juce::Graphics& g, juce::Rectangle<float> square, float innerProportion, juce::Colour colour)
{
    juce::Path p;
    // The segment runs from -pi to pi, a full turn, so it is a whole ring. An inner proportion of
    // 0 fills a solid disc.
    p.addPieSegment (square, -juce::MathConstants<float>::pi, juce::MathConstants<float>::pi, innerProportion);
    g.setColour (colour);
    g.fillPath (p);
}
} // namespace

BottomMeasureComponent::BottomMeasureComponent()
{
    // Hidden until an upload runs. The point bars below are likewise added hidden and shown only
    // while their point runs.
    uploadBar = makeLinearBar (uploadProgress);
    addChildComponent (*uploadBar);

    for (int k = 1; k <= numPoints; ++k)
    {
        pointBars[(size_t)k - 1] = makeRoundBar (k);
        addChildComponent (*pointBars[(size_t)k - 1]);
    }

    computeBar = makeLinearBar (computeProgress);
    addAndMakeVisible (*computeBar);

    const auto makeButton = [this] (const juce::String& text)
    {
        auto button = std::make_unique<juce::TextButton> (text);
        addAndMakeVisible (*button);
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::black);
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button->setLookAndFeel (&plainButtonLook);
        // Every button reports to buttonClicked, which tells the buttons apart by pointer.
        button->addListener (this);
        return button;
    };

    computeButton = makeButton ("Compute");
    resetButton = makeButton ("Reset");

    addAndMakeVisible (textNote);
    textNote.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    textNote.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
    textNote.setMultiLine (true, true);
    textNote.setReturnKeyStartsNewLine (true);

    // Typing and pasting stop at the cap, so that a save loads back whole.
    textNote.setInputRestrictions (maxNoteLength);

    addAndMakeVisible (micCalLabel);
    micCalLabel.setText (" ", juce::dontSendNotification);
    micCalLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    micCalLabel.setColour (juce::Label::backgroundColourId, juce::Colours::black);

    micCalButton = makeButton ("Select Mic Cal");
}

BottomMeasureComponent::~BottomMeasureComponent()
{
    // Stops the timer so that no tick reaches bars being destroyed.
    stopTimer();

    // The bars read doubles and a look declared after them, which would go first.
    for (auto& bar : pointBars)
        bar.reset();

    computeBar.reset();
    uploadBar.reset();

    // The buttons drop their pointer to plainButtonLook before that member is destroyed.
    for (auto* b : {computeButton.get(), resetButton.get(), micCalButton.get()})
        b->setLookAndFeel (nullptr);
}

std::unique_ptr<juce::ProgressBar> BottomMeasureComponent::makeRoundBar (int k)
{
    auto& progress = pointProgress[k - 1];
    progress = 0.0;
    // ProgressBar keeps a reference to the double it shows, so the progress field must outlive the
    // bar.
    auto bar = std::make_unique<juce::ProgressBar> (progress);
    bar->setLookAndFeel (&roundLook);
    bar->setBounds (pointBarBounds (k));
    return bar;
}

std::unique_ptr<juce::ProgressBar> BottomMeasureComponent::makeLinearBar (double& progress)
{
    progress = 0.0;
    auto bar = std::make_unique<juce::ProgressBar> (progress);
    bar->setColour (juce::ProgressBar::backgroundColourId, juce::Colours::white);
    bar->setColour (juce::ProgressBar::foregroundColourId, juce::Colours::green);
    return bar;
}

juce::Rectangle<int> BottomMeasureComponent::pointBarBounds (int k)
{
    return {discLeft (k), 35, 30, 30};
}

//==============================================================================
void BottomMeasureComponent::paint (juce::Graphics& g)
{
    PanelFace::paintTitled (g, getLocalBounds(), "MEASURE BY POINT");

    for (int k = 1; k <= numPoints; ++k)
    {
        const auto x = (float)discLeft (k);
        const juce::Rectangle<float> ring (x, 35.0f, 30.0f, 30.0f);
        // The 9.9-pixel centre square sits at about (x + 14.85, 49.85), the same centre that
        // discAt tests.
        const juce::Rectangle<float> centre (x + 9.9f, 44.9f, 9.9f, 9.9f);
        const bool measured = pointMeasured[k - 1];

        // A grey ring and an orange centre mark an unmeasured point; a measured one paints green
        // and light grey over them.
        fillFullPie (g, ring, 0.3f, juce::Colours::grey);

        if (measured)
            fillFullPie (g, ring, 0.3f, juce::Colour (11, 92, 24));

        fillFullPie (g, centre, 0.0f, juce::Colours::orange);

        if (measured)
            fillFullPie (g, centre, 0.0f, juce::Colours::lightgrey);
    }

    g.setColour (juce::Colours::white);
    g.drawText ("MEASURE NOTE", 10, 150, 100, 30, juce::Justification::left, true);
}

void BottomMeasureComponent::resized()
{
    for (int k = 1; k <= numPoints; ++k)
        pointBars[(size_t)k - 1]->setBounds (pointBarBounds (k));

    computeBar->setBounds (computeBarBounds);
    uploadBar->setBounds (13, 150, 200, 5);
    computeButton->setBounds (178, 38, 45, 22);
    resetButton->setBounds (5, 70, 40, 22);
    micCalButton->setBounds (70, 95, 100, 22);
    micCalLabel.setBounds (13, 120, 200, 22);
    textNote.setBounds (10, 170, 205, 120);
}

//==============================================================================
int BottomMeasureComponent::discAt (juce::Point<int> position)
{
    for (int k = 1; k <= numPoints; ++k)
    {
        // Disc k's centre is (discLeft (k) + 15, 50). For position (50, 50), disc 2's centre (55,
        // 50) is 5 away, so 2 is returned. 0 means no disc was hit.
        const double dx = position.x - (discLeft (k) + 15);
        const double dy = position.y - 50;

        if (std::sqrt (dx * dx + dy * dy) < discRadius)
            return k;
    }

    return 0;
}

void BottomMeasureComponent::mouseDown (const juce::MouseEvent& e)
{
    const auto k = discAt (e.getPosition());

    // A point needs the one before it.
    if (k == 1 || (k >= 2 && pointMeasured[k - 2]))
        startPoint (k);

    // Keeps the highest currentTest reached so far, even on a click that starts nothing.
    maxNum = juce::jmax (maxNum, currentTest);
}

void BottomMeasureComponent::startPoint (int k)
{
    // Hides the bar of an interrupted phase and restores the watchdog limit before the timer takes
    // the new interval.
    endRunningPhase();

    currentTest = k;
    auto& bar = *pointBars[(size_t)k - 1];
    bar.setVisible (true);
    // A point measured before may run again: its progress restarts, and it stays marked as
    // measured.
    pointProgress[k - 1] = 0.0;
    startTimer (pointPhases[k - 1].interval);
    sendCommand.sendPNCommand ((unsigned char)k);
    // The view stays deaf until timerCallback sees the bar pass 1.0, or until a reset.
    setMainViewMouse (false);
}

void BottomMeasureComponent::ProcessButtonClicked()
{
    endRunningPhase();

    computeProgress = 0.0;
    currentTest = processingTest;
    // Undoes the green left by a finished processing.
    computeBar->setColour (juce::ProgressBar::backgroundColourId, juce::Colours::white);
    startTimer (processingPhase.interval);
    setMainViewMouse (false);
    // The device answers no heartbeat for a while as it computes.
    setWatchdogLimit (processingWatchdogLimit);
}

// A phase that gives way to another, or to a reset, ends unfinished: its
// round bar goes, and a processing gives the watchdog its usual limit back.
void BottomMeasureComponent::endRunningPhase()
{
    if (! isTimerRunning())
        return;

    // Read before stopTimer, which sets the interval to 0.
    const auto interval = getTimerInterval();
    stopTimer();

    for (int k = 1; k <= numPoints; ++k)
        if (interval == pointPhases[k - 1].interval)
            pointBars[(size_t)k - 1]->setVisible (false);

    if (interval == processingPhase.interval)
        setWatchdogLimit (normalWatchdogLimit);
}

void BottomMeasureComponent::timerCallback()
{
    const auto interval = getTimerInterval();

    // Only the entry whose interval matches advances, and the processing check below never matches
    // a point's interval.
    for (int k = 1; k <= numPoints; ++k)
    {
        if (interval != pointPhases[k - 1].interval)
            continue;

        pointProgress[k - 1] += pointPhases[k - 1].step;

        // A point counts as measured only when its bar runs past 1.0 without being interrupted.
        if (pointProgress[k - 1] > 1.0)
        {
            stopTimer();
            pointMeasured[k - 1] = true;
            pointBars[(size_t)k - 1]->setVisible (false);
            setMainViewMouse (true);
        }
    }

    if (interval == processingPhase.interval)
    {
        computeProgress += processingPhase.step;

        if (computeProgress > 1.0)
        {
            stopTimer();
            // The green background marks a finished processing until the next start or reset.
            computeBar->setColour (juce::ProgressBar::backgroundColourId, juce::Colours::green);
            setWatchdogLimit (normalWatchdogLimit);
            setMainViewMouse (true);
        }
    }

    // Repaints so that a newly measured disc changes colour.
    repaint();
}

//==============================================================================
void BottomMeasureComponent::buttonClicked (juce::Button* b)
{
    if (b == computeButton.get())
    {
        // A flat curve over the whole range, in the editor's pixels and in hertz and decibels.
        sendCommand.sendDPCommand (4, 20.0f, 688.0f, 0, 1.0f, 300.0f, 500.0f, 24000.0f, 112.0f, 112.0f, 112.0f, 112.0f);
        sendCommand.sendATCommand (4, 20.0f, 24000.0f, 0, 1.0f, 300.0f, 500.0f, 24000.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        ProcessButtonClicked();
    }
    else if (b == resetButton.get())
    {
        resetMeasureStatus();
    }
    else if (b == micCalButton.get())
    {
        juce::FileChooser chooser ("Open Mic Calabration  file From",
                                   juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), "*.txt", true);

        // Nothing is uploaded when the chooser is cancelled.
        if (chooser.browseForFileToOpen())
            uploadMicCal (chooser.getResult());
    }
}

void BottomMeasureComponent::resetMeasureStatus()
{
    sendCommand.sendPNCommand (0);

    // A phase running now would otherwise end later as if it had been
    // measured since the reset.
    const bool wasRunning = isPhaseRunning();
    // Comes after wasRunning is read, because it stops the timer and isPhaseRunning would then
    // return false.
    endRunningPhase();

    for (auto& measured : pointMeasured)
        measured = false;

    // currentTest goes back to 1 and maxNum to 0, so getMaxNum reports no point reached.
    currentTest = 1;
    maxNum = 0;

    for (int k = 1; k <= numPoints; ++k)
    {
        auto& bar = pointBars[(size_t)k - 1];
        removeChildComponent (bar.get());
        // Each point gets a fresh bar: makeRoundBar zeroes the progress and sets the bounds, and
        // the old bar, already removed, is freed when the pointer is replaced.
        bar = makeRoundBar (k);
        addChildComponent (*bar);
    }

    removeChildComponent (computeBar.get());
    // The compute bar is rebuilt too, which drops a finished processing's green background and
    // zeroes computeProgress.
    computeBar = makeLinearBar (computeProgress);
    computeBar->setBounds (computeBarBounds);
    addAndMakeVisible (*computeBar);

    // The view is switched back on only when a phase had made it deaf.
    if (wasRunning)
        setMainViewMouse (true);

    if (auto* view = MainContentComponent::of (this))
    {
        view->centerComponent.responsePage.setIsPrepared (false);
        view->centerComponent.responsePage.repaint();
    }

    repaint();
}

//==============================================================================
void BottomMeasureComponent::uploadMicCal (const juce::File& file)
{
    juce::MouseCursor::showWaitCursor();

    const MicCalUpload upload (file);
    const auto outcome = upload.getOutcome();
    const auto alert = [&upload]
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, upload.getAlertTitle(),
                                                upload.getAlertText(), "OK");
    };

    // A path that is too long, or a missing file, gives an alert and leaves the label as it was.
    if (outcome == MicCalUpload::Outcome::pathTooLong || outcome == MicCalUpload::Outcome::missing)
    {
        alert();
        return;
    }

    micCalLabel.setFont (juce::Font ("AppleGothic", 12.0f, juce::Font::plain));
    micCalLabel.setText (file.getFullPathName(), juce::dontSendNotification);

    // A file that cannot be opened shows its path in the label but raises no alert.
    if (outcome == MicCalUpload::Outcome::cannotOpen)
        return;

    // Any other outcome except ready shows the path and an alert.
    if (outcome != MicCalUpload::Outcome::ready)
    {
        alert();
        return;
    }

    uploadBar->setVisible (true);
    // The whole window stays deaf for the whole upload loop.
    setMainWindowMouse (false);

    const auto& blocks = upload.getBlocks();
    const auto wholeBlocks = upload.getWholeBlocks();

    // With 4 whole blocks, blocks 1 to 4 set the bar to 0, 0.25, 0.5 and 0.75; block 0 and any
    // blocks after the whole ones leave it unchanged.
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        auto block = blocks[i];
        sendCommand.sendBlock (&block);

        // Blocks 1 to wholeBlocks are the whole ones, after the start marker;
        // once whole block k (from 0) is out, the bar stands at k / N.
        if (i >= 1 && (juce::int64)i <= wholeBlocks)
            uploadProgress = (double)(i - 1) / (double)wholeBlocks;
    }

    uploadBar->setVisible (false);
    setMainWindowMouse (true);
}

//==============================================================================
// The main view switches the mouse back on only when nothing else (Apply
// CrossOver's busy period, say) still holds it deaf.
void BottomMeasureComponent::setMainViewMouse (bool on)
{
    if (auto* view = MainContentComponent::of (this))
        view->setDeaf (DeafReasons::Reason::measuringPhase, ! on);
}

void BottomMeasureComponent::setMainWindowMouse (bool on)
{
    if (auto* view = MainContentComponent::of (this))
        view->setDeaf (DeafReasons::Reason::upload, ! on);
}

void BottomMeasureComponent::setWatchdogLimit (int beats)
{
    if (auto* view = MainContentComponent::of (this))
        view->topComponent.setTimePassed (beats);
}

juce::TextEditor* BottomMeasureComponent::getTextNote()
{
    return &textNote;
}

void BottomMeasureComponent::setLoadedNote (const juce::String& text)
{
    // setText takes no input restriction: the cut is made here.
    textNote.setText (text.substring (0, maxNoteLength), false);

    // The check compares the full length, so a note exactly maxNoteLength long loads without an
    // alert.
    if (text.length() > maxNoteLength)
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, noteCutTitle(), noteCutMessage(),
                                                {});
}

juce::String BottomMeasureComponent::noteCutTitle()
{
    return juce::translate ("Measurement note shortened");
}

juce::String BottomMeasureComponent::noteCutMessage()
{
    // Translation runs first, on the text with both NUM placeholders, and then both placeholders
    // take the value of maxNoteLength.
    return juce::translate ("The measurement note in this file is longer than the NUM characters the note holds. "
                            "Only its first NUM characters were loaded; the file itself is unchanged.")
        .replace ("NUM", juce::String (maxNoteLength));
}

int BottomMeasureComponent::getMaxNum() const
{
    return maxNum;
}

bool BottomMeasureComponent::isPhaseRunning() const
{
    return isTimerRunning();
}

bool BottomMeasureComponent::isPointMeasured (int k) const
{
    // An out-of-range k gives false instead of reading past the array.
    return k >= 1 && k <= numPoints && pointMeasured[k - 1];
}
