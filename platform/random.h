// Random whole numbers for the seeds of new files, from a generator reseeded from the clock.
#pragma once

#include <cstdint>

namespace platform {

// A number from low to high, both included; the generator is reseeded from the clock at each call.
int32_t RandomFromClock(int32_t low, int32_t high);
// A number from 0 to bound - 1 from the system's cryptographically secure source (never reseeded
// from the clock, never fixed by tests): for values an outsider must not guess.
uint32_t SecureRandomBelow(uint32_t bound);
// Tests: every later call returns `value` (clamped to the range); a negative value ends the override.
void SetFixedRandomForTests(int32_t value);

}  // namespace platform
