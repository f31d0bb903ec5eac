#!/usr/bin/env bash
# Builds the tests that run the product's own threads (tests/CMakeLists.txt: thread_tests, the layout
# file's pieces and the threads kept for them, the schematic save's netlist beside the writing of the
# sheets) into build-tsan/ with clang under ThreadSanitizer, only those tests and the libraries they
# link, and runs them once. Any test failure or report of the sanitizer fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="" \
  -DTRACEMILL_BUILD_TESTS=ON -DTRACEMILL_BUILD_BENCH=OFF -DTRACEMILL_WERROR=OFF "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only -fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan --parallel "${JOBS:-$(nproc)}" --target thread_tests

# The first report ends the program with a failing exit code.
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen
# This clang's ThreadSanitizer needs the address layout of a kernel with at most 28 bits of mmap
# randomisation; where the kernel has more, the tests run without randomisation.
run=()
if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28)" -gt 28 ] && setarch "$(uname -m)" -R true 2>/dev/null; then
  run=(setarch "$(uname -m)" -R)
fi
# The byte-by-byte damage of a small layout reads the same pieces side by side some ten thousand times
# (most of a minute here): the normal and the AddressSanitizer runs have it.
echo "== the tests of the product's threads under ThreadSanitizer"
"${run[@]}" timeout 1200 build-tsan/tests/thread_tests --gtest_brief=1 \
  --gtest_filter=-LayoutFilePiecesTest.DamagedFilesGiveTheEntryByEntryResult
