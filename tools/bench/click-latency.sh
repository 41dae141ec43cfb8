#!/usr/bin/env bash
# Delay from a click on the application's window to the command it sends.
#
#   tools/bench/click-latency.sh path/to/QYD path/to/simdevice [rounds]
#
# Runs the application in a network namespace of its own and a simulated
# unit (simdevice) in a second one, joined by a veth pair: nothing leaves
# them. On a private X server, xdotool clicks, in each round, Connect, the
# first unit's button and, half a second later, Measure (100 rounds by
# default). Once chosen, the unit tells its state and then sends steady
# meter levels, METERS_PER_SECOND of them (20 by default; 0 for none), as a
# device in a quiet room does. The unit's output lines are stamped as they
# come; each click's delay is the time from just before xdotool starts to
# the line of its command (the discovery request, S,R, M,T). Prints every
# delay over 100 ms, then the count, median and maximum for each button,
# and exits 1 when a click was not answered within 3 s. Needs root; where
# no namespace can be made it says so and exits 77.
set -u

app=$(readlink -f "$1")
simdevice=$(readlink -f "$2")
rounds=${3:-100}
. "$(dirname "$0")/../shared/namespace-pair.sh"

if [ -z "${CLICK_LATENCY_DISPLAY:-}" ]; then
    for tool in xvfb-run xdotool python3 ip; do
        command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing"; exit 1; }
    done
    if ! unshare -n true 2> /dev/null; then
        if [ -n "${CI:-}" ]; then echo "FAIL: cannot create a network namespace (needs root)"; exit 1; fi
        echo "SKIP: cannot create a network namespace here"; exit 77
    fi
    # A display of its own: the pointer is moved, and no other window may be under it.
    exec env CLICK_LATENCY_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$app" "$simdevice" "$rounds"
fi

tag=hsclk$$
appns=$tag-app
unitns=$tag-unit
home=$(mktemp -d)
mkdir -p "$home/Music"

cleanup () {
    ip netns delete "$appns" 2> /dev/null
    ip netns delete "$unitns" 2> /dev/null
    rm -rf "$home"
}
trap cleanup EXIT

make_namespace_pair "$appns" "$unitns" 10.214.0 || { echo "FAIL: cannot build the namespaces"; exit 1; }

python3 - "$app" "$simdevice" "$rounds" "$appns" "$unitns" "$home" <<'PY'
import os, queue, signal, statistics, subprocess, sys, threading, time

app, simdevice, rounds, appns, unitns, home = sys.argv[1:7]
rounds = int(rounds)
lines = queue.Queue()
# Steady levels, and the state a unit tells when it is chosen.
meters = " ".join(["f:167772.16"] * 20)
status = "".join("reply %s\n" % r for r in [
    "G,N f:-12 s:10.214.0.2", "A,A i:1 s:10.214.0.2", "O,T f:80 f:1500 f:0 f:-20 i:1 i:2 i:2 i:100 i:200 i:300",
    "L,V i:2 f:-6", "U,N s:\"Hall A\"", "V,R s:1000203", "V,A " + meters + " s:10.214.0.2", "4,8 i:0"])


unit = subprocess.Popen(["ip", "netns", "exec", unitns, simdevice, "--announce", "10.214.0.2"],
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

def read_unit():
    for line in unit.stdout:
        lines.put((time.monotonic(), line.strip()))

threading.Thread(target=read_unit, daemon=True).start()
chosen = threading.Event()
write_lock = threading.Lock()

def tell_unit(text):
    with write_lock:
        unit.stdin.write(text)
        unit.stdin.flush()

def meter_stream():
    rate = float(os.environ.get("METERS_PER_SECOND", "20"))
    chosen.wait()
    while rate > 0 and unit.poll() is None:
        tell_unit("reply V,A " + meters + " s:10.214.0.2\n")
        time.sleep(1 / rate)

threading.Thread(target=meter_stream, daemon=True).start()
application = subprocess.Popen(["ip", "netns", "exec", appns, "env", "HOME=" + home,
                                "ASAN_OPTIONS=" + os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0", app],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def stop(code):
    for p in (application, unit):
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
    sys.exit(code)

def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout

def wait_for(prefix, timeout):
    """The time of the unit's next line that starts with prefix, or None."""
    end = time.monotonic() + timeout
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return None
        try:
            stamp, line = lines.get(timeout=left)
        except queue.Empty:
            return None
        if line.startswith(prefix):
            return stamp

window = ""
for _ in range(400):
    window = xdotool("search", "--onlyvisible", "--name", "Harmoset Calibration Software").split()
    if window:
        window = window[0]
        break
    time.sleep(0.05)
if not window:
    print("FAIL: the window did not appear")
    stop(1)
if wait_for("READY", 10) is None:
    print("FAIL: the unit did not start")
    stop(1)
time.sleep(1)

geometry = dict(l.split("=") for l in xdotool("getwindowgeometry", "--shell", window).split())
# The 1024x720 content sits at the bottom of the window, inside a 1-pixel border.
left = int(geometry["X"]) + 1
top = int(geometry["Y"]) + int(geometry["HEIGHT"]) - 1 - 720
buttons = [("Connect", (918, 31), "DISCOVERY"), ("unit 1", (412, 41), "RECV SR"), ("Measure", (56, 76), "RECV MT")]
delays = {name: [] for name, _, _ in buttons}
missed = 0

for round in range(rounds):
    for name, (x, y), answer in buttons:
        if name == "Measure":
            time.sleep(0.5)
        while not lines.empty():
            lines.get()
        clicked = time.monotonic()
        xdotool("mousemove", str(left + x), str(top + y), "click", "1")
        seen = wait_for(answer, 3)
        if seen is None:
            print("round %d, %s: no answer within 3 s" % (round + 1, name), flush=True)
            missed += 1
            delays[name].append(3000.0)
            continue
        ms = (seen - clicked) * 1000
        delays[name].append(ms)
        if ms > 100:
            print("round %d, %s: %.0f ms" % (round + 1, name, ms), flush=True)
        if name == "Connect":
            # The window is held while it listens for units.
            time.sleep(0.7)
        if name == "unit 1":
            # The chosen unit tells its state, as a device does.
            tell_unit(status)
            chosen.set()

for name, _, _ in buttons:
    d = delays[name]
    print("%-8s clicks %4d  median %6.1f ms  max %7.1f ms  over 100 ms: %d"
          % (name, len(d), statistics.median(d), max(d), sum(1 for v in d if v > 100)))
everything = [v for d in delays.values() for v in d]
print("all      clicks %4d  median %6.1f ms  max %7.1f ms  over 100 ms: %d"
      % (len(everything), statistics.median(everything), max(everything), sum(1 for v in everything if v > 100)))
stop(1 if missed else 0)
PY
