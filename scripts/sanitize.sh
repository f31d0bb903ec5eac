#!/usr/bin/env bash
# Builds build-asan/ (scripts/configure-sanitized.sh) and runs every test program there once, whole,
# in a shuffled order with a fixed seed (SHUFFLE_SEED, printed), the programs side by side, from the
# checkout's root (ctest runs them in build/tests/): a file a test leaves in its working folder shows
# in the checkout, which scripts/test.sh checks. Any test failure or sanitizer report fails the run;
# the failing program's output is printed. Warnings are judged by the main build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/configure-sanitized.sh
cmake --build build-asan --parallel "${JOBS:-$(nproc)}"

# Qt's own libraries are not instrumented: leaks of theirs at exit are not ours to judge.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
seed="${SHUFFLE_SEED:-20261214}"
echo "== every test program under the sanitizers, shuffled with --gtest_random_seed=$seed"
logs="$(mktemp -d)"
run_one() {
  local program="$1" log="$2/$(basename "$1").log"
  if timeout 1800 "$program" --gtest_shuffle --gtest_random_seed="$3" --gtest_brief=1 >"$log" 2>&1; then
    echo "-- $(basename "$program") passed"
  else
    echo "-- $(basename "$program") FAILED (exit $?):"
    cat "$log"
    return 1
  fi
}
export -f run_one
status=0
# The longest programs first (the order tests wait on their servers for minutes), so that none of them
# starts last on a machine of few cores.
longest=(build-asan/tests/ordering_tests build-asan/tests/program_runs_tests)
{
  printf '%s\n' "${longest[@]}"
  printf '%s\n' build-asan/tests/*_tests | grep -vxF -f <(printf '%s\n' "${longest[@]}")
} | xargs -P "${JOBS:-$(nproc)}" -I{} bash -c 'run_one "$@"' _ {} "$logs" "$seed" || status=$?
rm -rf "$logs"
exit "$status"
