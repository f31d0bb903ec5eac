/*
 * Routes each per-kind operation to the module that owns that kind's records. A layout table entry
 * carries a Kind and a RecordIndex, and each switch here turns that pair into a call on the
 * matching record array. The whole-layout queries walk the table rows from 1 to LayoutHighestUsed
 * and pass over rows of other kinds. Clearing resets the net highlight, net list, origin and
 * selection, then frees every item's record, and only then the table rows, either in one pass or
 * in stretches that FinishFreeingLayoutItems completes.
 */
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table_rows.h"

#include <algorithm>

#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/net_highlight.h"
#include "layout_document/board_settings.h"
#include "layout_document/linked_netlist.h"
#include "platform/message_box.h"

namespace {

// Start values of an empty box, so the first Grow with a box inside ±100000000 takes that box
// whole. When nothing is grown, the box stays inverted, with left greater than right.
constexpr int32_t kEmptyLow = 100000000;
constexpr int32_t kEmptyHigh = -100000000;

// Widens total to enclose r. For example, the inverted start grown by {10, 20, 30, 40} becomes
// exactly {10, 20, 30, 40}.
void Grow(Rect* total, const Rect& r) {
    total->left = std::min(total->left, r.left);
    total->top = std::min(total->top, r.top);
    total->right = std::max(total->right, r.right);
    total->bottom = std::max(total->bottom, r.bottom);
}

Rect EmptyExtents() { return {kEmptyLow, kEmptyLow, kEmptyHigh, kEmptyHigh}; }

}  // namespace

// Frees only the record in its kind's array; the table entry that points at it is left for the
// caller.
void DeleteItem(int16_t kind, int32_t recordIndex) {
    switch (kind) {
        // A free row has no record, so there is nothing to free and no error to show.
        case ItemKind::Free:
            return;
        case ItemKind::Group:
            DeleteGroupRecord(recordIndex);
            return;
        case ItemKind::BoardEdge:
            DeleteBoardEdgeRecord(recordIndex);
            return;
        case ItemKind::Pad:
            DeletePadRecord(recordIndex);
            return;
        case ItemKind::Corner:
            DeleteCornerRecord(recordIndex);
            return;
        case ItemKind::Trace:
            DeleteTraceRecord(recordIndex);
            return;
        case ItemKind::Text:
            DeleteTextRecord(recordIndex);
            return;
        case ItemKind::Rectangle:
            DeleteRectRecord(recordIndex);
            return;
        case ItemKind::Line:
            DeleteLineRecord(recordIndex);
            return;
        case ItemKind::Arc:
            DeleteArcRecord(recordIndex);
            return;
        case ItemKind::Plane:
            DeletePlaneRecord(recordIndex);
            return;
        // Legacy components and unknown kinds land here, and the message carries the kind number.
        // This is the report FinishFreeingLayoutItems gives for such rows.
        default:
            platform::ShowInternalError("Invalid case in DeleteItem()" + std::to_string(kind));
    }
}

// Stores a duplicate of the record at recordIndex and returns the new record's index; making a
// table entry for it is the caller's job. Free rows and any kind not listed show an error and
// return 0.
int32_t CopyItem(int16_t kind, int32_t recordIndex) {
    switch (kind) {
        case ItemKind::Group:
            // Each case builds a copy of the source record before calling Add, so Add never reads
            // from the array it is storing into.
            return AddGroup(GroupRecord(GroupRecordAt(recordIndex)));
        case ItemKind::BoardEdge:
            return AddBoardEdge(BoardEdgeRecord(BoardEdgeRecordAt(recordIndex)));
        case ItemKind::Pad:
            return AddPad(PadRecord(PadRecordAt(recordIndex)));
        case ItemKind::Corner:
            return AddCorner(CornerRecord(CornerRecordAt(recordIndex)));
        case ItemKind::Trace:
            return AddTrace(TraceRecord(TraceRecordAt(recordIndex)));
        case ItemKind::Text:
            return AddText(TextRecord(TextRecordAt(recordIndex)));
        case ItemKind::Rectangle:
            return AddRect(RectRecord(RectRecordAt(recordIndex)));
        case ItemKind::Line:
            return AddLine(LineRecord(LineRecordAt(recordIndex)));
        case ItemKind::Arc:
            return AddArc(ArcRecord(ArcRecordAt(recordIndex)));
        case ItemKind::Plane:
            return AddPlane(PlaneRecord(PlaneRecordAt(recordIndex)));
        default:
            platform::ShowInternalError("Invalid case in CopyItem()");
            return 0;
    }
}

