/*
 * Page sizes and the page border ring. A code from 1 to 7 picks a width and height in mils.
 * AddPagePerimeter links four new vertices into a closed ring, and ResizePagePerimeter moves a
 * sheet's vertices to fit a size, 1000 mils in from the right and bottom edges.
 */
#include "schematic_document/page_sizes.h"

#include "layout_document/item_board_edge.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {

namespace {

struct PageSize {
    int32_t Width;
    int32_t Height;
};

constexpr PageSize kPageSizes[] = {{11000, 8500}, {14000, 8500}, {17000, 11000}, {11690, 8270},
                                   {16540, 11690}, {13900, 9840}, {8500, 11000}};
constexpr int32_t kBorderInset = 1000;

int16_t g_defaultPageSize = 1;

}  // namespace

void GetPageSize(int16_t code, int32_t* width, int32_t* height) {
    const PageSize& size = (code >= 1 && code <= 7) ? kPageSizes[code - 1] : kPageSizes[0];
    *width = size.Width;
    *height = size.Height;
}

int16_t& DefaultPageSize() { return g_defaultPageSize; }

void AddPagePerimeter() {
    // These match size 1 (11000 by 8500) less kBorderInset, which is where ResizePagePerimeter
    // would put them.
    const int32_t xs[] = {0, 10000, 10000, 0};
    const int32_t ys[] = {0, 0, 7500, 7500};
    int32_t slots[4] = {};
    for (int i = 0; i < 4; ++i) {
        BoardEdgeRecord r;
        r.Kind = 1;
        r.X = xs[i];
        r.Y = ys[i];
        r.OriginFlag = i == 0 ? -1 : 0;
        slots[i] = AddBoardEdgeToLayout(r);
    }
    for (int i = 0; i < 4; ++i) {
        BoardEdgeRecord r = BoardEdgeRecordAt(EntryAt(slots[i]).RecordIndex);
        // (i + 3) % 4 is the vertex before, so vertex 0's previous is vertex 3, which closes the
        // ring.
        r.Previous = slots[(i + 3) % 4];
        r.Next = slots[(i + 1) % 4];
        ReplaceBoardEdge(slots[i], r);
    }
}

void ResizePagePerimeter(int32_t width, int32_t height) {
    int32_t count = 0;
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        if (EntryAt(slot).Kind != SchematicItemKind::PageEdge) continue;
        ++count;
        // The first vertex stays at the origin, and vertices past the fourth are left alone.
        // Example: 11690 by 8270 puts vertex 2 at x 10690, vertex 3 at (10690, 7270) and vertex 4
        // at y 7270.
        if (count < 2 || count > 4) continue;
        BoardEdgeRecord r = BoardEdgeRecordAt(EntryAt(slot).RecordIndex);
        if (count == 2 || count == 3) r.X = width - kBorderInset;
        if (count == 3 || count == 4) r.Y = height - kBorderInset;
        ReplaceBoardEdge(slot, r);
    }
}
}  // namespace wiremill
