#!/usr/bin/env bash
# Installs what is missing, then configures and builds the programs, the tests and the benchmarks into
# build/ (optimised, -O2, without debug information), with compiler warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DTRACEMILL_BUILD_TESTS=ON -DTRACEMILL_BUILD_BENCH=ON -DTRACEMILL_WERROR=ON >/dev/null
cmake --build build --parallel "${JOBS:-$(nproc)}"
