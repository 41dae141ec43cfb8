#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then runs each fuzzer
# for a minute and builds and runs every test twice: a plain build, and one
# with AddressSanitizer and UndefinedBehaviorSanitizer (the presets `tests`
# and `asan` of CMakePresets.json). Both builds treat warnings in the
# project's own code as errors, so a warning fails the run as a failing test
# does, also when the folder was built before; so does a source file that
# clang-format-14 would change.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test || exit 1

jobs=$(nproc)
status=0

run_suite ()
{
    local preset=$1 dir=$2
    cmake --preset "$preset" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
    cmake --build --preset "$preset" -j"$jobs" > "$dir.build.log" 2>&1 \
        || { grep -E "error:|warning:" "$dir.build.log" | head -n 40; tail -n 20 "$dir.build.log"; return 1; }
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j"$jobs"
}

echo "== formatting (clang-format-14, the repository's .clang-format)"
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' 2> /dev/null)
if [ ${#sources[@]} -eq 0 ]; then
    echo "FAIL: no tracked C++ sources found (not a git checkout?)"
    status=1
elif differences=$(clang-format-14 --dry-run --Werror "${sources[@]}" 2>&1); then
    echo "${#sources[@]} files formatted"
else
    grep -E "error:" <<< "$differences" | sed -E 's/:[0-9]+:[0-9]+: error:.*//' | sort -u | sed 's/^/not formatted: /'
    echo "FAIL: formatting differs; run clang-format-14 -i on the files above"
    status=1
fi

echo "== fuzzers (replies, file loaders), one minute each on their seed corpora"
if bash scripts/run-fuzz.sh 60 > fuzz-run.log 2>&1; then
    grep -E "^== |stat::number_of_executed_units|Done [0-9]+ runs" fuzz-run.log
else
    tail -n 80 fuzz-run.log
    echo "a fuzzer failed"
    status=1
fi

echo "== sanitizer build (ASan, UBSan)"
run_suite asan build-asan || status=1

echo "== plain build"
run_suite tests build-tests || status=1

exit $status
