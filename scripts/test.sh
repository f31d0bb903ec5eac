#!/usr/bin/env bash
# Installs what is missing, builds, runs the fuzz targets for a bounded time (FUZZ_SECONDS, 60 by
# default) and then every test: once as ctest runs them, once more per test program in a shuffled
# order with a fixed seed (SHUFFLE_SEED, printed), and once in the sanitizer build (build-asan/:
# AddressSanitizer, UndefinedBehaviorSanitizer and the standard library's assertions; SANITIZE=0 skips
# it). Fails on any failure, and when the user's settings folder was touched.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

settings="${XDG_CONFIG_HOME:-$HOME/.config}/Tracemill"
settings_state() { if [ -e "$settings" ]; then find "$settings" -printf '%p %T@ %s\n' | sort; else echo none; fi; }
before="$(settings_state)"

bash scripts/build.sh
bash scripts/check-qt-includes.sh .
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)

# Tests must not depend on their order.
seed="${SHUFFLE_SEED:-20261214}"
echo "== every test program shuffled, --gtest_random_seed=$seed"
for program in build/tests/*_tests; do
  echo "-- $program"
  QT_QPA_PLATFORM=offscreen "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
done

if [ "${SANITIZE:-1}" != 0 ]; then
  bash scripts/sanitize.sh
fi

after="$(settings_state)"
if [ "$before" != "$after" ]; then
  echo "the test run changed the user's settings folder $settings" >&2
  exit 1
fi
echo "== all tests passed; $settings untouched"
