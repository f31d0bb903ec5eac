// Work split into pieces run side by side on threads kept for it: the threads are started the first
// time they are needed and wait between runs, so a run costs a wake-up instead of a thread's start.
// The pieces must not share anything they change.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// The most pieces worth running at once: one per processor, at most 8.
int32_t SideBySideThreads();

// Runs task(0) to task(count - 1), each once, on the calling thread and at most SideBySideThreads() - 1
// kept threads (whichever comes first takes the next piece: more pieces than threads even out pieces
// of unequal work and threads that start late), and returns when every piece has finished. One run at a time: a
// piece may not start a run itself, and must not throw.
void RunSideBySide(int32_t count, const std::function<void(int32_t)>& task);

// Wakes the kept threads ahead of runs about to come (an open of a large file, before it reads the
// file), so the first runs need not wait for their wake-up: they look for a run until `window` has
// passed, then sleep again.
void WakeSideBySideThreads(std::chrono::microseconds window);
