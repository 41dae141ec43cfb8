#include "curve/FrequencyResponseAndCrossoverComponent.h"

#include "app/Globals.h"
#include "link/CacheFiles.h"

#include <cstdio>

LoadRequest FrequencyResponseAndCrossoverComponent::mydisplayMode;
std::atomic<int> FrequencyResponseAndCrossoverComponent::mydisplayModeAll{0};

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
// Full reload request in mydisplayModeAll.
constexpr int reloadAll = 13;

// Files a full reload tries as point traces at most: the point files and,
// by the channel numbers' range, the files up to 12, whose channel traces
// are dropped by their trace numbers. Keeps a stray number from the device
// from turning one pass into an endless run of file look-ups.
constexpr int lastFileOfFullReload = 12;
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
    slopeComboBox.setSelectedId (2, juce::sendNotificationAsync);
    slopeComboBox.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
    slopeComboBox.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    slopeComboBox.setJustificationType (juce::Justification::centred);
    slopeComboBox.addListener (this);
    slopeComboBox.setLookAndFeel (&comboLook);
    addAndMakeVisible (slopeComboBox);

    progressBar = std::make_unique<juce::ProgressBar> (progress);
    progressBar->setColour (juce::ProgressBar::backgroundColourId, juce::Colours::white);
    progressBar->setColour (juce::ProgressBar::foregroundColourId, juce::Colours::green);
    addChildComponent (progressBar.get());

    // A new page starts with no load request outstanding.
    mydisplayMode.clear();
    mydisplayModeAll = 0;

    startThread();
}

FrequencyResponseAndCrossoverComponent::~FrequencyResponseAndCrossoverComponent()
{
    // Wake the worker if it waits, and let a pass under way run to its end:
    // it only reads a handful of small files, and its attempt at the
    // message-manager lock gives up on the exit request.
    signalThreadShouldExit();
    waitFftEvent.signal();
    stopThread (-1);

    applyCrossOverButton->setLookAndFeel (nullptr);
    slopeComboBox.setLookAndFeel (nullptr);
}

void FrequencyResponseAndCrossoverComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (23, 43, 63));
}

void FrequencyResponseAndCrossoverComponent::resized()
{
    layoutWidth = getWidth();
    layoutHeight = getHeight();
}

void FrequencyResponseAndCrossoverComponent::buttonClicked (juce::Button*) {}

void FrequencyResponseAndCrossoverComponent::comboBoxChanged (juce::ComboBox*)
{
    // The slope is read when the crossover is applied.
}

void FrequencyResponseAndCrossoverComponent::timerCallback() {}

void FrequencyResponseAndCrossoverComponent::setIsPrepared (bool prepared)
{
    isPrepared = prepared;

    if (! prepared)
    {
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

        isPrepared = false;
        prepareData();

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
    // Every group asked for since the last pass is read, also when a later
    // request has replaced the number before this pass could see it.
    const auto outstanding = mydisplayMode.take();

    const auto lastPointFile = [&outstanding]
    {
        const int number = mydisplayMode;
        return juce::jmax (outstanding.points, LoadRequest::isPointRequest (number) ? number : 0);
    };

    const auto lastChannelFile = [&outstanding]
    {
        const int number = mydisplayMode;
        return juce::jmax (outstanding.channels, LoadRequest::isChannelRequest (number) ? number : 0);
    };

    // The request is read again after each file, so a change during the
    // pass moves the end.
    for (int n = 1; n <= lastPointFile(); ++n)
        loadResultFile (n, ResultTrace::Kind::point);

    for (int n = 11; n <= lastChannelFile(); ++n)
        loadResultFile (n, ResultTrace::Kind::channel);

    auto expected = reloadAll;

    if (mydisplayModeAll.compare_exchange_strong (expected, 0))
    {
        for (int n = 1; n <= juce::jmin ((int)mydisplayMode, lastFileOfFullReload); ++n)
            loadResultFile (n, ResultTrace::Kind::point);

        loadResultFile (11, ResultTrace::Kind::channel);
        loadResultFile (12, ResultTrace::Kind::channel);
    }
}

void FrequencyResponseAndCrossoverComponent::loadResultFile (int fileNumber, ResultTrace::Kind kind)
{
    auto* file = std::fopen (CacheFiles::resultPath (fileNumber).toRawUTF8(), "rb");

    // A missing result leaves its trace as it was.
    if (file == nullptr)
        return;

    char bytes[ResultTrace::fullSize];
    const auto size = std::fread (bytes, 1, sizeof (bytes), file);
    std::fclose (file);

    auto trace = ResultTrace::fromBytes (bytes, size, kind, layoutWidth, layoutHeight);

    if (! trace)
        return;

    auto* destination = destinationFor (kind, trace->traceNumber);

    if (destination == nullptr)
        return;

    // Built outside the lock, so paint never waits for a file.
    auto path = trace->toPath();

    const juce::ScopedLock sl (pathsLock);
    destination->swapWithPath (path);
}

juce::Path* FrequencyResponseAndCrossoverComponent::destinationFor (ResultTrace::Kind kind, int traceNumber)
{
    if (kind == ResultTrace::Kind::point)
    {
        switch (traceNumber)
        {
        case 1:
            return &myPath1;
        case 2:
            return &myPath2;
        case 3:
            return &myPath3;
        case 4:
            return &myPath4;
        case 5:
            return &myPath5;
        default:
            return nullptr;
        }
    }

    switch (traceNumber)
    {
    case 11:
        return &myPathL;
    case 12:
        return &myPathR;
    default:
        return nullptr;
    }
}
