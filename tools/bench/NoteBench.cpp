// How long the message thread stays deaf while the measurement note takes a
// long note: for each shape a loaded file can give it, the longest wait of a
// message posted from another thread every few milliseconds while the note
// is set as a load sets it, pasted into the empty note, and while one
// character is typed at the end of a note one short of the length. The
// panel is shown in a window where there is a display, so its paints count.
//
//   note_bench [characters] [load|paste|type|all]
//   note_bench --short
//
// The length is the note's cap unless given. The short run (at the cap,
// the window's paints given less time) is the one the test suite makes, to
// see that the bench still runs.

#include "app/KorvadApplication.h"
#include "panels/BottomMeasureComponent.h"
#include "tools/shared/BenchTiming.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace
{
using BenchTiming::Clock;
using BenchTiming::msSince;

// Posts a message, waits for the message thread to take it, and keeps the
// longest wait.
class Pinger : public juce::Thread
{
public:
    Pinger() : juce::Thread ("note_bench pinger") { startThread(); }
    ~Pinger() override { stopThread (60 * 60 * 1000); }

    void reset() { longestUs = 0; }
    double longestMs() const { return (double)longestUs.load() / 1000.0; }

    void run() override
    {
        while (! threadShouldExit())
        {
            const auto sent = Clock::now();
            auto taken = std::make_shared<juce::WaitableEvent>();
            juce::MessageManager::callAsync ([taken] { taken->signal(); });

            while (! taken->wait (20))
                if (threadShouldExit())
                    return;

            const auto us = (long long)(msSince (sent) * 1000.0);
            auto seen = longestUs.load();

            while (us > seen && ! longestUs.compare_exchange_weak (seen, us))
            {
            }

            wait (2);
        }
    }

private:
    std::atomic<long long> longestUs{0};
};

void pumpFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

struct Shape
{
    const char* name;
    juce::String unit;
};

juce::String noteOf (const Shape& shape, int length)
{
    const auto unitLength = shape.unit.length();
    return juce::String::repeatedString (shape.unit, length / unitLength + 1).substring (0, length);
}

enum class Action
{
    load,
    paste,
    type
};

// The longest gap while the action runs and the window shows its result.
double measure (BottomMeasureComponent& panel, Pinger& pinger, Action action, const juce::String& note, int settleMs)
{
    auto& editor = *panel.getTextNote();
    editor.setText ({}, false);

    if (action == Action::type)
    {
        editor.setText (note.dropLastCharacters (1), false);
        editor.moveCaretToEnd();
    }

    pumpFor (settleMs);
    pinger.reset();
    pumpFor (20);

    switch (action)
    {
    case Action::load:
        editor.setText (note, false);
        break;
    case Action::paste:
        editor.insertTextAtCaret (note);
        break;
    case Action::type:
        editor.insertTextAtCaret (note.getLastCharacters (1));
        break;
    }

    pumpFor (settleMs);
    return pinger.longestMs();
}

// Not an application: the framework then forgives the X errors that a window
// on a server with no window manager brings.
juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}
} // namespace

int main (int argc, char** argv)
{
    const bool quick = argc > 1 && juce::String (argv[1]) == "--short";
    const int length = ! quick && argc > 1 ? std::max (2, std::atoi (argv[1])) : BottomMeasureComponent::maxNoteLength;
    const juce::String only = ! quick && argc > 2 ? juce::String (argv[2]) : juce::String ("all");
    const int settleMs = quick ? 100 : 400;

    juce::JUCEApplicationBase::createInstance = &noApplication;
    const juce::ScopedJuceInitialiser_GUI gui;
    KorvadApplication::chooseDefaultTypeface();

    BottomMeasureComponent panel;
    panel.setBounds (100, 100, 225, 298);
    const bool shown = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;

    if (shown)
    {
        panel.addToDesktop (0);
        panel.setVisible (true);
    }

    Pinger pinger;

    const Shape shapes[] = {
        {"one word", "measured"},
        {"one word of W", "W"},
        {"words", "measured "},
        {"short lines", "a\n"},
        {"U+10FFFF, no blank", juce::String::charToString (0x10ffff)},
        {"U+FFFD, no blank", juce::String::charToString (0xfffd)},
    };

    const std::pair<Action, const char*> actions[] = {
        {Action::load, "load"}, {Action::paste, "paste"}, {Action::type, "type"}};

    std::printf ("longest message-thread gap (ms), notes of %d characters, %s\n", length,
                 shown ? "in a window" : "no display: without paints");
    std::printf ("%-22s", "shape");

    for (const auto& [action, name] : actions)
        if (only == "all" || only == name)
            std::printf ("%10s", name);

    std::printf ("\n");

    for (const auto& shape : shapes)
    {
        const auto note = noteOf (shape, length);
        std::printf ("%-22s", shape.name);
        std::fflush (stdout);

        for (const auto& [action, name] : actions)
        {
            if (only == "all" || only == name)
            {
                std::printf ("%10.0f", measure (panel, pinger, action, note, settleMs));
                std::fflush (stdout);
            }
        }

        std::printf ("\n");
    }

    panel.getTextNote()->setText ({}, false);
    return 0;
}
