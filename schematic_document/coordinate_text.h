// Positions typed as text in the display units, measured from the schematic's user origin, turned
// into mils for the property dialogs. No state of its own.
#pragma once

#include <cstdint>
#include <string>

namespace wiremill {

constexpr int32_t kLowestSheetX = -36000;
constexpr int32_t kHighestSheetX = 48000;
constexpr int32_t kLowestSheetY = -24000;
constexpr int32_t kHighestSheetY = 36000;

// 0 when accepted (x written, mils), -1 when the text is no number, its value is beyond 100000 or the
// position falls outside -36000 to 48000 mils; y the same within -24000 to 36000. y is not mirrored.
int16_t ParseXCoord(const std::string& text, int32_t* x);
int16_t ParseYCoord(const std::string& text, int32_t* y);

}  // namespace wiremill
