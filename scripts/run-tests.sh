#!/usr/bin/env bash
# Installs what is missing, then runs each fuzzer for a minute and
# builds and runs every test twice: a plain build, and one with
# AddressSanitizer and UndefinedBehaviorSanitizer. Both builds treat
# warnings in the project's own code as errors, so a warning fails the run
# as a failing test does, also when the folder was built before.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test || exit 1

jobs=$(nproc)
status=0

run_suite ()
{
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARMOSET_WARNINGS_AS_ERRORS=ON "$@" \
        > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" -j"$jobs" > "$dir.build.log" 2>&1 \
        || { grep -E "error:|warning:" "$dir.build.log" | head -n 40; tail -n 20 "$dir.build.log"; return 1; }
    (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$jobs" --timeout 300)
}

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

echo "== fuzzers (replies, file loaders), one minute each on their seed corpora"
if bash scripts/run-fuzz.sh 60 > fuzz-run.log 2>&1; then
    grep -E "^== |stat::number_of_executed_units|Done [0-9]+ runs" fuzz-run.log
else
    tail -n 80 fuzz-run.log
    echo "a fuzzer failed"
    status=1
fi

echo "== sanitizer build (ASan, UBSan)"
run_suite build-asan -DHARMOSET_SANITIZE=ON || status=1

echo "== plain build"
run_suite build-tests || status=1

exit $status
