/*
 * Builds a generated test board straight into the layout document's tables. Components sit on a
 * square grid at a 280-mil pitch and are followed by plane strips and the outline. BuildLargeBoard
 * takes a target entry count and derives the component count and the grid's columns from it.
 * BuildLargeBoardAtDefaultZoom first resets the view, settings and tables, then builds the board.
 * It remembers the last size it built in a static, so repeated calls by benchmarks of one size
 * reuse the board.
 */
#include "bench/large_board.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "layout_document/board_settings.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/document_tables.h"
#include "layout_document/editor_settings.h"
#include "layout_document/entry_index.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_text.h"
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "layout_document/view_transform.h"
#include "tests/support/board_builder.h"

namespace {

constexpr int32_t kEntriesPerComponent = 25;
constexpr int32_t kPitch = 280;  // mils between components
constexpr int32_t kPlanes = 21;
constexpr int32_t kOutlineEntries = 4;

// Takes the planes and outline entries off the total, and gives at least one component. For
// 100,000 entries: (100000 - 21 - 4) / 25 = 3999 components. For 10 entries: -15 / 25 truncates to
// 0, which max raises to 1.
int32_t ComponentsOf(int32_t entries) {
    return std::max<int32_t>(1, (entries - kPlanes - kOutlineEntries) / kEntriesPerComponent);
}

// The columns of the smallest square holding every component.
int32_t ColumnsOf(int32_t entries) {
    // For 3999 components, sqrt is about 63.2, so there are 64 columns.
    return static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(ComponentsOf(entries)))));
}

// Sets the pad's pin number through its entry's record index, so pins 1 to 8 can be told apart
// within a component.
int32_t PlacePin(int32_t x, int32_t y, int16_t pin) {
    const int32_t entry = PlacePad(x, y, Layer::AllCopper, 60, 320);
    PadRecordAt(LayoutEntryAt(entry).RecordIndex).Pin = pin;
    return entry;
}

// One component at (x, y): two rows of four pads, a trace pair from each top pad through a corner to
// the pad below (alternately on top and bottom copper), a silkscreen text, rectangle, line and arc
// beside it, and its label.
void PlaceLargeBoardComponent(int32_t x, int32_t y, int32_t number) {
    std::vector<int32_t> members;
    // Pads 1 to 4 run along the top row, 50 mils apart, and pads 5 to 8 run 150 mils below them.
    // Only these eight pads become the group's members.
    for (int16_t i = 0; i < 8; ++i) members.push_back(PlacePin(x + (i % 4) * 50, y + (i / 4) * 150, i + 1));
    for (size_t i = 0; i < 4; ++i) {
        const int16_t layer = i % 2 == 0 ? Layer::TopCopper : Layer::BottomCopper;
        // Each corner sits 25 mils right of its top pad and halfway down (y + 75). The trace pair
        // from pad i to pad i + 4 therefore bends at it.
        const int32_t corner = PlaceCorner(x + static_cast<int32_t>(i) * 50 + 25, y + 75, layer);
        PlaceTrace(members[i], corner, layer, 10);
        PlaceTrace(corner, members[i + 4], layer, 10);
    }

    TextRecord text;
    text.Text = "T" + std::to_string(number);
    text.Layer = Layer::Silkscreen;
    text.Height = 30;
    text.X = x;
    text.Y = y + 190;
    AddTestRow(ItemKind::Text, AddText(text));
    PlaceRect(x - 40, y - 40, x - 20, y - 20, Layer::Silkscreen);
    LineRecord line;
    line.X1 = x - 30;
    line.Y1 = y + 170;
    line.X2 = x + 180;
    line.Y2 = y + 230;
    line.Width = 8;
    line.Layer = Layer::Silkscreen;
    AddTestRow(ItemKind::Line, AddLine(line));
    ArcRecord arc;
    arc.Type = ArcType::Arc180;
    arc.X = x + 75;
    arc.Y = y - 10;
    arc.Radius = 40;
    arc.Width = 8;
    arc.Layer = Layer::Silkscreen;
    AddTestRow(ItemKind::Arc, AddArc(arc));

    GroupRecord group;
    group.Kind = GroupKind::Component;
    group.Label = "U" + std::to_string(number);
    group.LabelHeight = 40;
    group.LabelX = x + 200;
    group.LabelY = y;
    group.LabelShown = kTrue;
    // The group row is placed after the component's other 24 rows, so it is the component's last
    // entry.
    PlaceGroup(group, members);
}

}  // namespace

int32_t LargeBoardSize(int32_t entries) {
    // For 100,000 entries this gives 64 * 280 + 300 = 18220, the same value as kLargeBoardSize.
    return ColumnsOf(entries) * kPitch + 300;
}

void BuildLargeBoard(int32_t entries) {
    ClearLayout();
    const int32_t columns = ColumnsOf(entries);
    for (int32_t n = 0; n < ComponentsOf(entries); ++n) {
        PlaceLargeBoardComponent(200 + (n % columns) * kPitch, 200 + (n / columns) * kPitch, n + 1);
    }
    // Planes in strips: filled top and bottom planes with keep-out areas, and inner keep-out areas.
    const int32_t boardSize = LargeBoardSize(entries);
    const int32_t size = boardSize - 100;
    for (int32_t i = 0; i < kPlanes; ++i) {
        // For size 18120, each strip is 18120 / 21 = 862 mils tall. The bottom edge stops 50 short
        // of the next strip, so strips never touch.
        const int32_t y = 200 + i * (size / kPlanes);
        // The kind cycles Filled, KeepOut, InnerKeepOut with i. The other two kinds alternate top
        // and bottom copper with i % 2, so i = 3 is a filled bottom plane and i = 4 a top
        // keep-out.
        const int16_t kind =
            i % 3 == 2 ? PlaneKind::InnerKeepOut : (i % 3 == 1 ? PlaneKind::KeepOut : PlaneKind::Filled);
        const int16_t layer = kind == PlaneKind::InnerKeepOut
                                  ? Layer::InnerGround
                                  : (i % 2 == 0 ? Layer::TopCopper : Layer::BottomCopper);
        const int32_t bottom = y + size / kPlanes - 50;
        PlacePlane({{100, y}, {size, y}, {size, bottom}, {100, bottom}}, layer, kind);
    }
    PlaceOutline({{0, 0}, {boardSize, 0}, {boardSize, boardSize}, {0, boardSize}});
}

void BuildLargeBoardAtDefaultZoom(int64_t entries) {
    static int64_t built = 0;
    // The size is kept in a static, so only the first call for a new size pays for the build.
    if (built == entries) return;
    built = entries;
    ResetViewTransform();
    ResetEditorSettings();
    Board() = BoardSettings{};
    InitLayoutDocumentTables();
    // These run after the view reset and table setup and before any row is placed, so the board's
    // rows are built with these sizes.
    UpdateCornerMarkerSize();
    UpdateEdgeHandleSize();
    InstallLayoutProgramRoles();
    BuildLargeBoard(static_cast<int32_t>(entries));
    ClearDirtyRect();
    // The first search brings the spatial index up to date with the new board.
    std::vector<int32_t> rows;
    FindEntriesAtPoint({0, 0}, &rows);
}
