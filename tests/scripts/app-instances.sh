#!/usr/bin/env bash
# One application per Music folder. Starts the real application, plants a
# hidden run file in its Music folder as an open run would leave, and
# starts it a second time with the same home. Checks: the second start
# shows a box and no window of its own, leaves the run file, and ends with
# exit code 1 once the box is closed; the first goes on. Then a start with
# another home (in a network namespace of its own, so that both have the
# reply port) runs beside the first and cleans only its own Music folder.
# Usage: app-instances.sh <path-to-QYD>
set -u
app=$1
shared=$(dirname "$0")/app-namespace.sh
. "$shared"

needs_namespace_and xdotool
make_home
other=$(mktemp -d)
trap 'rm -rf "$home" "$other"' EXIT
mkdir -p "$other/Music"

unshare -n bash -s "$shared" "$app" "$home" "$other" <<'INNER'
set -u
. "$1"
app=$2; home=$3; other=$4
isolate_network
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
status=0

windows () { xdotool search --onlyvisible --name "Harmoset Calibration Software" 2>/dev/null | wc -l; }

HOME=$home "$app" &
first=$!
[ -n "$(find_window 100)" ] || { echo "FAIL: the window did not appear"; kill -9 $first; exit 1; }
echo "an open run" > "$home/Music/.reg.part"

HOME=$home "$app" &
second=$!
box=""
for _ in $(seq 1 100); do
    box=$(xdotool search --onlyvisible --name "Already running" 2>/dev/null | head -n 1)
    [ -n "$box" ] && break
    sleep 0.05
done
if [ -z "$box" ]; then
    echo "FAIL: the second start showed no box"
    status=1
else
    [ "$(windows)" -eq 1 ] || { echo "FAIL: the second start opened a window of its own"; status=1; }
    [ -f "$home/Music/.reg.part" ] || { echo "FAIL: the second start removed the first one's run file"; status=1; }
    # The box's only button takes Return.
    xdotool windowfocus --sync "$box" key Return 2>/dev/null
fi
ended $second 60
if [ "$code" = running ]; then
    echo "FAIL: the second start did not end"
    kill -9 $second
    status=1
elif [ "$code" -ne 1 ]; then
    echo "FAIL: the second start ended with exit code $code"
    status=1
fi
[ -f "$home/Music/.reg.part" ] || { echo "FAIL: the first one's run file is gone after the second start"; status=1; }
kill -0 $first 2>/dev/null || { echo "FAIL: the first application ended"; exit 1; }

# Another home: its own lock, its own clean-up.
echo "left by a killed run" > "$other/Music/.reg.part"
unshare -n sh -c 'ip link set lo up && HOME=$1 exec "$2"' own "$other" "$app" &
third=$!
for _ in $(seq 1 100); do
    [ "$(windows)" -ge 2 ] && break
    sleep 0.05
done
[ "$(windows)" -eq 2 ] || { echo "FAIL: a start with another home did not show its window"; status=1; }
[ -f "$other/Music/.reg.part" ] && { echo "FAIL: a start with another home did not clean its Music folder"; status=1; }
[ -f "$home/Music/.reg.part" ] || { echo "FAIL: a start with another home removed the first one's run file"; status=1; }

for pid in $third $first; do
    kill -TERM $pid
    ended $pid 100
    [ "$code" = 0 ] || { echo "FAIL: SIGTERM ended an application with $code"; [ "$code" = running ] && kill -9 $pid; status=1; }
done

[ $status -eq 0 ] && echo "PASS"
exit $status
INNER
