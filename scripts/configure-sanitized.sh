#!/usr/bin/env bash
# Configures build-asan/: everything but the benchmarks, built with clang under AddressSanitizer,
# UndefinedBehaviorSanitizer and the standard library's assertions, debug asserts on, with libFuzzer's
# coverage on every library, so that one build serves both the sanitizer test run
# (scripts/sanitize.sh) and the fuzz targets (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
flags="-O1 -gline-tables-only -fsanitize=fuzzer-no-link,address,undefined"
flags+=" -fno-sanitize-recover=undefined -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="" \
  -DTRACEMILL_BUILD_TESTS=ON -DTRACEMILL_BUILD_FUZZ=ON -DTRACEMILL_BUILD_BENCH=OFF \
  -DTRACEMILL_WERROR=OFF "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
