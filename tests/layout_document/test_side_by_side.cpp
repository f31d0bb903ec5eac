// Pieces run side by side: every piece exactly once per run, whatever the number of pieces against the
// threads kept, run after run, and nothing left running when a run returns. Every run is bounded in
// time: a piece that is never handed over fails the test within seconds instead of leaving it waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "layout_document/side_by_side.h"
#include "tests/support/bounded_wait.h"

namespace {

// A run, failing the test when it does not return within the bound.
void RunBounded(int32_t count, const std::function<void(int32_t)>& task) {
    WithinBound("a run of pieces side by side", [&] { RunSideBySide(count, task); });
}

}  // namespace

TEST(SideBySideTest, EveryPieceRunsOnceAndIsFinishedWhenTheRunReturns) {
    for (const int32_t count : {0, 1, 2, 3, 8, 33, 200}) {
        SCOPED_TRACE("pieces " + std::to_string(count));
        for (int round = 0; round < 20; ++round) {
            std::vector<std::atomic<int32_t>> runs(static_cast<size_t>(count));
            std::vector<int32_t> results(static_cast<size_t>(count), 0);
            RunBounded(count, [&](int32_t k) {
                runs[static_cast<size_t>(k)].fetch_add(1);
                int32_t sum = 0;
                for (int32_t i = 0; i <= k * 50; ++i) sum += i % 7;  // pieces of unequal work
                results[static_cast<size_t>(k)] = sum + 1;
            });
            for (int32_t k = 0; k < count; ++k) {
                ASSERT_EQ(runs[static_cast<size_t>(k)].load(), 1) << "piece " << k;
                ASSERT_NE(results[static_cast<size_t>(k)], 0) << "piece " << k << " unfinished";
            }
        }
    }
    EXPECT_GE(SideBySideThreads(), 1);
    EXPECT_LE(SideBySideThreads(), 8);
}

// Runs that follow one another at once, as an open of a file runs them, with the threads now and then
// woken ahead of a run: a kept thread that is late for one run must not take a piece of the next with
// the last one's task, nor count for it.
TEST(SideBySideTest, RunsInQuickSuccessionRunOnlyTheirOwnPieces) {
    constexpr int32_t kRuns = 3000;
    for (int32_t run = 0; run < kRuns; ++run) {
        if (run % 7 == 0) WakeSideBySideThreads(std::chrono::microseconds(run % 3 == 0 ? 0 : 300));
        const int32_t count = 2 + run % 9;
        std::vector<std::atomic<int32_t>> ranBy(static_cast<size_t>(count));
        for (auto& r : ranBy) r.store(-1);
        RunBounded(count, [&](int32_t k) {
            // Each piece notes the run it belongs to; a piece noted twice or by another run shows.
            const int32_t before = ranBy[static_cast<size_t>(k)].exchange(run);
            if (before != -1) ranBy[static_cast<size_t>(k)].store(-2);
        });
        for (int32_t k = 0; k < count; ++k)
            ASSERT_EQ(ranBy[static_cast<size_t>(k)].load(), run) << "run " << run << ", piece " << k;
    }
}
