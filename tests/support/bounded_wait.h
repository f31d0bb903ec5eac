// A bound on a step of a test that waits on other threads (a run of pieces side by side): a step that
// has not returned when its time is up (a piece never handed over leaves its run waiting for ever)
// fails the test and ends the test program at once, which could not end otherwise: the threads it
// waits on can be neither stopped nor joined. The bound is generous: a sound step takes a small part
// of it on a loaded machine under the thread sanitizer.
#pragma once

#include <chrono>
#include <functional>

inline constexpr std::chrono::seconds kStepBound{10};

// Runs the step on the calling thread, watched by a thread of the test program's own.
void WithinBound(const char* what, const std::function<void()>& step,
                 std::chrono::milliseconds bound = kStepBound);
