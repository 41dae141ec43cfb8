#!/usr/bin/env bash
# Connect holds the window while it listens for units; the pointer must show
# the wait cursor for that time, and the usual one again afterwards. Starts
# the real application in a network namespace of its own (its broadcast goes
# to a veth whose other end is in the same namespace: nothing leaves), clicks
# Connect with the pointer and follows the pointer's cursor through the X
# server's XFixes extension.
# Usage: discovery-cursor.sh <path-to-QYD> <listening-ms>
set -u
app=$1
window=$2
shared=$(dirname "$0")/app-namespace.sh
. "$shared"

needs_namespace_and xdotool python3
make_home

unshare -n bash -s "$shared" "$app" "$home" "$window" <<'INNER'
set -u
. "$1"
app=$2; home=$3; window=$4
isolate_network

HOME=$home ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$app" > /dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

win=$(find_window 200)
[ -n "$win" ] || { echo "FAIL: the window did not appear"; exit 1; }
sleep 1

# The 1024x720 content sits at the bottom of the window, inside a 1-pixel
# border; Connect is 80x30 at (878, 16) of it.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 1 + 918)) $((Y + HEIGHT - 1 - 720 + 31))
sleep 0.3

# The cursor at the pointer every 5 ms: "ms serial", one line per change.
python3 - 2 > "$home/cursor.txt" <<'PY' &
import ctypes, sys, time
x11 = ctypes.CDLL("libX11.so.6")
xfixes = ctypes.CDLL("libXfixes.so.3")
class Image(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.c_void_p), ("atom", ctypes.c_ulong),
                ("name", ctypes.c_char_p)]
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XFree.argtypes = [ctypes.c_void_p]
xfixes.XFixesQueryExtension.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(Image)
display = x11.XOpenDisplay(None)
a, b = ctypes.c_int(), ctypes.c_int()
if not display or not xfixes.XFixesQueryExtension(display, ctypes.byref(a), ctypes.byref(b)):
    sys.exit("no XFixes")
start, last = time.monotonic(), None
while time.monotonic() - start < float(sys.argv[1]):
    image = xfixes.XFixesGetCursorImage(display)
    serial = image.contents.cursor_serial
    x11.XFree(image)
    if serial != last:
        print("%d %d" % ((time.monotonic() - start) * 1000, serial), flush=True)
        last = serial
    time.sleep(0.005)
PY
watcher=$!
# The click only once the watcher has seen the usual cursor: on a busy
# machine starting Python can take longer than any fixed pause.
for _ in $(seq 200); do
    [ -s "$home/cursor.txt" ] && break
    sleep 0.05
done
sleep 0.05
xdotool click 1
wait $watcher || { echo "FAIL: cannot follow the cursor"; exit 1; }

cat "$home/cursor.txt"
# The usual cursor first and last; another from the click on, for about
# the listening time.
awk -v window="$window" '
    NR == 1 { usual = $2; next }
    $2 != usual && changed == "" { changed = $1 }
    $2 == usual && changed != "" && back == "" { back = $1 }
    { last = $2 }
    END {
        if (changed == "") { print "FAIL: the cursor never changed"; exit 1 }
        if (last != usual) { print "FAIL: the usual cursor did not come back"; exit 1 }
        shown = back - changed
        print "another cursor for " shown " ms"
        if (shown < 0.8 * window) { print "FAIL: shown for less than the listening time"; exit 1 }
        print "PASS"
    }' "$home/cursor.txt"
INNER
