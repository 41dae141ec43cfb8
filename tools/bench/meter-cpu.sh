#!/usr/bin/env bash
# CPU use of the application while a device sends V,A meter replies.
#
#   tools/bench/meter-cpu.sh path/to/QYD [replies-per-second] [seconds]
#
# Runs, in a network namespace of its own (needs root) and on a private X
# server, the application and a stand-in device on loopback that sends V,A
# replies to UDP 9002 at the given rate (20 by default) for the given time
# (30 s by default; the first 5 s of start-up are left out). No unit is
# chosen, so the replies carry the empty unit address, which the
# application then takes as its own. Prints the application's CPU time
# over the wall time of the measurement. The test suite runs it for two
# seconds, to see that it still runs.
set -euo pipefail

app=$(readlink -f "$1")
rate=${2:-20}
seconds=${3:-30}

exec unshare -n bash -s "$app" "$rate" "$seconds" <<'INNER'
set -euo pipefail
app=$1 rate=$2 seconds=$3
ip link set lo up

HOME=$(mktemp -d) && mkdir -p "$HOME/Music" && export HOME
xvfb-run -a -s "-screen 0 1280x1024x24" "$app" > /dev/null 2>&1 &
xvfb=$!
sleep 5
# The application this script started (a child of its xvfb-run), not
# another run of the same program.
pid=$(pgrep -n -P "$xvfb" -f "^$app" || true)
[ -n "$pid" ] || { echo "the application did not start" >&2; exit 1; }

python3 - "$rate" "$seconds" <<'PY' &
import socket, struct, sys, time, math
rate, seconds = float(sys.argv[1]), float(sys.argv[2])
def pad(b): return b + b"\0" * (4 - len(b) % 4)
def va(k):
    levels = [1677721.6 * (1.5 + math.sin(k / 7.0 + i)) for i in range(20)]
    return (pad(b"/juce/rotaryknob") + pad(b",ii" + b"f" * 20 + b"s")
            + struct.pack(">ii", ord("V"), ord("A")) + struct.pack(">20f", *levels) + pad(b""))
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
start = time.monotonic()
k = 0
while time.monotonic() - start < seconds:
    s.sendto(va(k), ("127.0.0.1", 9002))
    k += 1
    time.sleep(max(0.0, start + k / rate - time.monotonic()))
PY
sender=$!

ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
c0=$(cpu); t0=$(date +%s.%N)
wait "$sender"
c1=$(cpu); t1=$(date +%s.%N)

awk -v c="$((c1 - c0))" -v hz="$ticks" -v t0="$t0" -v t1="$t1" -v rate="$rate" \
    'BEGIN { printf "application CPU with V,A at %s/s: %.1f %% of one core (%.2f s CPU in %.1f s)\n",
             rate, 100 * c / hz / (t1 - t0), c / hz, t1 - t0 }'

kill "$pid" 2> /dev/null || true
wait 2> /dev/null || true
rm -rf "$HOME"
INNER
