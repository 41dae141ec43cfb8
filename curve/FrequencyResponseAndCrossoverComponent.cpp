/*
 * Draws the response page: a dB and frequency grid, the blue and green crossover markers with
 * their band names and frequencies, and up to seven measured traces kept in static paths. The
 * mouse handlers move the markers within CrossoverMarkers' limits, and each paint hands their
 * frequencies to the bottom panel. Apply CrossOver sends the markers, the slope and the format's
 * crossovers to the device, then shows a progress bar for about a second while the main view is
 * deaf. A private worker waits on waitFftEvent, runs one loader pass into the paths, then takes
 * the message-manager lock to mark the page prepared and repaint.
 */
#include "curve/FrequencyResponseAndCrossoverComponent.h"

#include "app/Globals.h"
#include "app/MainComponent.h"
#include "link/LfeFormat.h"
#include "lookandfeel/PanelFace.h"
#include "model/CrossoverMarkers.h"
#include "model/TraceClipper.h"

#include <cmath>

LoadRequest FrequencyResponseAndCrossoverComponent::mydisplayMode;
std::atomic<int> FrequencyResponseAndCrossoverComponent::mydisplayModeAll{0};

// The seven traces and their lock are static, so they are shared by every instance of the page and
// its worker rather than owned by one page.
juce::Path FrequencyResponseAndCrossoverComponent::myPath1;
juce::Path FrequencyResponseAndCrossoverComponent::myPath2;
juce::Path FrequencyResponseAndCrossoverComponent::myPath3;
juce::Path FrequencyResponseAndCrossoverComponent::myPath4;
juce::Path FrequencyResponseAndCrossoverComponent::myPath5;
juce::Path FrequencyResponseAndCrossoverComponent::myPathL;
juce::Path FrequencyResponseAndCrossoverComponent::myPathR;
juce::CriticalSection FrequencyResponseAndCrossoverComponent::pathsLock;

namespace
{
const juce::Colour blueColour (0, 136, 43);
const juce::Colour greenColour (222, 106, 16);

// A measured response crosses the page a few times over at most; a trace
// longer than this many page widths is drawn by its column spans.
constexpr int longestStrokedTrace = 20;
} // namespace

FrequencyResponseAndCrossoverComponent::FrequencyResponseAndCrossoverComponent() : juce::Thread ("fft thread")
{
    applyCrossOverButton = std::make_unique<juce::TextButton> ("Apply CrossOver");
    applyCrossOverButton->setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    applyCrossOverButton->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    applyCrossOverButton->setColour (juce::TextButton::textColourOnId, juce::Colours::darkblue);
    applyCrossOverButton->addListener (this);
    applyCrossOverButton->setLookAndFeel (&plainButtonLook);
    addAndMakeVisible (applyCrossOverButton.get());

    slopeComboBox.addItem ("12dB/Oct", 1);
    slopeComboBox.addItem ("24dB/Oct", 2);
    slopeComboBox.addItem ("36dB/Oct", 3);
    // The box starts on 24dB/Oct (id 2); the async notification later reaches comboBoxChanged,
    // which does nothing.
    slopeComboBox.setSelectedId (2, juce::sendNotificationAsync);
    slopeComboBox.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
    slopeComboBox.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    slopeComboBox.setJustificationType (juce::Justification::centred);
    slopeComboBox.addListener (this);
    slopeComboBox.setLookAndFeel (&comboLook);
    addAndMakeVisible (slopeComboBox);

    // The bar watches the `progress` member by reference, so timerCallback only has to change that
    // double; it is added hidden.
    progressBar = std::make_unique<juce::ProgressBar> (progress);
    progressBar->setColour (juce::ProgressBar::backgroundColourId, juce::Colours::white);
    progressBar->setColour (juce::ProgressBar::foregroundColourId, juce::Colours::green);
    addChildComponent (progressBar.get());

    // A new page starts with no load request outstanding.
    mydisplayMode.clear();
    mydisplayModeAll = 0;

    // Started last, once every control exists; the worker then sleeps on waitFftEvent, so no pass
    // runs until a writer signals it.
    startThread();
}

FrequencyResponseAndCrossoverComponent::~FrequencyResponseAndCrossoverComponent()
{
    // Wake the worker if it waits, and let a pass under way run to its end:
    // it only reads a handful of small files, and its attempt at the
    // message-manager lock gives up on the exit request.
    signalThreadShouldExit();
    waitFftEvent.signal();
    // Blocks with no timeout until the worker has left run(), so no pass is still using the loader
    // or the layout copies when the members are destroyed after this body.
    stopThread (-1);

    // Both look-and-feels are declared after the controls, so they are destroyed before them;
    // detaching them here keeps the button and box from referring to destroyed ones.
    applyCrossOverButton->setLookAndFeel (nullptr);
    slopeComboBox.setLookAndFeel (nullptr);
}

