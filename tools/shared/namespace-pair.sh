# Sourced by the scripts that run the application and a simulated unit in
# two network namespaces of their own joined by a veth pair: nothing leaves
# them. Only defines a function.

# Makes the namespaces $1 (the application's) and $2 (the unit's), joined by
# a veth pair named eth0 at both ends, with the addresses $3.1 and $3.2
# (/24). The application's side routes every address onto the pair, so its
# discovery broadcast reaches the unit and nothing else.
make_namespace_pair () {
    ip netns add "$1" &&
        ip netns add "$2" &&
        ip link add eth0 netns "$1" type veth peer name eth0 netns "$2" &&
        ip -n "$1" link set lo up &&
        ip -n "$2" link set lo up &&
        ip -n "$1" addr add "$3.1/24" dev eth0 &&
        ip -n "$2" addr add "$3.2/24" dev eth0 &&
        ip -n "$1" link set eth0 up &&
        ip -n "$2" link set eth0 up &&
        ip -n "$1" route add default dev eth0
}
