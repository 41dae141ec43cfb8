#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DHARMOSET_TESTS=OFF
cmake --build build -j"$(nproc)" --target Harmoset
exec build/Harmoset_artefacts/Release/QYD
