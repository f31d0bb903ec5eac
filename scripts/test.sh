#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test as ctest runs them; then
# builds the sanitizer build (build-asan/: clang with AddressSanitizer, UndefinedBehaviorSanitizer, the
# standard library's assertions and libFuzzer's coverage), runs every test program there once more in
# a shuffled order with a fixed seed (SHUFFLE_SEED, printed), and runs every fuzz target for a bounded
# time (FUZZ_SECONDS, 20 by default); then builds the tests of the product's own threads under
# ThreadSanitizer (build-tsan/, scripts/tsan.sh) and runs them. SANITIZE=0 skips the sanitizer builds
# and the fuzz targets. Fails on any failure or sanitizer report, and when the user's settings folder
# was touched.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

settings="${XDG_CONFIG_HOME:-$HOME/.config}/Tracemill"
settings_state() { if [ -e "$settings" ]; then find "$settings" -printf '%p %T@ %s\n' | sort; else echo none; fi; }
before="$(settings_state)"

bash scripts/build.sh
bash scripts/check-qt-includes.sh .
python3 scripts/check-library-deps.py .
(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)

if [ "${SANITIZE:-1}" != 0 ]; then
  # Tests must not depend on their order: the sanitizer pass runs each program shuffled.
  bash scripts/sanitize.sh
  bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
  bash scripts/tsan.sh
fi

after="$(settings_state)"
if [ "$before" != "$after" ]; then
  echo "the test run changed the user's settings folder $settings" >&2
  exit 1
fi
echo "== all tests passed; $settings untouched"
