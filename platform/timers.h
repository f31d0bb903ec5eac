// Timers that call back on the user-interface thread, and the clock the drawing window paces its
// auto-scroll with. The Qt backend (platform/qt/timers_qt.cpp) runs the timers on the event loop; a
// callback runs only while the loop processes events. Owns every timer of the run behind an id.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Starts a timer that calls back every intervalMs (repeating) or once; returns its id (never 0).
// Without an application object the timer is kept but never fires.
int32_t StartTimer(int32_t intervalMs, bool repeating, std::function<void()> callback);
// Stops a timer; an id that is 0, unknown or already stopped is ignored. Safe inside its own callback.
void StopTimer(int32_t id);
bool IsTimerRunning(int32_t id);

// Seconds from a fixed point, never going back (so no change of day can stall a pacing that
// compares two readings).
double MonotonicSeconds();
// Tests: read the time from this source instead; null goes back to the system clock.
void SetClockSourceForTests(double (*source)());

}  // namespace platform
