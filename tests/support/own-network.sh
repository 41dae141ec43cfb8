#!/bin/sh
# Runs a test program in a network namespace of its own with its loopback
# up: the device's fixed ports and every address of 127.0.0.0/8 are then
# the program's alone, so such programs run side by side, and beside
# another run of the suite, without disturbing each other.
exec unshare -n sh -c 'ip link set lo up && exec "$@"' own-network "$@"
