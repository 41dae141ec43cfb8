#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include "link/TraceNumbers.h"
#include "model/LoadRequest.h"
#include "model/ResultTrace.h"

#include <array>
#include <atomic>

// The response page's load pass, kept apart from the page so that it needs
// no window: which result files a request names, and which of the given
// traces each file fills. Files are read and traces built without the
// traces' lock, which is taken only to put a finished trace in place, so a
// paint never waits for a file.
class ResponseLoader
{
public:
    // The traces in the order point 1 to 5, left channel, right channel.
    using Traces = std::array<juce::Path*, TraceNumbers::traceCount>;

    // Full reload request in the second request number.
    static constexpr int reloadAll = 13;

    // The page's width and height as laid out last are read at each file:
    // the loader never asks a component for its bounds.
    ResponseLoader (Traces traces, juce::CriticalSection& tracesLock, const std::atomic<int>& width,
                    const std::atomic<int>& height);

    // One pass: the point traces, then the channel traces that `request`
    // asks for (also those asked for and replaced since the last pass), then
    // every trace when `fullReload` holds reloadAll, which it resets to 0.
    void loadPass (LoadRequest& request, std::atomic<int>& fullReload);

    // A result file into the trace its trace number picks. A missing file,
    // one without a trace number, or a trace number of no trace of the kind
    // leaves every trace as it was.
    void loadResultFile (int fileNumber, ResultTrace::Kind kind);

private:
    juce::Path* destinationFor (ResultTrace::Kind kind, int traceNumber) const;

    Traces traces;
    juce::CriticalSection& lock;
    const std::atomic<int>& width;
    const std::atomic<int>& height;

    JUCE_DECLARE_NON_COPYABLE (ResponseLoader)
};
