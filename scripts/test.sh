#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test as ctest runs them; then
# builds the sanitizer build (build-asan/: clang with AddressSanitizer, UndefinedBehaviorSanitizer, the
# standard library's assertions and libFuzzer's coverage), runs every test program there once more in
# a shuffled order with a fixed seed (SHUFFLE_SEED, printed), and runs every fuzz target for a bounded
# time (FUZZ_SECONDS, 20 by default); then builds the tests of the product's own threads under
# ThreadSanitizer (build-tsan/, scripts/tsan.sh) and runs them. SANITIZE=0 skips the sanitizer builds
# and the fuzz targets. Fails on any failure or sanitizer report, when the user's settings folder was
# touched, and when the run left anything in the checkout but the build folders.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

settings="${XDG_CONFIG_HOME:-$HOME/.config}/Tracemill"
settings_state() { if [ -e "$settings" ]; then find "$settings" -printf '%p %T@ %s\n' | sort; else echo none; fi; }
before="$(settings_state)"
# The checkout as git sees it, the build folders aside: the tests keep their files in temporary
# folders of their own, so the run must leave it as it found it (outside a git checkout: nothing).
checkout_state() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git status --porcelain --ignored | grep -Ev '^!! build(-[^/]*)?/$' || true
  fi
}
checkout_before="$(checkout_state)"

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
checkout_after="$(checkout_state)"
if [ "$checkout_before" != "$checkout_after" ]; then
  echo "the test run left files in the checkout (git status, build folders aside):" >&2
  diff <(printf '%s\n' "$checkout_before") <(printf '%s\n' "$checkout_after") >&2 || true
  exit 1
fi
echo "== all tests passed; $settings and the checkout untouched"
