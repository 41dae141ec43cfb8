/*
 * Checks that this process runs in the test namespace, in order: the name from the environment has
 * the expected prefix, its /run/netns file is this process's namespace, it is not process 1's,
 * only lo and the named interface exist, and that interface's driver reports veth. The first
 * failing check returns its reason. Namespaces are compared by device and inode of their files.
 */
#include "tests/netns/TestNamespace.h"

#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace
{
juce::String environment (const char* name)
{
    const auto* value = std::getenv (name);
    // An unset variable gives an empty string, which fails the later checks.
    return value != nullptr ? juce::String (value) : juce::String();
}

bool sameFile (const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

juce::String driverOf (const juce::String& interface)
{
    const auto fd = socket (AF_INET, SOCK_DGRAM, 0);

    if (fd < 0)
        return {};

    ethtool_drvinfo info{};
    info.cmd = ETHTOOL_GDRVINFO;

    ifreq request{};
    // The request is zero-filled and at most IFNAMSIZ-1 bytes are copied, so the name stays
    // terminated.
    std::strncpy (request.ifr_name, interface.toRawUTF8(), IFNAMSIZ - 1);
    request.ifr_data = reinterpret_cast<char*> (&info);

    const auto ok = ioctl (fd, SIOCETHTOOL, &request) == 0;
    close (fd);
    return ok ? juce::String (info.driver) : juce::String();
}
} // namespace

juce::String TestNamespace::interfaceName()
{
    return environment ("HARMOSET_DISCOVERY_IF");
}

juce::String TestNamespace::whyNotInside()
{
    const auto name = environment ("HARMOSET_DISCOVERY_NETNS");

    if (name.isEmpty() || ! name.startsWith ("hsdisc"))
        return "HARMOSET_DISCOVERY_NETNS does not name a namespace of netns-tests.sh";

    struct stat self
    {
    }, named{}, first{};

    if (stat ("/proc/self/ns/net", &self) != 0 || stat (("/run/netns/" + name).toRawUTF8(), &named) != 0)
        return "cannot see the namespace " + name;

    if (! sameFile (self, named))
        return "this process is not inside the namespace " + name;

    // If process 1's namespace cannot be read, this check is skipped.
    if (stat ("/proc/1/ns/net", &first) == 0 && sameFile (self, first))
        return "this process shares the network of process 1";

    juce::StringArray interfaces;

    if (auto* list = if_nameindex())
    {
        for (auto* i = list; i->if_index != 0; ++i)
            interfaces.add (i->if_name);

        if_freenameindex (list);
    }

    const auto veth = interfaceName();

    // A count of exactly two that includes both names means nothing else is present.
    if (veth.isEmpty() || interfaces.size() != 2 || ! interfaces.contains ("lo") || ! interfaces.contains (veth))
        return "the namespace must hold only lo and " + veth + ", it holds: " + interfaces.joinIntoString (" ");

    if (driverOf (veth) != "veth")
        return veth + " is not a veth";

    return {};
}
