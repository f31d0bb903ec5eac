#include "schematic_document/coordinate_text.h"

#include "layout_document/units.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {

int16_t ParseXCoord(const std::string& text, int32_t* x) {
    return ParseCoordInRange(text, UserOrigin().x, kLowestSheetX, kHighestSheetX, x);
}

int16_t ParseYCoord(const std::string& text, int32_t* y) {
    return ParseCoordInRange(text, UserOrigin().y, kLowestSheetY, kHighestSheetY, y);
}

}  // namespace wiremill
