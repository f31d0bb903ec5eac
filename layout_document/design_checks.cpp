/*
 * Each check walks the layout table from entry 1 to the highest used entry, reading pads, board
 * edge markers or the bounds of manufactured items, and stops at the first offender. It hands that
 * offender to SelectAndShowItems, which empties the undo list and the selection, selects the entry
 * with its group and zooms the view to it. The overlapping-hole check pairs each drilled pad only
 * with later entries through FindOverlappingHole, so each pair is measured once. Long scans post a
 * count to the info line every ten items. The only state touched is the shared table, selection,
 * undo list and view.
 */
#include "layout_document/design_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "layout_document/board_settings.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/transform_selection.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"

namespace {

// Holes closer than this (mils of material between their edges) break when drilled.
constexpr int32_t kMinimumHoleGap = 15;
// Pads further apart than this on either axis cannot reach each other's holes.
constexpr int32_t kHoleSearchReach = 500;
// Drills from 2 through 18 whole mils count as too small on a board of two copper layers or fewer.
constexpr int32_t kSmallestDrill = 2;
constexpr int32_t kLargestSmallDrill = 18;
// The smallest span zoomed to, so a lone point or a zero-width item still gives a finite zoom.
constexpr int32_t kMinimumShownSize = 100;  // mils
// The selection fills at most 1/1.15 of the view on its tighter axis.
constexpr double kShowMarginFactor = 1.15;
constexpr float kLargestShowZoom = 0.5f;
constexpr float kSmallestZoom = 0.01f;

// The entry must be a pad; every caller checks Kind before calling.
const PadRecord& PadOf(int32_t entry) {
    return PadRecordAt(LayoutEntryAt(entry).RecordIndex);
}

// The drill in whole mils (the hole is kept in tenths); 0: not drilled.
int32_t GetPadDrill(const PadRecord& pad) {
    // For example, Hole 125 gives 12.5, which rounds to 12, and 135 gives 13.5, which rounds to
    // 14.
    return RoundHalfEven(pad.Hole / 10.0);
}

Point PositionOf(const PadRecord& pad) {
    return {pad.X, pad.Y};
}

bool IsThroughHoleShape(int16_t shape) {
    return shape == PadShape::Via || shape == PadShape::Round || shape == PadShape::Square;
}

// The bounds in mils an item must keep inside the required area; empty for kinds that do not count.
Rect ManufacturedBounds(const LayoutEntry& row) {
    // Zero-initialised, so kinds without copper keep left == right, which CheckItemsInsideRect
    // treats as nothing to check.
    Rect r{};
    switch (row.Kind) {
        case ItemKind::Pad:
            GetPadBoundsRect(row.RecordIndex, &r);
            break;
        case ItemKind::Trace:
            GetTraceBoundsRect(row.RecordIndex, &r);
            break;
        case ItemKind::Text:
            GetTextCopperRect(row.RecordIndex, &r);
            break;
        case ItemKind::Rectangle:
            GetRectCopperRect(row.RecordIndex, &r);
            break;
        case ItemKind::Arc:
            GetArcCopperRect(row.RecordIndex, &r);
            break;
        case ItemKind::Plane:
            GetPlaneBoundsRect(row.RecordIndex, &r);
            break;
        default:
            break;
    }
    return r;
}

}  // namespace

// Only the earlier pad of an offending pair is reported and selected, because the inner search
// starts at i + 1.
int16_t CheckForOverlappingHoles(Point* position) {
    int32_t padsSeen = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (LayoutEntryAt(i).Kind != ItemKind::Pad) continue;
        const PadRecord& pad = PadOf(i);
        const int32_t drill = GetPadDrill(pad);
        if (drill != 0 && FindOverlappingHole(i + 1, pad, drill) != 0) {
            *position = PositionOf(pad);
            SelectAndShowItems(i, 0);
            return kTrue;
        }
        // Undrilled pads count too, so the progress figure is pads scanned, not holes.
        ++padsSeen;
        if (padsSeen % 10 == 0) {
            CallSetInfoLineNow("Checking layout for overlapping holes:  " + std::to_string(padsSeen));
        }
    }
    return kFalse;
}

int16_t FindOverlappingHole(int32_t first, const PadRecord& pad, int32_t drill) {
    // The std::max keeps a first of 0 or less from reading entry 0.
    for (int32_t i = std::max(first, 1); i <= LayoutHighestUsed(); ++i) {
        if (LayoutEntryAt(i).Kind != ItemKind::Pad) continue;
        const PadRecord& other = PadOf(i);
        const int32_t otherDrill = GetPadDrill(other);
        if (otherDrill == 0) continue;
        const double dx = static_cast<double>(other.X) - pad.X;
        const double dy = static_cast<double>(other.Y) - pad.Y;
        // A cheap box test before the square root; pads exactly 500 apart on an axis are skipped
        // as well.
        if (std::abs(dx) >= kHoleSearchReach || std::abs(dy) >= kHoleSearchReach) continue;
        const int32_t distance = RoundHalfEven(std::sqrt(dx * dx + dy * dy));
        // For example, centres 40 apart with drills 20 and 30 give 40 - 10 - 15 = 15, which
        // passes; drills 21 and 30 give 14.5, which rounds to 14 and fails.
        const int32_t gap = RoundHalfEven(distance - otherDrill / 2.0 - drill / 2.0);
        if (gap < kMinimumHoleGap) return kTrue;
    }
    return kFalse;
}

