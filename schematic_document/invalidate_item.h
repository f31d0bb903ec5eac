// The view's part the entry operations and the selection reach: marking one entry for repainting.
#pragma once

#include <cstdint>

namespace wiremill {

// Adds the entry's screen bounds to the dirty rectangle.
void InvalidateItem(int32_t slot);

}  // namespace wiremill
