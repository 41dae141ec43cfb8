#!/usr/bin/env bash
# Builds the reply fuzzer (clang-14, libFuzzer, ASan, UBSan) and runs it on
# the seed corpus in tests/fuzz/corpus for a while: 60 seconds, or the number
# of seconds given as the first argument. New inputs go to a scratch corpus,
# never into the repository. Fails when the fuzzer finds a crash, a leak or a
# sanitizer report, or an input that takes over a second (a hang); the input
# that caused it is left in the build folder.
#
# The fuzzer builds a whole main view, whose receiver binds UDP 9002. Where
# it can (as root), the script runs it in a network namespace of its own, so
# that it neither takes replies meant for another program nor sends anything
# outside it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-fuzz-build}

mkdir -p "$build"
CC=${CC:-clang-14} CXX=${CXX:-clang++-14} \
    cmake -S tests/fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build/configure.log" 2>&1 \
    || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$(nproc)" > "$build/build.log" 2>&1 \
    || { tail -n 60 "$build/build.log"; exit 1; }

scratch="$build/corpus"
mkdir -p "$scratch" "$build/artifacts"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

run=("$build/reply_fuzzer" "$scratch" tests/fuzz/corpus
     -max_total_time="$seconds" -max_len=8192 -timeout=1 -rss_limit_mb=4096
     -print_final_stats=1 -artifact_prefix="$build/artifacts/")

if [ "$(id -u)" = 0 ] && unshare -n true 2> /dev/null; then
    unshare -n sh -c 'ip link set lo up && exec "$@"' fuzz "${run[@]}"
else
    "${run[@]}"
fi
