#include "model/ResponseLoader.h"

#include "link/CacheFiles.h"
#include "link/CacheWords.h"
#include "link/TraceNumbers.h"

namespace
{
// Files a full reload tries as point traces at most: the point files and,
// by the channel numbers' range, the files up to 12, whose channel traces
// are dropped by their trace numbers. Keeps a stray number from the device
// from turning one pass into an endless run of file look-ups.
constexpr int lastFileOfFullReload = TraceNumbers::lastKept;
} // namespace

ResponseLoader::ResponseLoader (Traces tracesToFill, juce::CriticalSection& tracesLock, const std::atomic<int>& w,
                                const std::atomic<int>& h)
    : traces (tracesToFill), lock (tracesLock), width (w), height (h)
{
}

void ResponseLoader::loadPass (LoadRequest& request, std::atomic<int>& fullReload)
{
    // Every group asked for since the last pass is read, also when a later
    // request has replaced the number before this pass could see it.
    const auto outstanding = request.take();

    const auto lastPointFile = [&request, &outstanding]
    {
        const int number = request;
        return juce::jmax (outstanding.points, LoadRequest::isPointRequest (number) ? number : 0);
    };

    const auto lastChannelFile = [&request, &outstanding]
    {
        const int number = request;
        return juce::jmax (outstanding.channels, LoadRequest::isChannelRequest (number) ? number : 0);
    };

    // The request is read again after each file, so a change during the
    // pass moves the end.
    for (int n = TraceNumbers::firstPoint; n <= lastPointFile(); ++n)
        loadResultFile (n, ResultTrace::Kind::point);

    for (int n = TraceNumbers::left; n <= lastChannelFile(); ++n)
        loadResultFile (n, ResultTrace::Kind::channel);

    auto expected = reloadAll;

    if (fullReload.compare_exchange_strong (expected, 0))
    {
        for (int n = TraceNumbers::firstPoint; n <= juce::jmin ((int)request, lastFileOfFullReload); ++n)
            loadResultFile (n, ResultTrace::Kind::point);

        loadResultFile (TraceNumbers::left, ResultTrace::Kind::channel);
        loadResultFile (TraceNumbers::right, ResultTrace::Kind::channel);
    }
}

void ResponseLoader::loadResultFile (int fileNumber, ResultTrace::Kind kind)
{
    const auto bytes = CacheWords::readBytes (CacheFiles::resultPath (fileNumber), ResultTrace::fullSize);

    // A missing result leaves its trace as it was.
    if (! bytes.has_value())
        return;

    auto trace = ResultTrace::fromBytes (bytes->getData(), bytes->getSize(), kind, width, height);

    if (! trace)
        return;

    auto* destination = destinationFor (kind, trace->traceNumber);

    if (destination == nullptr)
        return;

    // Built outside the lock, so paint never waits for a file.
    auto path = trace->toPath();

    const juce::ScopedLock sl (lock);
    destination->swapWithPath (path);
}

juce::Path* ResponseLoader::destinationFor (ResultTrace::Kind kind, int traceNumber) const
{
    // The file's trace number picks the trace, not the file's own number.
    if (kind == ResultTrace::Kind::point)
        return TraceNumbers::isPoint (traceNumber) ? traces[(size_t)TraceNumbers::pointSlot (traceNumber)] : nullptr;

    return TraceNumbers::isChannel (traceNumber) ? traces[(size_t)TraceNumbers::channelSlot (traceNumber)] : nullptr;
}
