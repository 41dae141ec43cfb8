#include "tests/netns/DelayedUnit.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

DelayedUnit::DelayedUnit (const juce::String& netns, const juce::String& answerText, int delayMs)
    : worker ([this, netns, answerText, delayMs] { run (netns, answerText, delayMs); })
{
    // Waits at most 5 s. ready is set before the signal, so isReady() afterwards tells whether the
    // bind succeeded.
    started.wait (5000);
}

DelayedUnit::~DelayedUnit()
{
    // The loop checks stopping at least every 20 ms poll, plus any delay still running, so join()
    // returns soon after.
    stopping = true;
    worker.join();
}

void DelayedUnit::run (juce::String netns, juce::String answerText, int delayMs)
{
    const auto nsfd = open (("/run/netns/" + netns).toRawUTF8(), O_RDONLY | O_CLOEXEC);
    // setns moves only the calling thread, so the test's own thread stays in the application
    // namespace.
    const auto entered = nsfd >= 0 && setns (nsfd, CLONE_NEWNET) == 0;

    if (nsfd >= 0)
        close (nsfd);

    const auto fd = entered ? socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0) : -1;

    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons (12811);
    any.sin_addr.s_addr = htonl (INADDR_ANY);

    ready = fd >= 0 && bind (fd, reinterpret_cast<sockaddr*> (&any), sizeof (any)) == 0;
    started.signal();

    char answer[16] = {};
    // The answer is zero-padded to 16 bytes. A text of 16 bytes or more is cut at 16 and has no
    // NUL.
    std::memcpy (answer, answerText.toRawUTF8(), (size_t)juce::jmin (16, (int)answerText.getNumBytesAsUTF8()));

    while (ready && ! stopping)
    {
        pollfd p{fd, POLLIN, 0};

        if (poll (&p, 1, 20) <= 0)
            continue;

        char request[64];
        sockaddr_in from{};
        socklen_t fromSize = sizeof (from);
        const auto n = recvfrom (fd, request, sizeof (request), 0, reinterpret_cast<sockaddr*> (&from), &fromSize);

        if (n != 9 || std::memcmp (request, "GetIPAddr", 9) != 0)
            continue;

        juce::Thread::sleep (delayMs);
        // The reply goes to port 9001, whatever the source port of the request was.
        from.sin_port = htons (9001);
        sendto (fd, answer, sizeof (answer), 0, reinterpret_cast<sockaddr*> (&from), sizeof (from));
    }

    if (fd >= 0)
        close (fd);
}
