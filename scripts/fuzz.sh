#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer build (build-asan/, scripts/configure-sanitized.sh) and
# runs each for a bounded time, as many side by side as there are cores (JOBS), on a copy of its seed
# corpus (fuzz/corpus/<name>/), so the committed seeds are never changed. Fails when a target
# crashes, hangs or runs out of memory; the input that did it is left in build-asan/artifacts/.
# Usage: scripts/fuzz.sh [seconds per target]   (default 60; FUZZ_SECONDS works too)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-${FUZZ_SECONDS:-60}}"
# Every folder of fuzz/corpus/ names a target (fuzz_<name>) and holds its seeds.
targets=()
for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done

bash scripts/configure-sanitized.sh
cmake --build build-asan --parallel "${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

mkdir -p build-asan/artifacts
# Any text a target draws comes out in the test programs' font set, not in the machine's fonts.
export FONTCONFIG_FILE="$PWD/tests/fonts.conf"
run_target() {
  local name="$1" seconds="$2" work config status=0
  work="$(mktemp -d)"
  config="$(mktemp -d)"
  cp -r "fuzz/corpus/$name/." "$work/"
  # A target that reads a setting (an old layout file asks for the default via pad) gets a settings
  # folder of its own, never the user's.
  XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen "build-asan/fuzz/fuzz_$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build-asan/artifacts/$name-" "$work" >"build-asan/artifacts/$name.log" 2>&1 || status=$?
  rm -rf "$work" "$config"
  if [ "$status" -ne 0 ]; then
    tail -n 60 "build-asan/artifacts/$name.log"
    echo "fuzz_$name failed (exit $status); see build-asan/artifacts/" >&2
    return 1
  fi
  echo "== fuzz_$name ran ${seconds}s: $(grep -E '^Done [0-9]+ runs' "build-asan/artifacts/$name.log" || echo done)"
}
export -f run_target
printf '%s\n' "${targets[@]}" | xargs -P "${JOBS:-$(nproc)}" -I{} bash -c 'run_target "$@"' _ {} "$seconds"
