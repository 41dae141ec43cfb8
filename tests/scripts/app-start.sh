#!/usr/bin/env bash
# Starts the real application in a network namespace of its own, where every
# datagram it might send is counted, and closes it with its close button.
# Checks: nothing leaves before a unit is chosen; the window shows; closing
# quits promptly. Prints the start-up figures it measures.
# Usage: app-start.sh <path-to-QYD>
set -u
app=$1
shared=$(dirname "$0")/app-namespace.sh
. "$shared"

needs_namespace_and xdotool xwininfo
make_home

# A datagram to any address would be counted on loopback or the veth.
unshare -n bash -s "$shared" "$app" "$home" <<'INNER'
set -u
. "$1"
app=$2; home=$3
isolate_network

# UDP datagrams sent by any socket of this namespace, IPv4 and IPv6.
packets () {
    local v4 v6
    v4=$(awk '/^Udp:/ { if (h) print $5; h = 1 }' /proc/net/snmp)
    v6=$(awk '$1 == "Udp6OutDatagrams" { print $2 }' /proc/net/snmp6 2>/dev/null)
    echo $(( v4 + ${v6:-0} ))
}
before=$(packets)

start=$(date +%s%N)
# Under the leak checker the X libraries' process-long allocations would be
# reported at exit; leaks are checked by the test programs, not here.
HOME=$home ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$app" &
pid=$!

win=$(find_window 100)
shown=$(date +%s%N)
[ -n "$win" ] || { echo "FAIL: the window did not appear"; kill $pid; exit 1; }
echo "window shown after $(( (shown - start) / 1000000 )) ms"

sleep 1
t0=$(awk '{print $14 + $15}' /proc/$pid/stat)
sleep 5
t1=$(awk '{print $14 + $15}' /proc/$pid/stat)
hz=$(getconf CLK_TCK)
echo "idle CPU over 5 s: $(( (t1 - t0) * 1000 / hz )) ms of CPU time"
echo "resident memory: $(awk '/VmRSS/ {print $2, $3}' /proc/$pid/status)"

after=$(packets)
status=0
if [ "$after" != "$before" ]; then
    echo "FAIL: $(( after - before )) datagrams left the application before a unit was chosen"
    status=1
fi

# The framework draws the title bar; its close button is the rightmost.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $(( X + WIDTH - 12 )) $(( Y + 12 )) click 1
ended $pid 60
if [ "$code" = running ]; then
    echo "FAIL: the application did not quit after its close button"
    kill -9 $pid
    exit 1
fi
[ $code -eq 0 ] || { echo "FAIL: exit code $code"; status=1; }
[ $status -eq 0 ] && echo "PASS"
exit $status
INNER
