/*
 * Builds the fresh document: ClearLayout empties the table, the board settings get their defaults,
 * and the outline is added through the ordinary edit operations. Then the file path, link,
 * caption, net highlight and undo list are reset. The order matters because the outline's
 * additions record undo steps that the final ClearUndoList drops.
 */
#include "layout_document/new_layout.h"

#include <array>

#include "layout_document/board_settings.h"
#include "layout_document/edit_operations.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/net_highlight.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"

namespace {

constexpr int32_t kDefaultBoardWidth = 3800;   // mils
constexpr int32_t kDefaultBoardHeight = 2500;  // mils
constexpr int16_t kNewLinkType = 3;

}  // namespace

void CreateDefaultBoardOutline() {
    const std::array<Point, 4> corners = {Point{0, 0}, Point{kDefaultBoardWidth, 0},
                                          Point{kDefaultBoardWidth, kDefaultBoardHeight},
                                          Point{0, kDefaultBoardHeight}};
    std::array<int32_t, 4> markers{};
    // Markers are appended in corner order, so markers[k] holds corner k's entry, and only the one
    // at (0, 0) carries the origin flag.
    for (size_t k = 0; k < corners.size(); ++k) {
        BoardEdgeRecord marker;
        marker.Kind = 1;
        marker.X = corners[k].x;
        marker.Y = corners[k].y;
        marker.OriginFlag = k == 0 ? kTrue : kFalse;
        markers[k] = AddBoardEdgeToLayout(marker);
    }
    // The ring can be closed only once every marker has its entry.
    const size_t n = markers.size();
    for (size_t k = 0; k < n; ++k) {
        BoardEdgeRecord marker = BoardEdgeRecordAt(LayoutEntryAt(markers[k]).RecordIndex);
        // The modulo closes the ring: for k = 0 Previous is markers[3], and for k = 3 Next is
        // markers[0].
        marker.Previous = markers[(k + n - 1) % n];
        marker.Next = markers[(k + 1) % n];
        ReplaceBoardEdge(markers[k], marker);
    }
}

void NewLayout() {
    ClearLayout();
    BoardSettings& board = Board();
    board.CopperLayers = 2;
    board.ViaDiameter = 56;
    board.ViaHole = 350;
    board.TraceClearance = 12;
    board.PadClearance = 12;
    CreateDefaultBoardOutline();
    Document().FilePath = "";
    board.LinkPath = "";
    board.LinkType = kNewLinkType;
    CallSetMainWindowCaption("");
    NetHighlight().HighlightedNet = 0;
    NetHighlight().SteppedNet = 0;
    ClearUndoList();
    // Set after every edit above, so the fresh board reads as unmodified.
    Document().Modified = kFalse;
}
