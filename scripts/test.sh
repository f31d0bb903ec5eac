#!/usr/bin/env bash
# Installs what is missing, builds, runs the fuzz targets for a bounded time (FUZZ_SECONDS, 60 by
# default) and then every test; fails on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/check-qt-includes.sh .
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