void FrequencyResponseAndCrossoverComponent::mouseDown (const juce::MouseEvent& e)
{
    // Each pair copies a marker's position but points at its dragging member, so a hit sets the
    // member itself.
    const auto x = e.getPosition().x;

    // Only x counts, shown or not; markers within reach are grabbed together.
    for (auto [position, dragging] :
         {std::pair (currentPosBlue, &draggingBlue), std::pair (currentPosGreen, &draggingGreen),
          std::pair (currentPosRed, &draggingRed)})
    {
        if (CrossoverMarkers::isWithinReach (x, position))
        {
            setMouseCursor (juce::MouseCursor::CrosshairCursor);
            *dragging = true;
        }
    }
}

void FrequencyResponseAndCrossoverComponent::mouseDrag (const juce::MouseEvent& e)
{
    const auto x = e.getPosition().x;

    // Blue is limited against green and green against blue; when both are grabbed, blue moves
    // first, and green's limit then uses blue's new position.
    if (draggingBlue)
    {
        repaint();
        blueMoved = true;
        currentPosBlue = CrossoverMarkers::limitBlue (x, currentPosGreen);
    }

    if (draggingGreen)
    {
        repaint();
        greenMoved = true;
        currentPosGreen = CrossoverMarkers::limitGreen (x, currentPosBlue);
    }

    if (draggingRed)
    {
        repaint();
        redMoved = true;
        // Red is bounded only by the page width; paint never draws it, but its position is sent
        // with Apply CrossOver.
        currentPosRed = CrossoverMarkers::limitRed (x, getWidth());
    }
}

void FrequencyResponseAndCrossoverComponent::mouseUp (const juce::MouseEvent&)
{
    // Clearing the moved flags ends the coloured line that labelMarker draws over a dragged
    // marker's box.
    blueMoved = greenMoved = redMoved = false;
    draggingBlue = draggingGreen = draggingRed = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void FrequencyResponseAndCrossoverComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto bottom = (float)(h - 30);
    const auto faintGrey = juce::Colours::grey.withAlpha (0.3f);

    g.fillAll (PanelFace::pageColour);
    g.setFont (10.0f);

    // Twelve equal bands fill the plot above the 30 px axis strip, and the labels make each band
    // 10 dB. With h = 390 a band is 30 px, the top line stands for 100 dB, 0 dB lies at y = 300
    // and the axis at -20 dB.
    const auto step = (float)(h - 30) / 12.0f;
    g.setColour (faintGrey);

    for (int i = 0; i <= 12; ++i)
        g.drawHorizontalLine ((int)((float)i * step), 30.0f, (float)(w - 10));

    g.setColour (juce::Colours::grey);

    for (auto [text, steps] :
         {std::pair (" 90dB", 1), std::pair (" 60dB", 4), std::pair (" 30dB", 7), std::pair ("  0dB", 10)})
        g.drawText (text, 0, (int)((float)steps * step - 3.0f), 30, 10, juce::Justification::centred, true);

    g.drawHorizontalLine (h - 30, 30.0f, (float)(w - 10));
    g.drawVerticalLine (30, 0.0f, bottom);

    for (auto [hz, text] :
         {std::pair (50, "50"), std::pair (100, "100"), std::pair (200, "200"), std::pair (500, "500"),
          std::pair (1000, "1k"), std::pair (2000, "2k"), std::pair (5000, "5k"), std::pair (10000, "10k")})
    {
        const auto x = CrossoverMarkers::xOf (hz, w);
        // The 100 label gets a 30 px box and the others a 40 px box, each centred on its line.
        const auto halfBox = hz == 100 ? 15 : 20;

        g.setColour (faintGrey);
        g.drawVerticalLine ((int)x, 0.0f, bottom);
        g.setColour (juce::Colours::grey);
        g.drawText (text, (int)(x - halfBox), h - 20, 2 * halfBox, 10, juce::Justification::centred, true);
    }

    g.drawVerticalLine (w - 10, 0.0f, bottom);

    auto* view = MainContentComponent::of (getParentComponent());
    // The sub-output format chosen in the bottom system panel decides whether the green marker
    // exists; with no main view or no known format, only blue is drawn and published.
    const auto* format = view != nullptr ? LfeFormat::forId (view->bottomSystemComponent.getComboSubValue()) : nullptr;
    const auto greenShown = format != nullptr && format->freqEditable[1];
    const auto blueDrawn = CrossoverMarkers::isDrawn (currentPosBlue, w);
    const auto greenDrawn = greenShown && CrossoverMarkers::isDrawn (currentPosGreen, w);

    if (blueDrawn)
        drawMarker (g, currentPosBlue, blueColour);

    if (greenDrawn)
        drawMarker (g, currentPosGreen, greenColour);

    if (blueDrawn)
        labelMarker (g, currentPosBlue, blueColour, blueMoved, "Sub Woofer", "Woofer");

    // Blue's frequency is published on every paint whether it is drawn or not, and green's
    // whenever its format makes it editable.
    publish (currentPosBlue, &BottomPanelComponent::freq1Label);

    if (greenDrawn)
        labelMarker (g, currentPosGreen, greenColour, greenMoved, nullptr, "Middle");

    if (greenShown)
        publish (currentPosGreen, &BottomPanelComponent::freq2Label);

    g.setColour (juce::Colours::grey);
    g.drawText ("20", 15, h - 25, 40, 20, juce::Justification::centred, true);
    g.drawText ("20kHz", w - 30, h - 25, 40, 20, juce::Justification::left, true);

    if (isPrepared)
        drawTraces (g);
}