// Bounds in mils: point kinds and rectangles are read directly, and the other kinds are delegated
// to their modules.
void GetItemAbsRect(int16_t kind, int32_t recordIndex, Rect* bounds) {
    switch (kind) {
        // Board edge markers and corners are points, so their box has no extent; a corner at (100,
        // 250) gives {100, 250, 100, 250}.
        case ItemKind::BoardEdge: {
            const BoardEdgeRecord& e = BoardEdgeRecordAt(recordIndex);
            *bounds = {e.X, e.Y, e.X, e.Y};
            return;
        }
        case ItemKind::Corner: {
            const CornerRecord& c = CornerRecordAt(recordIndex);
            *bounds = {c.X, c.Y, c.X, c.Y};
            return;
        }
        // The rectangle's two corners are copied as stored, in the order X1, Y1, X2, Y2.
        case ItemKind::Rectangle: {
            const RectRecord& r = RectRecordAt(recordIndex);
            *bounds = {r.X1, r.Y1, r.X2, r.Y2};
            return;
        }
        case ItemKind::Pad:
            GetPadAbsRect(recordIndex, bounds);
            return;
        case ItemKind::Text:
            GetTextAbsRect(recordIndex, bounds);
            return;
        case ItemKind::Line:
            GetLineAbsRect(recordIndex, bounds);
            return;
        case ItemKind::Arc:
            GetArcAbsRect(recordIndex, bounds);
            return;
        case ItemKind::Plane:
            GetPlaneAbsRect(recordIndex, bounds);
            return;
        // Groups and traces have no case here; GetLayoutExtents passes only the kinds listed
        // above.
        default:
            platform::ShowInternalError("Invalid case in GetItemAbsRect()" + std::to_string(kind));
    }
}