int16_t FindSmallHoleOnTwoLayerBoard(Point* position) {
    // Boards with more copper layers pass without any scan.
    if (Board().CopperLayers > 2) return kFalse;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (LayoutEntryAt(i).Kind != ItemKind::Pad) continue;
        const PadRecord& pad = PadOf(i);
        const int32_t drill = GetPadDrill(pad);
        // Drills of 0 (not drilled) and 1 are below the range and skipped.
        if (drill < kSmallestDrill || drill > kLargestSmallDrill) continue;
        *position = PositionOf(pad);
        SelectAndShowItems(i, 0);
        return kTrue;
    }
    return kFalse;
}

int16_t FindInnerLayerConnection(Point* position, int16_t select) {
    // The loop breaks instead of returning, so the busy cursor is always turned off below.
    CallSetBusyCursor(kTrue);
    int16_t found = kFalse;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (LayoutEntryAt(i).Kind != ItemKind::Pad) continue;
        const PadRecord& pad = PadOf(i);
        // Only the inner-plane bits are compared, against the range from PowerSolid to
        // GroundThermal inclusive.
        const int32_t inner = pad.PlaneConnections & PlaneConnection::InnerMask;
        if (!IsThroughHoleShape(pad.Shape) || inner < PlaneConnection::PowerSolid ||
            inner > PlaneConnection::GroundThermal) {
            continue;
        }
        *position = PositionOf(pad);
        // The position is filled even when nothing is selected.
        if (select != 0) SelectAndShowItems(i, 0);
        found = kTrue;
        break;
    }
    CallSetBusyCursor(kFalse);
    return found;
}

int16_t CheckBoardOutlineIsRectangle(int32_t width, int32_t height) {
    CallSetInfoLineNow("Checking perimeter of board...");
    // The outline is the rectangle when a marker stands at each of its four corners and every other
    // marker lies on one of its sides (one in the middle of the top side passes). The first marker off
    // the sides is shown; with a corner missing, the first marker that stands at no corner.
    bool corners[4] = {false, false, false, false};
    int32_t firstOffCorner = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        const LayoutEntry& row = LayoutEntryAt(i);
        if (row.Kind != ItemKind::BoardEdge) continue;
        const BoardEdgeRecord& marker = BoardEdgeRecordAt(row.RecordIndex);
        const bool upright = marker.X == 0 || marker.X == width;
        const bool level = marker.Y == 0 || marker.Y == height;
        const bool withinX = marker.X >= 0 && marker.X <= width;
        const bool withinY = marker.Y >= 0 && marker.Y <= height;
        if (!((upright && withinY) || (level && withinX))) {
            SelectAndShowItems(i, 0);
            return kTrue;
        }
        // Index bit 0 is set for x at width and bit 1 for y at height; for example, (width, 0)
        // goes to slot 1.
        if (upright && level)
            corners[(marker.X == 0 ? 0 : 1) + (marker.Y == 0 ? 0 : 2)] = true;
        else if (firstOffCorner == 0)
            firstOffCorner = i;
    }
    if (corners[0] && corners[1] && corners[2] && corners[3]) return kFalse;
    // With a corner missing and every marker at a corner, or with no markers at all, kTrue comes
    // back with nothing selected.
    if (firstOffCorner != 0) SelectAndShowItems(firstOffCorner, 0);
    return kTrue;
}

int16_t CheckItemsInsideRect(const Rect& area) {
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        const Rect r = ManufacturedBounds(LayoutEntryAt(i));
        // Progress here counts entry numbers, not items checked.
        if (r.left != r.right &&
            (r.left < area.left || r.top < area.top || r.right > area.right || r.bottom > area.bottom)) {
            SelectAndShowItems(i, 0);
            return kTrue;
        }
        if (i % 10 == 0) {
            CallSetInfoLineNow("Checking layout for items outside of the board perimeter:  " +
                               std::to_string(i));
        }
    }
    return kFalse;
}

void SelectAndShowItems(int32_t e1, int32_t e2) {
    // The undo list is emptied before the selection changes.
    ClearUndoList();
    ClearSelection();
    if (e1 != 0) SelectEntryWithGroup(e1);
    if (e2 != 0) SelectEntryWithGroup(e2);

    Point centre;
    Rect bounds;
    GetSelectionCenter(&centre, &bounds, kTrue);
    // The subtraction is done in 64 bits so that wide bounds cannot overflow.
    const double w = std::max<int64_t>(static_cast<int64_t>(bounds.right) - bounds.left, kMinimumShownSize);
    const double h = std::max<int64_t>(static_cast<int64_t>(bounds.bottom) - bounds.top, kMinimumShownSize);
    const ViewTransform& view = View();
    // For example, a 1000 by 800 view and 200 by 100 bounds give min(1000/230, 800/115) = 4.35,
    // which the next line caps at 0.5.
    float zoom = static_cast<float>(
        std::min(view.ViewWidth / (w * kShowMarginFactor), view.ViewHeight / (h * kShowMarginFactor)));
    zoom = std::min(zoom, kLargestShowZoom);
    // A view without room (a window shrunk to nothing) must still leave the zoom in its range.
    zoom = std::max(zoom, kSmallestZoom);
    CallZoomToPoint(zoom, centre, kTrue);
}
