// Page sizes: the table of sizes a sheet's page can take, the page border ring every new sheet gets
// and its placement for a size. Owns the default page size a new sheet is made with.
#pragma once

#include <cstdint>

namespace wiremill {

// Width and height of a page size code in mils; any code outside 1 to 7 gives letter landscape.
void GetPageSize(int16_t code, int32_t* width, int32_t* height);
int16_t& DefaultPageSize();
// The four border vertices of the letter page, closed into a ring, added to the live sheet.
void AddPagePerimeter();
// Moves the live sheet's border vertices, counted in slot order, to the page of this size.
void ResizePagePerimeter(int32_t width, int32_t height);

}  // namespace wiremill
