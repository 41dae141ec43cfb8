#pragma once

#include <juce_core/juce_core.h>

// Discovery broadcasts to 255.255.255.255. It may only run inside the
// application namespace that netns-tests.sh made: the one named in
// HARMOSET_DISCOVERY_NETNS, not the machine's own, holding nothing but lo
// and the veth named in HARMOSET_DISCOVERY_IF.
namespace TestNamespace
{
// Empty when this process is inside that namespace, else the reason why not.
juce::String whyNotInside();

juce::String interfaceName();
} // namespace TestNamespace
