// Pieces run side by side: every piece exactly once per run, whatever the number of pieces against the
// threads kept, run after run, and nothing left running when a run returns.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "layout_document/side_by_side.h"

TEST(SideBySideTest, EveryPieceRunsOnceAndIsFinishedWhenTheRunReturns) {
    for (const int32_t count : {0, 1, 2, 3, 8, 33, 200}) {
        SCOPED_TRACE("pieces " + std::to_string(count));
        for (int round = 0; round < 20; ++round) {
            std::vector<std::atomic<int32_t>> runs(static_cast<size_t>(count));
            std::vector<int32_t> results(static_cast<size_t>(count), 0);
            RunSideBySide(count, [&](int32_t k) {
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