// Takes a table entry index, not a kind and record, and reads Kind and RecordIndex itself.
void GetItemScreenRects(int32_t entry, Rect* itemRect, Rect* repaintRect) {
    const LayoutEntry& e = LayoutEntryAt(entry);
    switch (e.Kind) {
        case ItemKind::Group:
            GetGroupLabelScreenRect(e.RecordIndex, itemRect, repaintRect);
            return;
        case ItemKind::BoardEdge:
            GetBoardEdgeScreenRect(e.RecordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Pad:
            GetPadScreenRect(e.RecordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Corner:
            GetCornerScreenRect(e.RecordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Trace:
            GetTraceScreenRect(e.RecordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Text:
            GetTextScreenRect(e.RecordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Rectangle:
            GetRectScreenRect(e.RecordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Line:
            GetLineScreenRect(e.RecordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Arc:
            GetArcScreenRect(e.RecordIndex, itemRect, repaintRect);
            return;
        case ItemKind::Plane:
            GetPlaneScreenRect(e.RecordIndex, itemRect, repaintRect);
            return;
        // Free rows and kinds without a screen shape get empty rectangles rather than an error.
        default:
            *itemRect = {};
            *repaintRect = {};
    }
}

// Returns the canvas position cached when the record's screen rectangle was last worked out. It
// matches the current zoom only after GetItemScreenRects has run for that entry.
Point GetItemSPos(int32_t entry) {
    const LayoutEntry& e = LayoutEntryAt(entry);
    if (e.Kind == ItemKind::Pad) {
        const PadRecord& p = PadRecordAt(e.RecordIndex);
        return {p.CanvasX, p.CanvasY};
    }
    if (e.Kind == ItemKind::Corner) {
        const CornerRecord& c = CornerRecordAt(e.RecordIndex);
        return {c.CanvasX, c.CanvasY};
    }
    platform::ShowInternalError("Invalid item type in GetItemSPos().");
    return {0, 0};
}

// Reads the stored position in mils, which a zoom change does not alter.
Point GetItemAPos(int32_t entry) {
    const LayoutEntry& e = LayoutEntryAt(entry);
    if (e.Kind == ItemKind::Pad) {
        const PadRecord& p = PadRecordAt(e.RecordIndex);
        return {p.X, p.Y};
    }
    if (e.Kind == ItemKind::Corner) {
        const CornerRecord& c = CornerRecordAt(e.RecordIndex);
        return {c.X, c.Y};
    }
    platform::ShowInternalError("Invalid item type in GetItemAPos().");
    return {0, 0};
}

bool TryGetRecordLayer(int16_t kind, int32_t recordIndex, int16_t* layer) {
    switch (kind) {
        case ItemKind::Pad:
            *layer = PadRecordAt(recordIndex).Layer;
            return true;
        case ItemKind::Corner:
            *layer = CornerRecordAt(recordIndex).Layer;
            return true;
        case ItemKind::Trace:
            *layer = TraceRecordAt(recordIndex).Layer;
            return true;
        case ItemKind::Text:
            *layer = TextRecordAt(recordIndex).Layer;
            return true;
        case ItemKind::Rectangle:
            *layer = RectRecordAt(recordIndex).Layer;
            return true;
        case ItemKind::Line:
            *layer = LineRecordAt(recordIndex).Layer;
            return true;
        case ItemKind::Arc:
            *layer = ArcRecordAt(recordIndex).Layer;
            return true;
        case ItemKind::Plane:
            *layer = PlaneRecordAt(recordIndex).Layer;
            return true;
        default:
            return false;
    }
}

// Kinds without a layer show the error and give 0, so a layer value is returned in every case.
int16_t GetItemLayer(int32_t entry) {
    const LayoutEntry& e = LayoutEntryAt(entry);
    int16_t layer = 0;
    if (TryGetRecordLayer(e.Kind, e.RecordIndex, &layer)) return layer;
    platform::ShowInternalError("Invalid item type in GetItemLayer().");
    return 0;
}

// Bounding box in mils of every item GetItemAbsRect handles; group and trace rows add nothing to
// it.
void GetLayoutExtents(Rect* extents) {
    *extents = EmptyExtents();
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        switch (e.Kind) {
            case ItemKind::BoardEdge:
            case ItemKind::Pad:
            case ItemKind::Corner:
            case ItemKind::Text:
            case ItemKind::Rectangle:
            case ItemKind::Line:
            case ItemKind::Arc:
            case ItemKind::Plane: {
                Rect r;
                GetItemAbsRect(e.Kind, e.RecordIndex, &r);
                Grow(extents, r);
                break;
            }
            // Free, group, trace and any other rows are passed over without an error.
            default:
                break;
        }
    }
}

// Only board edge markers count, so the result is the box of the edge points. A layout with no
// edge markers returns the inverted empty box.
void GetBoardExtents(Rect* extents) {
    *extents = EmptyExtents();
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (e.Kind != ItemKind::BoardEdge) continue;
        Rect r;
        GetItemAbsRect(e.Kind, e.RecordIndex, &r);
        Grow(extents, r);
    }
}

// A pad counts as drilled when its Hole field is non-zero.
int32_t CountDrilledPads() {
    int32_t n = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        const LayoutEntry& e = LayoutEntryAt(i);
        if (e.Kind == ItemKind::Pad && PadRecordAt(e.RecordIndex).Hole != 0) ++n;
    }
    return n;
}

// Looks only at the entry's direct parent. Both outputs are reset first, so every early return
// leaves groupKind 0 and partId empty.
void GetComponentPartIDOfItem(int32_t entry, int16_t* groupKind, std::string* partId) {
    *groupKind = 0;
    partId->clear();
    int32_t parent = LayoutEntryAt(entry).Parent;
    if (parent == 0) return;
    const LayoutEntry& g = LayoutEntryAt(parent);
    // A parent that is not a group gives the same empty result as no parent.
    if (g.Kind != ItemKind::Group) return;
    const GroupRecord& rec = GroupRecordAt(g.RecordIndex);
    *groupKind = rec.Kind;
    // groupKind is set for any group, but the Part ID only for a component; an overlay parent
    // gives its kind with partId left empty.
    if (rec.Kind == GroupKind::Component) *partId = rec.Label;
}

// Returns the table entry of the first member pad whose Pin equals pin. It returns 0 when there is
// no such pad, when the entry is not a group, or when either argument is 0.
int32_t FindPadInComponentByPin(int32_t groupEntry, int32_t pin) {
    if (groupEntry == 0 || pin == 0) return 0;
    const LayoutEntry& g = LayoutEntryAt(groupEntry);
    if (g.Kind != ItemKind::Group) return 0;
    // A damaged chain cannot hold the walk longer than the table has rows.
    int32_t steps = LayoutHighestUsed();
    for (int32_t m = GroupRecordAt(g.RecordIndex).FirstMember; m != 0 && steps-- > 0;
         m = LayoutEntryAt(m).NextMember) {
        const LayoutEntry& e = LayoutEntryAt(m);
        if (e.Kind == ItemKind::Pad && PadRecordAt(e.RecordIndex).Pin == pin) return m;
    }
    return 0;
}

// Clears the state other than the items before freeing the items, the same order a reader gets by
// calling the two halves itself.
void ClearLayout() {
    ClearLayoutAsideFromItems();
    FreeLayoutItems();
}

void ClearLayoutAsideFromItems() {
    NetHighlight().HighlightedNet = 0;
    ClearNetList();
    Board().UserOrigin = {0, 0};
    ClearSelection();
}

// The single-thread form: one stretch covers every row to free, and its stopping row is passed
// straight on.
void FreeLayoutItems() {
    FinishFreeingLayoutItems(FreeKnownLayoutItemsIn(1, LayoutRowsToFree()));
}

int32_t FreeKnownLayoutItemsIn(int32_t first, int32_t last) {
    return FreeLayoutRowsWith(first, last, [](int16_t kind, int32_t recordIndex) {
        // Accepts kinds from Group to Plane except LegacyComponent. For any other kind it returns
        // false, which ends the stretch at that row.
        if (kind < ItemKind::Group || kind > ItemKind::Plane || kind == ItemKind::LegacyComponent) return false;
        DeleteItem(kind, recordIndex);
        return true;
    });
}

void FinishFreeingLayoutItems(int32_t stoppedAt) {
    // 0 means every stretch ran to its end, so only the table's counts remain to reset.
    if (stoppedAt == 0) {
        FinishFreeingLayoutRows();
        return;
    }
    // Freeing records leaves the table as it is, so its rows are walked in place.
    const LayoutEntry* rows = LayoutRows();
    const int32_t highest = LayoutHighestUsed();
    // From the lowest stopping row on, each row that is not free goes through DeleteItem.
    // DeleteItem frees the known kinds and shows the error for the rest.
    for (int32_t i = stoppedAt; i <= highest; ++i) {
        if (rows[i].Kind != ItemKind::Free) DeleteItem(rows[i].Kind, rows[i].RecordIndex);
    }
    // Entries are released only after the loop, because the loop reads Kind and RecordIndex from
    // the rows.
    FreeAllLayoutEntries();
}
