#!/usr/bin/env bash
# Starts the real application in a network namespace of its own with the
# hidden new files of saves that never ended left in its Music folder.
# Checks: they are gone once the window shows; every other file stays (a
# user's hidden file, a name of the same shape that is a folder or a link).
# Usage: app-leftovers.sh <path-to-QYD>
set -u
app=$1
shared=$(dirname "$0")/app-namespace.sh
. "$shared"

needs_namespace_and xdotool
make_home

unshare -n bash -s "$shared" "$app" "$home" <<'INNER'
set -u
. "$1"
app=$2; home=$3
isolate_network
music=$home/Music

echo "cut by a kill" > "$music/.room.parameter.0123abcd.saving"
echo "cut by a kill" > "$music/.target.curve.ffffffff.saving"
echo "the user's" > "$music/.notes.saving"
echo "the user's" > "$music/room.parameter"
mkdir "$music/.folder.00000000.saving"
ln -s room.parameter "$music/.link.00000000.saving"

HOME=$home ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$app" &
pid=$!

win=$(find_window 100)
[ -n "$win" ] || { echo "FAIL: the window did not appear"; kill -9 $pid; exit 1; }

left=$(cd "$music" && ls -A | sort | tr '\n' ' ')
kill -TERM $pid
wait $pid

expected=".folder.00000000.saving .link.00000000.saving .notes.saving room.parameter "
if [ "$left" != "$expected" ]; then
    echo "FAIL: the Music folder holds: $left"
    exit 1
fi
echo "PASS"
INNER
