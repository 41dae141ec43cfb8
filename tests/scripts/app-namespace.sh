# Shared by the scripts that start the real application in a network
# namespace of their own and look at its window. Sourced, not run: it only
# defines functions.

# Skips (77) where no network namespace can be made, and fails in CI there;
# fails when one of the given tools or the display is missing.
needs_namespace_and () {
    if ! unshare -n true 2>/dev/null; then
        if [ -n "${CI:-}" ]; then echo "FAIL: cannot create a network namespace (needs root)"; exit 1; fi
        echo "SKIP: cannot create a network namespace here"; exit 77
    fi
    for tool in "$@"; do
        command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing"; exit 1; }
    done
    [ -n "${DISPLAY:-}" ] || { echo "FAIL: no display (run under xvfb-run)"; exit 1; }
}

# A temporary home folder with its Music folder, in $home, removed at exit.
make_home () {
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    mkdir -p "$home/Music"
}

# Inside the namespace: loopback, plus one end of a veth pair holding the
# default route, so a datagram to any address (a broadcast too) goes out on
# one of them and nothing leaves the namespace.
isolate_network () {
    ip link set lo up
    ip link add d0 type veth peer name d1
    ip link set d1 up
    ip addr add 10.254.254.1/24 dev d0
    ip link set d0 up
    ip route add default dev d0
}

# The application's window, waited for up to $1 times 50 ms; empty when it
# does not appear.
find_window () {
    local win="" _
    for _ in $(seq 1 "$1"); do
        win=$(xdotool search --onlyvisible --name "Harmoset Calibration Software" 2>/dev/null | head -n 1)
        [ -n "$win" ] && break
        sleep 0.05
    done
    echo "$win"
}

# Waits up to $2 times 50 ms for process $1 to end; sets code to its exit
# code, or to "running".
ended () {
    local _
    for _ in $(seq 1 "$2"); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.05
    done
    code=running
    kill -0 "$1" 2>/dev/null && return
    wait "$1"
    code=$?
}
