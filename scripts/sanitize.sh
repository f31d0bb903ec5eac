#!/usr/bin/env bash
# Builds the libraries and tests (no programs' benchmarks, no fuzz targets) in build-asan/ with
# AddressSanitizer, UndefinedBehaviorSanitizer and the standard library's assertions, asserts on, and
# runs every test there. Any sanitizer report fails the run. Warnings are judged by the main build
# (scripts/build.sh): under the sanitizers the compiler reports uninitialised values in the standard
# library that are not there.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRACEMILL_BUILD_TESTS=ON \
  -DTRACEMILL_BUILD_BENCH=OFF -DTRACEMILL_WERROR=OFF "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan --parallel "${JOBS:-$(nproc)}"
# Qt's own libraries are not instrumented: leaks of theirs at exit are not ours to judge.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-asan
ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600
