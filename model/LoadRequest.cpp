/*
 * Records the last request number and, per kind, the highest number stored since the worker's last
 * take, each in its own atomic.
 */
#include "model/LoadRequest.h"

static void raiseTo (std::atomic<int>& highest, int number) noexcept
{
    auto current = highest.load();

    // On failure compare_exchange_weak reloads current, so the loop stops once another writer has
    // stored a value at least as high.
    while (current < number && ! highest.compare_exchange_weak (current, number))
    {
    }
}

void LoadRequest::store (int number) noexcept
{
    if (isPointRequest (number))
        raiseTo (points, number);
    else if (isChannelRequest (number))
        raiseTo (channels, number);

    value.store (number);
}

LoadRequest::Outstanding LoadRequest::take() noexcept
{
    Outstanding outstanding;
    outstanding.points = points.exchange (0);
    outstanding.channels = channels.exchange (0);
    return outstanding;
}

void LoadRequest::clear() noexcept
{
    value.store (0);
    points.store (0);
    channels.store (0);
}
