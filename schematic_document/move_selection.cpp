/*
 * Moves the live sheet's selected entries by editing a copy of each entry's record and writing it
 * back through the Replace operations. It then refreshes the wires that end on each moved pin or
 * corner. The snapping helpers take a reference point from the selection, shift it by the offset,
 * snap it to the grid and hand back the difference, so the whole selection moves by one snapped
 * step. Screen offsets are turned into mils through the current zoom and back again. For large
 * selections, one layout rescale and a full repaint replace the per-node wire refresh.
 */
#include "schematic_document/move_selection.h"

#include <vector>

#include "layout_document/dirty_rect.h"
#include "layout_document/program_roles.h"
#include "layout_document/units.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/invalidate_item.h"
#include "schematic_document/link_lookup.h"
#include "schematic_document/selection_commands.h"

namespace wiremill {

namespace {

// Above this many live selected entries, the per-node wire refresh is skipped.
constexpr int32_t kManySelected = 400;

// The point an entry snaps by: the position of a point item, the top-left of a rectangle, the
// first end of a line or the centre of an arc. Groups, wires and any other kind have no point: the
// function returns false and leaves *r unchanged.
bool GetReferencePoint(const SchematicEntry& row, gdi::Point* r) {
    switch (row.Kind) {
        case SchematicItemKind::PageEdge: {
            const BoardEdgeRecord& v = BoardEdgeRecordAt(row.RecordIndex);
            *r = {v.X, v.Y};
            return true;
        }
        case SchematicItemKind::Pin: {
            const PinRecord& p = PadRecordAt(row.RecordIndex);
            *r = {p.X, p.Y};
            return true;
        }
        case SchematicItemKind::WireCorner: {
            const WireCornerRecord& c = CornerRecordAt(row.RecordIndex);
            *r = {c.X, c.Y};
            return true;
        }
        case SchematicItemKind::Text: {
            const SchematicTextRecord& t = TextRecordAt(row.RecordIndex);
            *r = {t.X, t.Y};
            return true;
        }
        case SchematicItemKind::Rectangle: {
            const SchematicRectRecord& b = RectRecordAt(row.RecordIndex);
            *r = {b.Left, b.Top};
            return true;
        }
        case SchematicItemKind::Line: {
            const SchematicLineRecord& l = LineRecordAt(row.RecordIndex);
            *r = {l.X1, l.Y1};
            return true;
        }
        case SchematicItemKind::Arc: {
            const SchematicArcRecord& a = ArcRecordAt(row.RecordIndex);
            *r = {a.CenterX, a.CenterY};
            return true;
        }
        default:
            return false;
    }
}

gdi::Point FirstReferencePoint() {
    gdi::Point r{0, 0};
    bool found = false;
    ForEachSelectedEntry([&](int32_t, const SchematicEntry& row) {
        // Only the first entry with a point counts; with none, the origin is returned.
        if (!found) found = GetReferencePoint(row, &r);
    });
    return r;
}

gdi::Point PinOrLastReferencePoint() {
    gdi::Point pin{0, 0};
    gdi::Point last{0, 0};
    bool havePin = false;
    ForEachSelectedEntry([&](int32_t, const SchematicEntry& row) {
        // Stops at the first pin; until then `last` follows each entry that has a point, so
        // without a pin the final such entry wins.
        if (havePin) return;
        gdi::Point r;
        if (!GetReferencePoint(row, &r)) return;
        if (row.Kind == SchematicItemKind::Pin) {
            pin = r;
            havePin = true;
        }
        last = r;
    });
    return havePin ? pin : last;
}

// Example: at zoom 2, with dx 14 px and r.x 100 mils, the reference lands at 14/2+100 = 107 mils;
// if the grid snaps that to 110, dx becomes nearest(2 × 10) = 20 px.
void SnapScreenOffset(gdi::Point r, int32_t* dx, int32_t* dy) {
    const double z = CurrentZoom();
    int32_t wx = NearestWhole(*dx / z + r.x);
    int32_t wy = NearestWhole(*dy / z + r.y);
    SnapPointToGrid(&wx, &wy);
    *dx = NearestWhole(z * (wx - r.x));
    *dy = NearestWhole(z * (wy - r.y));
}

// With snapEach, each point is snapped by itself after the move, so items may end up shifted by
// different amounts.
void MovePoint(int32_t* x, int32_t* y, int32_t dx, int32_t dy, int16_t snapEach) {
    *x += dx;
    *y += dy;
    if (snapEach != 0) SnapPointToGrid(x, y);
}

void MoveLabel(GroupLabel* label, int32_t dx, int32_t dy, int16_t snapEach) {
    MovePoint(&label->X, &label->Y, dx, dy, snapEach);
}

void MoveEntry(int32_t slot, const SchematicEntry& row, int32_t dx, int32_t dy, int16_t snapEach, bool many) {
    switch (row.Kind) {
        case SchematicItemKind::Group: {
            // Edited as a copy and written back through ReplaceGroup; only component and symbol
            // groups have their two labels moved.
            SchematicGroupRecord g = GroupRecordAt(row.RecordIndex);
            if (g.Kind != SchematicGroupKind::Component && g.Kind != SchematicGroupKind::Symbol) return;
            MoveLabel(&g.Label1, dx, dy, snapEach);
            MoveLabel(&g.Label2, dx, dy, snapEach);
            ReplaceGroup(slot, g);
            return;
        }
        case SchematicItemKind::PageEdge: {
            BoardEdgeRecord v = BoardEdgeRecordAt(row.RecordIndex);
            MovePoint(&v.X, &v.Y, dx, dy, snapEach);
            ReplaceBoardEdge(slot, v);
            return;
        }
        case SchematicItemKind::Pin: {
            PinRecord p = PadRecordAt(row.RecordIndex);
            MovePoint(&p.X, &p.Y, dx, dy, snapEach);
            ReplacePad(slot, p);
            // With many selected, this is skipped because MoveSelectedItems rescales and repaints
            // the whole sheet afterwards.
            if (!many) UpdateTracesAtNode(slot);
            return;
        }
        case SchematicItemKind::WireCorner: {
            WireCornerRecord c = CornerRecordAt(row.RecordIndex);
            MovePoint(&c.X, &c.Y, dx, dy, snapEach);
            ReplaceCorner(slot, c);
            if (!many) UpdateTracesAtNode(slot);
            return;
        }
        case SchematicItemKind::Text: {
            SchematicTextRecord t = TextRecordAt(row.RecordIndex);
            MovePoint(&t.X, &t.Y, dx, dy, snapEach);
            ReplaceText(slot, t);
            return;
        }
        case SchematicItemKind::Rectangle: {
            SchematicRectRecord b = RectRecordAt(row.RecordIndex);
            MovePoint(&b.Left, &b.Top, dx, dy, snapEach);
            MovePoint(&b.Right, &b.Bottom, dx, dy, snapEach);
            // A rectangle the snapping would collapse stays where it was.
            if (b.Right - b.Left > 1 && b.Bottom != b.Top) ReplaceRect(slot, b);
            return;
        }
        case SchematicItemKind::Line: {
            SchematicLineRecord l = LineRecordAt(row.RecordIndex);
            MovePoint(&l.X1, &l.Y1, dx, dy, snapEach);
            MovePoint(&l.X2, &l.Y2, dx, dy, snapEach);
            ReplaceLine(slot, l);
            return;
        }
        case SchematicItemKind::Arc: {
            SchematicArcRecord a = ArcRecordAt(row.RecordIndex);
            MovePoint(&a.CenterX, &a.CenterY, dx, dy, snapEach);
            ReplaceArc(slot, a);
            return;
        }
        // Wires are not moved here; their ends follow the moved nodes through UpdateTracesAtNode.
        default:
            return;
    }
}

}  // namespace

void SnapScreenDragToGrid(int32_t* dx, int32_t* dy) {
    SnapScreenOffset(FirstReferencePoint(), dx, dy);
}

void SnapScreenDragToGridByPad(int32_t* dx, int32_t* dy) {
    SnapScreenOffset(PinOrLastReferencePoint(), dx, dy);
}

// The same as the screen version in mils, without the zoom: a reference x of 100 with dx 7 gives
// 107, and if that snaps to 110, dx becomes 10.
void SnapDragOffsetToGrid(int32_t* dx, int32_t* dy) {
    const gdi::Point r = PinOrLastReferencePoint();
    int32_t wx = r.x + *dx;
    int32_t wy = r.y + *dy;
    SnapPointToGrid(&wx, &wy);
    *dx = wx - r.x;
    *dy = wy - r.y;
}

void MoveSelectedItems(int32_t dx, int32_t dy, int16_t snapEach) {
    // Decided once from the live count, before anything moves.
    const bool many = Selection().LiveCount > kManySelected;
    ForEachSelectedEntry([&](int32_t slot, const SchematicEntry& row) {
        // MoveEntry works from the row as it stood before its Replace call rewrites the entry.
        const SchematicEntry copy = row;
        MoveEntry(slot, copy, dx, dy, snapEach, many);
    });
    if (many) {
        // One rescale and a whole-view repaint stand in for all the skipped wire refreshes.
        CallScaleItemsInLayout();
        InvalidateWholeView();
    }
}

void UpdateTracesAtNode(int32_t slot) {
    std::vector<int32_t> wires;
    // Each wire comes once, so a wire with both ends on this node is refreshed once.
    FindWiresAtNode(slot, &wires);
    for (const int32_t i : wires) {
        // Invalidated before and after the bounds refresh, so both the wire's old area and its new
        // area are repainted.
        InvalidateItem(i);
        RefreshEntryBounds(i);
        InvalidateItem(i);
    }
}

}  // namespace wiremill
