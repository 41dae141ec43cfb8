#!/usr/bin/env bash
# The application ends when its display goes away. Runs it on an X server
# of its own, in a network namespace of its own joined to a simulated unit
# in a second one; chooses the unit, which opens a run of result blocks and
# leaves it open, then kills the X server: once alone, and once right after
# a SIGTERM. Checks each time: the application has ended within 3 s, no
# hidden run file is left in its Music folder, and the reply port is free.
# Needs root; where no namespace can be made it says so and exits 77.
# Usage: app-display.sh <path-to-QYD> <path-to-simdevice>
set -u
app=$(readlink -f "$1")
simdevice=$(readlink -f "$2")
. "$(dirname "$0")/../../tools/shared/namespace-pair.sh"

if ! unshare -n true 2>/dev/null; then
    if [ -n "${CI:-}" ]; then echo "FAIL: cannot create a network namespace (needs root)"; exit 1; fi
    echo "SKIP: cannot create a network namespace here"; exit 77
fi
for tool in Xvfb xdotool ip ss; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done

tag=hsdsp$$
appns=$tag-app
unitns=$tag-unit
work=$(mktemp -d)
home=$work/home
mkdir -p "$home/Music"
xpid=""; apid=""; upid=""

cleanup () {
    for pid in $apid $upid $xpid; do kill -9 "$pid" 2>/dev/null; done
    ip netns delete "$appns" 2>/dev/null
    ip netns delete "$unitns" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

make_namespace_pair "$appns" "$unitns" 10.215.0 || { echo "FAIL: cannot build the namespaces"; exit 1; }

# Once chosen, the unit opens the run of result 11 and sends one block of it.
cat > "$work/unit" <<'UNIT'
wait S,R 20000
header 11 1400
block r:1024
UNIT

# One round: $1 names it; with $2 = term, a SIGTERM comes just before the
# X server is killed.
round () {
    local name=$1 term=${2:-}
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2>/dev/null &
    xpid=$!
    for _ in $(seq 1 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || { echo "FAIL ($name): the X server did not start"; return 1; }
    export DISPLAY=:$(head -n 1 "$work/display")

    ip netns exec "$unitns" "$simdevice" --announce 10.215.0.2 --script "$work/unit" < /dev/null > /dev/null &
    upid=$!
    ip netns exec "$appns" env HOME="$home" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$app" \
        > /dev/null 2>&1 &
    apid=$!

    local win=""
    for _ in $(seq 1 200); do
        win=$(xdotool search --onlyvisible --name "Harmoset Calibration Software" 2>/dev/null | head -n 1)
        [ -n "$win" ] && break
        sleep 0.05
    done
    [ -n "$win" ] || { echo "FAIL ($name): the window did not appear"; return 1; }
    sleep 0.5

    # The 1024x720 content sits at the bottom of the window, inside a
    # 1-pixel border: Connect, then the first unit found.
    eval "$(xdotool getwindowgeometry --shell "$win")"
    local left=$((X + 1)) top=$((Y + HEIGHT - 1 - 720))
    xdotool mousemove $((left + 918)) $((top + 31)) click 1
    sleep 1
    xdotool mousemove $((left + 412)) $((top + 41)) click 1

    local run="$home/Music/.reveivefft11.bin.part"
    for _ in $(seq 1 100); do
        [ -e "$run" ] && break
        sleep 0.05
    done
    [ -e "$run" ] || { echo "FAIL ($name): no run was opened"; return 1; }

    local killed
    killed=$(date +%s%N)
    [ "$term" = term ] && kill -TERM $apid
    kill -9 $xpid
    wait $xpid 2>/dev/null
    xpid=""

    local ended=""
    for _ in $(seq 1 60); do
        kill -0 $apid 2>/dev/null || { ended=yes; break; }
        sleep 0.05
    done
    [ -n "$ended" ] && echo "$name: ended within $((($(date +%s%N) - killed) / 1000000)) ms"
    local status=0
    if [ -z "$ended" ]; then
        echo "FAIL ($name): the application did not end within 3 s of its display going"
        status=1
    fi
    kill -9 $apid 2>/dev/null
    wait $apid 2>/dev/null
    apid=""
    kill $upid 2>/dev/null
    wait $upid 2>/dev/null
    upid=""

    local left_over
    left_over=$(cd "$home/Music" && ls -A | grep '^\.' | tr '\n' ' ')
    [ -z "$left_over" ] || { echo "FAIL ($name): hidden files left: $left_over"; status=1; }
    if [ -n "$ended" ] && [ -n "$(ip netns exec "$appns" ss -Hunl 'sport = :9002')" ]; then
        echo "FAIL ($name): port 9002 is still bound"
        status=1
    fi
    rm -f "$home/Music/"*
    return $status
}

status=0
round "display killed" || status=1
round "SIGTERM, then the display killed" term || status=1
[ $status -eq 0 ] && echo "PASS"
exit $status
