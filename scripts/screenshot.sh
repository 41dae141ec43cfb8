#!/usr/bin/env bash
# Makes the README's picture of the main window: the application connected to
# a simulated unit, its meters moving and measured responses on the response
# page. Everything runs in two network namespaces of its own joined by one
# veth pair (the application's discovery broadcast reaches only the simulated
# unit), under a private Xvfb. Needs root.
# Usage: scripts/screenshot.sh [build folder (default build-tests)] [picture (default docs/window.png)]
# The default folder is the test build's (scripts/run-tests.sh, or the
# preset `tests`); the application and the simulated device are built, or
# brought up to date, there first. A folder given is used as it is.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/shared/namespace-pair.sh"
if [ -z "${1:-}" ]; then
    (cd "$root" && cmake --preset tests > /dev/null && cmake --build --preset tests -j"$(nproc)" --target Harmoset simdevice > /dev/null) \
        || { echo "could not build the application and tools/simdevice in build-tests"; exit 1; }
fi
build=$(cd "${1:-$root/build-tests}" && pwd)
out=${2:-$root/docs/window.png}
app=$build/Harmoset_artefacts/RelWithDebInfo/QYD
[ -x "$app" ] || app=$(find "$build/Harmoset_artefacts" -type f -name QYD -perm -u+x | head -n 1)
simdevice=$build/tools/simdevice/simdevice
[ -x "$app" ] && [ -x "$simdevice" ] || { echo "$build holds no application (QYD) and tools/simdevice: build them first"; exit 1; }
for tool in xvfb-run xdotool xwd xwdtopnm pnmquant pnmtopng; do
    command -v $tool > /dev/null || { echo "$tool is missing: run scripts/install-deps.sh"; exit 1; }
done
mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")

tag=hsshot$$
appns=$tag-app
devns=$tag-dev
work=$(mktemp -d)
cleanup () {
    ip netns pids "$devns" 2> /dev/null | xargs -r kill 2> /dev/null || true
    ip netns pids "$appns" 2> /dev/null | xargs -r kill 2> /dev/null || true
    ip netns delete "$appns" 2> /dev/null || true
    ip netns delete "$devns" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

make_namespace_pair "$appns" "$devns" 10.214.0

# The unit: once chosen it reports its state and five measured points and
# both channels; then meter levels that change ten times a second.
{
    echo "wait S,R 60000"
    echo 'reply V,R s:1000203'
    echo 'reply U,N s:"Hall A"'
    echo 'reply G,N f:-6 s:10.214.0.2'
    echo 'reply A,A i:1 s:10.214.0.2'
    echo 'reply 4,8 i:1'
    # Crossovers 80 Hz and 1.5 kHz, input -20, master clock at 48 kHz, 4096
    # taps, the response page's markers at 80 Hz, 1.5 kHz and 5 kHz.
    echo 'reply O,T f:80 f:1500 f:0 f:-20 i:1 i:1 i:5 i:167 i:457 i:577'
    for n in 1 2 3 4 5 11 12; do echo "result $n $work/result$n.bin"; done
    for i in $(seq 0 599); do
        args=""
        for k in $(seq 0 9); do
            # Raw levels (full scale 2^24) between about -42 and -18 dB.
            level=$(( (16777216 / 128) * (1 + (i * 7 + k * 13) % 16) ))
            args="$args f:$level"
        done
        echo "reply V,A$args$args s:10.214.0.2"
        echo "reply I,L f:-$(( 30 + (i * 5) % 20 ))"
        echo "sleep 100"
    done
} > "$work/unit.script"

# Five measured points and the two channels: 700 magnitudes, then their 700
# frequencies from 20 Hz to 20 kHz (float32, little-endian). A room's
# response: a bass hump, a dip and a falling top, a little different at each
# point; the channels' values are levels.
python3 - "$work" <<'PY'
import math, struct, sys
for n in (1, 2, 3, 4, 5, 11, 12):
    freqs = [20.0 * 1000.0 ** (i / 699.0) for i in range(700)]
    mags = []
    for f in freqs:
        octave = math.log2(f / 20.0)
        shape = (0.35 * math.exp(-((octave - 2.2) / 0.9) ** 2) - 0.25 * math.exp(-((octave - 5.5 - 0.1 * n) / 0.6) ** 2)
                 - 0.04 * max(0.0, octave - 7.5) ** 2 + 0.06 * math.sin(octave * (3.0 + n)))
        if n <= 5:
            mags.append(10.0 ** (-4.4 - 0.12 * n + shape))
        else:
            mags.append(-175.0 - 25.0 * (n - 11) + 60.0 * shape)
    with open("%s/result%d.bin" % (sys.argv[1], n), "wb") as f:
        f.write(struct.pack("<700f", *mags) + struct.pack("<700f", *freqs))
PY

ip netns exec "$devns" "$simdevice" --announce 10.214.0.2 --script "$work/unit.script" > "$work/unit.log" &

mkdir -p "$work/home/Music"
ip netns exec "$appns" env HOME="$work/home" xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -s "$app" "$out" "$work" <<'INNER'
set -eu
app=$1; out=$2; work=$3
"$app" > "$work/app.log" 2>&1 &
pid=$!

win=""
for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --name "Harmoset Calibration Software" 2> /dev/null | head -n 1) || true
    [ -n "$win" ] && break
    sleep 0.1
done
[ -n "$win" ] || { echo "the window did not appear"; exit 1; }

# The content (1024 x 720) sits at the bottom of the window, inside an
# equal frame on the left, right and bottom.
eval "$(xdotool getwindowgeometry --shell "$win")"
border=$(( (WIDTH - 1024) / 2 ))
left=$(( X + border ))
top=$(( Y + HEIGHT - 720 - border ))
click () { xdotool mousemove $(( left + $1 )) $(( top + $2 )) click 1; sleep "${3:-1}"; }

click 918 31 3  # Connect: discovery finds the simulated unit
click 412 41 4  # its address button: the unit is chosen
click 436 76 3  # the response page
xwd -silent -id "$win" | xwdtopnm 2> /dev/null | pnmquant 256 2> /dev/null | pnmtopng -compression 9 > "$out"
kill "$pid"
INNER
echo "wrote $out"
