// Work split into pieces run side by side on threads kept for it: the threads are started the first
// time they are needed and wait between runs, so a run costs a wake-up instead of a thread's start.
// The pieces must not share anything they change.
#pragma once

#include <cstdint>
#include <functional>

// The most pieces worth running at once: one per processor, at most 8.
int32_t SideBySideThreads();

// Runs task(0) to task(count - 1), task(0) on the calling thread and the others on kept threads, and
// returns when every piece has finished. One run at a time: a piece may not start a run itself.
void RunSideBySide(int32_t count, const std::function<void(int32_t)>& task);
