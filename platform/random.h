// Random whole numbers for the seeds of new files, from a generator reseeded from the clock.
#pragma once

#include <cstdint>

namespace platform {

// A number from low to high, both included; the generator is reseeded from the clock at each call.
int32_t RandomFromClock(int32_t low, int32_t high);
// Tests: every later call returns `value` (clamped to the range); a negative value ends the override.
void SetFixedRandomForTests(int32_t value);

}  // namespace platform
