#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a bounded time on a copy of
# its seed corpus (fuzz/corpus/<name>/), so the committed seeds are never changed. Fails when a target
# crashes, hangs or runs out of memory; the input that did it is left in build-fuzz/artifacts/.
# Usage: scripts/fuzz.sh [seconds per target]   (default 60; FUZZ_SECONDS works too)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-${FUZZ_SECONDS:-60}}"
# Every folder of fuzz/corpus/ names a target (fuzz_<name>) and holds its seeds.
targets=()
for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done

bash scripts/install-deps.sh
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTRACEMILL_BUILD_TESTS=OFF -DTRACEMILL_BUILD_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$sanitize" >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

mkdir -p build-fuzz/artifacts
for name in "${targets[@]}"; do
  work="$(mktemp -d)"
  cp -r "fuzz/corpus/$name/." "$work/"
  echo "== fuzz_$name for ${seconds}s"
  status=0
  QT_QPA_PLATFORM=offscreen "build-fuzz/fuzz/fuzz_$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build-fuzz/artifacts/$name-" "$work" || status=$?
  rm -rf "$work"
  if [ "$status" -ne 0 ]; then
    echo "fuzz_$name failed (exit $status); see build-fuzz/artifacts/" >&2
    exit "$status"
  fi
done
