#!/usr/bin/env bash
# Builds the fuzzers (clang-14, libFuzzer, ASan, UBSan) and runs each on its
# seed corpus for a while: 60 seconds, or the number of seconds given as the
# first argument. The reply fuzzer starts from tests/fuzz/corpus, the file
# loaders' fuzzer from tests/fuzz/loader-corpus. New inputs go to scratch
# corpora, never into the repository. Fails when a fuzzer finds a crash, a
# leak or a sanitizer report, or an input that takes over a second (a hang);
# the input that caused it is left in the build folder.
#
# The reply fuzzer builds a whole main view, whose receiver binds UDP 9002.
# Where it can (as root), the script runs the fuzzers in a network namespace
# of their own, so that nothing takes replies meant for another program nor
# sends anything outside it.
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

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}

# fuzz NAME SEEDS MAX_LEN
fuzz ()
{
    local scratch="$build/corpus-$1"
    mkdir -p "$scratch" "$build/artifacts-$1"

    local run=("$build/$1" "$scratch" "$2"
               -max_total_time="$seconds" -max_len="$3" -timeout=1 -rss_limit_mb=4096
               -print_final_stats=1 -artifact_prefix="$build/artifacts-$1/")

    echo "== $1"
    if [ "$(id -u)" = 0 ] && unshare -n true 2> /dev/null; then
        unshare -n sh -c 'ip link set lo up && exec "$@"' fuzz "${run[@]}"
    else
        "${run[@]}"
    fi
}

fuzz reply_fuzzer tests/fuzz/corpus 8192
fuzz loader_fuzzer tests/fuzz/loader-corpus 65536
