#!/usr/bin/env bash
# Starts the real application in a network namespace of its own with hidden
# run files left in its Music folder, and ends it with SIGTERM, SIGHUP and
# SIGINT in turn. Checks: the run files of the cache names are gone once the
# window shows (any other hidden file stays); each signal ends it as its own
# quit does, promptly and with exit code 0. Then, started as nohup starts
# it (SIGHUP and SIGINT ignored), those two leave it running and SIGTERM
# still ends it.
# Usage: app-signals.sh <path-to-QYD>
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
status=0

for sig in TERM HUP INT; do
    for name in .reg.part .psd_L.bin.part .reveivefft12.bin.part; do
        echo "left by a killed run" > "$home/Music/$name"
    done
    echo "the user's" > "$home/Music/.notes.part"

    # A shell starts background jobs with SIGINT ignored; this one gets the
    # default, as from a terminal.
    HOME=$home ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" env --default-signal=INT "$app" &
    pid=$!

    win=$(find_window 100)
    [ -n "$win" ] || { echo "FAIL: the window did not appear"; kill -9 $pid; exit 1; }

    hidden=$(cd "$home/Music" && ls -A | grep '\.part$' | tr '\n' ' ')
    [ "$hidden" = ".notes.part " ] || { echo "FAIL: hidden files after start: $hidden"; status=1; }

    kill -$sig $pid
    ended $pid 100
    if [ "$code" = running ]; then
        echo "FAIL: SIG$sig did not end the application"
        kill -9 $pid
        status=1
        continue
    fi
    [ $code -eq 0 ] || { echo "FAIL: SIG$sig ended it with exit code $code"; status=1; }
done

HOME=$home ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" env --ignore-signal=HUP,INT "$app" &
pid=$!
win=$(find_window 100)
[ -n "$win" ] || { echo "FAIL: the window did not appear under nohup"; kill -9 $pid; exit 1; }
kill -HUP $pid
kill -INT $pid
sleep 1
if kill -0 $pid 2>/dev/null; then
    kill -TERM $pid
    ended $pid 100
    if [ "$code" = running ]; then
        echo "FAIL: SIGTERM did not end the application started with SIGHUP and SIGINT ignored"
        kill -9 $pid
        status=1
    else
        [ $code -eq 0 ] || { echo "FAIL: SIGTERM under nohup ended it with exit code $code"; status=1; }
    fi
else
    echo "FAIL: SIGHUP or SIGINT ended the application although they were ignored at its start"
    status=1
fi

[ $status -eq 0 ] && echo "PASS"
exit $status
INNER
