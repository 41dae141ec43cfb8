#!/usr/bin/env bash
# Runs the discovery and end-to-end tests in network namespaces of their own: the
# application side (netns_tests) in one, five simulated units in five
# more, all joined by a bridge in a hub namespace. Nothing leaves them; they
# are deleted at the end, also on failure.
# Usage: netns-tests.sh <netns_tests> <simdevice> [gtest options]
set -u
program=$1
simdevice=$2
shift 2

cannot () {
    if [ -n "${CI:-}" ]; then echo "FAIL: $1"; exit 1; fi
    echo "SKIP: $1"; exit 77
}

[ -n "${DISPLAY:-}" ] || { echo "FAIL: no display (run under xvfb-run)"; exit 1; }
[ -x "$program" ] && [ -x "$simdevice" ] || { echo "FAIL: missing $program or $simdevice"; exit 1; }

tag=hsdisc$$
app=$tag-app
hub=$tag-hub
devices=()
for k in 1 2 3 4 5; do devices+=("$tag-d$k"); done

cleanup () {
    for ns in "$app" "$hub" "${devices[@]}"; do
        ip netns delete "$ns" 2>/dev/null
    done
}
trap cleanup EXIT

ip netns add "$app" 2>/dev/null || cannot "cannot create a network namespace (needs root)"

setup () {
    set -e
    ip netns add "$hub"
    ip -n "$hub" link add br0 type bridge
    ip -n "$hub" link set br0 up
    ip -n "$hub" link set lo up

    # The application: lo and its veth, with the default route through it,
    # so the broadcast to 255.255.255.255 goes onto the bridge.
    ip link add eth0 netns "$app" type veth peer name papp netns "$hub"
    ip -n "$hub" link set papp master br0 up
    ip -n "$app" link set lo up
    ip -n "$app" addr add 10.213.0.1/24 dev eth0
    ip -n "$app" link set eth0 up
    ip -n "$app" route add default dev eth0

    addresses=()
    local k=1
    for ns in "${devices[@]}"; do
        local address=10.213.0.$((10 + k))
        ip netns add "$ns"
        ip link add eth0 netns "$ns" type veth peer name pd$k netns "$hub"
        ip -n "$hub" link set pd$k master br0 up
        ip -n "$ns" link set lo up
        ip -n "$ns" addr add $address/24 dev eth0
        ip -n "$ns" link set eth0 up
        addresses+=("$address")
        k=$((k + 1))
    done
    set +e
}

( setup ) || cannot "cannot build the namespaces and links"
addresses="10.213.0.11 10.213.0.12 10.213.0.13 10.213.0.14 10.213.0.15"

program_with_environment=(env
    HARMOSET_DISCOVERY_NETNS="$app"
    HARMOSET_DISCOVERY_IF=eth0
    HARMOSET_APP_ADDRESS=10.213.0.1
    HARMOSET_DEVICE_NETNS="${devices[*]}"
    HARMOSET_DEVICE_ADDRESSES="$addresses"
    SIMDEVICE="$simdevice"
    "$program")

# The program's own check first, where a broadcast could not leave anyway:
# in a namespace that is not the application's (only lo, down), and in the
# application's with one interface too many.
must_refuse () {
    local what=$1; shift
    local out
    out=$("$@" 2>&1)
    if [ $? -eq 0 ] || ! grep -q REFUSED <<< "$out"; then
        echo "FAIL: the program did not refuse to run $what"
        echo "$out" | tail -n 20
        exit 1
    fi
}
must_refuse "outside its namespace" unshare -n "${program_with_environment[@]}"
ip link add extra0 netns "$app" type veth peer name extra1 netns "$hub"
must_refuse "beside a second interface" ip netns exec "$app" "${program_with_environment[@]}"
ip -n "$app" link delete extra0
echo "the program refuses to run outside its namespace"

ip netns exec "$app" "${program_with_environment[@]}" "$@"
