#!/bin/sh
# Runs a test program in a network namespace of its own with its loopback
# up: the device's fixed ports and every address of 127.0.0.0/8 are then
# the program's alone, so such programs run side by side, and beside
# another run of the suite, without disturbing each other. Where no
# namespace can be made (not as root), it runs the program as it is; the
# suite then gives such programs turns on the ports (tests/CMakeLists.txt).
if unshare -n true 2> /dev/null; then
    exec unshare -n sh -c 'ip link set lo up && exec "$@"' own-network "$@"
fi
exec "$@"
