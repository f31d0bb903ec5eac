#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; fails on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/check-qt-includes.sh .
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
