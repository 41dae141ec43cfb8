#!/bin/sh
# Runs the command where network namespaces can be made (as root); anywhere
# else it says why and exits 77, which the suite counts as skipped.
if ! unshare -n true 2> /dev/null; then
    echo "SKIP: $1 makes network namespaces, which cannot be made here (needs root)"
    exit 77
fi
exec "$@"