void FrequencyResponseAndCrossoverComponent::labelMarker (juce::Graphics& g, int p, juce::Colour colour, bool moved,
                                                          const char* bandLeft, const char* bandRight)
{
    // When textAt gives no value for p, the box shows only "Hz".
    const auto text = CrossoverMarkers::textAt (p, getWidth()).value_or (juce::String());

    g.setColour (juce::Colours::white);

    if (bandLeft != nullptr)
        g.drawText (bandLeft, p - 80, 0, 70, 20, juce::Justification::right, true);

    g.drawText (bandRight, p + 10, 0, 40, 20, juce::Justification::left, true);

    g.setColour (juce::Colours::grey);
    g.fillRect (p + 2, 15, 40, 20);
    g.setColour (juce::Colours::white);
    g.drawText (text + "Hz", p, 15, 40, 20, juce::Justification::centred, true);

    // While dragged, the line shows over the box.
    if (moved)
    {
        g.setColour (colour);
        g.drawVerticalLine (p, 10.0f, (float)(getHeight() - 30));
    }
}

// Also for a marker too far out to be drawn, so Apply CrossOver's H,I always
// goes with the position its C,P sends.
void FrequencyResponseAndCrossoverComponent::publish (int p, juce::Label BottomPanelComponent::*label)
{
    // With no text for p or no main view nothing is published, and the panel's label keeps its
    // last value.
    const auto text = CrossoverMarkers::textAt (p, getWidth());
    auto* view = MainContentComponent::of (getParentComponent());

    if (text.has_value() && view != nullptr)
        view->bottomPanelComponent.showMarkerFrequency (view->bottomPanelComponent.*label,
                                                        CrossoverMarkers::publishedText (*text));
}

void FrequencyResponseAndCrossoverComponent::drawMarker (juce::Graphics& g, int x, juce::Colour colour) const
{
    const auto p = (float)x;
    juce::Path triangle;
    // The triangle points down from the top edge to y = 10, where the marker line starts; the line
    // ends at the axis, 30 px above the bottom.
    triangle.addTriangle (p - 6.0f, 0.0f, p, 10.0f, p + 6.0f, 0.0f);

    g.setColour (colour);
    g.fillPath (triangle);
    g.drawVerticalLine (x, 10.0f, (float)(getHeight() - 30));
}

void FrequencyResponseAndCrossoverComponent::drawTraces (juce::Graphics& g)
{
    const juce::PathStrokeType stroke (1.0f);
    // Beyond the page by more than a stroke's width nothing shows.
    const auto area = getLocalBounds().toFloat().expanded (4.0f);
    // The lock is held for all seven traces, so a writer that keeps to pathsLock cannot change a
    // path while it is being drawn.
    const juce::ScopedLock sl (pathsLock);

    for (auto [path, colour] :
         {std::pair (&myPath1, juce::Colours::darkgrey), std::pair (&myPath2, juce::Colours::grey),
          std::pair (&myPath3, juce::Colours::lightslategrey), std::pair (&myPath4, juce::Colours::lightgrey),
          std::pair (&myPath5, juce::Colours::white), std::pair (&myPathL, juce::Colours::green),
          std::pair (&myPathR, juce::Colours::greenyellow)})
    {
        g.setColour (colour);

        const juce::Path* drawn = path;
        juce::Path clipped;

        // Only a trace that reaches far beyond the page is copied and clipped; any other is drawn
        // as it stands.
        if (TraceClipper::needsClipping (*path, area))
        {
            clipped = TraceClipper::clip (*path, area);
            drawn = &clipped;
        }

        // With w = 800, a trace up to 16000 px long is stroked. A longer one is drawn as one
        // filled rectangle for each pixel column that has a span.
        if (TraceClipper::length (*drawn) <= longestStrokedTrace * getWidth())
        {
            g.strokePath (*drawn, stroke);
            continue;
        }

        // One pixel wide, as the stroke would be.
        const auto spans = TraceClipper::columnSpans (*drawn, getWidth());

        for (size_t x = 0; x < spans.size(); ++x)
            if (const auto& span = spans[x])
                g.fillRect (juce::Rectangle<float> ((float)x, span->getStart() - 0.5f, 1.0f, span->getLength() + 1.0f));
    }
}

void FrequencyResponseAndCrossoverComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    applyCrossOverButton->setBounds (w - 100, h - 60, 100, 25);
    progressBar->setBounds (w - 100, h - 35, 100, 5);
    slopeComboBox.setBounds (w - 190, h - 60, 85, 25);

    layoutWidth = w;
    layoutHeight = h;
}

void FrequencyResponseAndCrossoverComponent::buttonClicked (juce::Button* button)
{
    if (button == applyCrossOverButton.get())
        applyCrossOver();
}

void FrequencyResponseAndCrossoverComponent::applyCrossOver()
{
    // getIntValue reads the number at the start of the text, so "24dB/Oct" gives 24.
    const auto slope = slopeComboBox.getText().getIntValue();

    // The raw marker pixels go out first, before any frequency read from the bottom panel.
    sendCommand.sendCurrentPoint (currentPosBlue, currentPosGreen, currentPosRed);

    auto* view = MainContentComponent::of (getParentComponent());

    if (view != nullptr)
    {
        const auto freq1 = view->bottomPanelComponent.getFreq1();
        const auto freq2 = view->bottomPanelComponent.getFreq2();

        // A mode without a first crossover still sends one, at 20 Hz.
        if (const auto* format = LfeFormat::forMode (BottomSystemComponent::getMyMode()))
        {
            // The first crossover goes with code 1, and the second, only when its format lets it
            // be edited, with code 3; both carry the chosen slope.
            sendCommand.sendHICommand (1, 1, format->freqEditable[0] ? freq1 : 20, slope);

            if (format->freqEditable[1])
                sendCommand.sendHICommand (3, 1, freq2, slope);

            sendCommand.sendFOCommand (format->outputCode);
        }
    }

    // CM 2 is sent even when there is no main view, and then no crossover or FO command has gone
    // before it.
    sendCommand.sendCMCommand (2);

    // The device takes a moment to apply it; the main view is deaf meanwhile.
    progressBar->setVisible (true);

    if (view != nullptr)
        view->setDeaf (DeafReasons::Reason::applyingCrossover, true);

    // Restarting the timer resets its countdown, so a second click during the wait starts a fresh
    // wait from zero.
    progress = 0.0;
    startTimer (200);
}

void FrequencyResponseAndCrossoverComponent::comboBoxChanged (juce::ComboBox*)
{
    // The slope is read when the crossover is applied.
}

void FrequencyResponseAndCrossoverComponent::timerCallback()
{
    // After five or six 200 ms ticks, about 1 to 1.2 seconds, progress passes 1.0 and the bar is
    // hidden.
    progress += 0.2;

    if (progress <= 1.0)
        return;

    stopTimer();
    progressBar->setVisible (false);

    // A measurement phase that runs on keeps the view deaf until it ends.
    if (auto* view = MainContentComponent::of (getParentComponent()))
        view->setDeaf (DeafReasons::Reason::applyingCrossover, false);
}

void FrequencyResponseAndCrossoverComponent::setIsPrepared (bool prepared)
{
    isPrepared = prepared;

    if (! prepared)
    {
        // Clearing under pathsLock keeps paint from drawing a set that is only partly cleared.
        const juce::ScopedLock sl (pathsLock);

        for (auto* path : {&myPath1, &myPath2, &myPath3, &myPath4, &myPath5, &myPathL, &myPathR})
            path->clear();
    }
}

void FrequencyResponseAndCrossoverComponent::run()
{
    for (;;)
    {
        // The destructor signals as well, so this wait always ends; waiting
        // once more after every pass also takes that signal off the event.
        waitFftEvent.wait (-1);

        if (threadShouldExit())
            break;

        // isPrepared stays false through the pass, so paint skips the traces while they are being
        // rebuilt.
        isPrepared = false;
        prepareData();

        // The attempt gives up once the thread is asked to exit, so a page being destroyed is not
        // repainted from here; the loop's next wait then ends on the destructor's signal and the
        // exit check breaks out.
        const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());

        if (mml.lockWasGained())
        {
            isPrepared = true;
            repaint();
        }
    }
}

void FrequencyResponseAndCrossoverComponent::prepareData()
{
    loader.loadPass (mydisplayMode, mydisplayModeAll);
}
