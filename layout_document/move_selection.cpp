#include "layout_document/move_selection.h"

#include <functional>
#include <queue>
#include <vector>

#include "layout_document/delete_operations.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/edit_operations.h"
#include "layout_document/entry_index.h"
#include "layout_document/layout_table.h"
#include "layout_document/node_merging.h"
#include "layout_document/plane_drawing.h"
#include "layout_document/record_points.h"
#include "layout_document/selection_list.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"

namespace {

// The selected entry in a slot, or 0 for a removed slot. The list is read afresh on every call because
// merges and deletes change it while the walks below run.
int32_t LiveEntryInSlot(int32_t slot) {
    const int32_t entry = Selection().Slots[static_cast<size_t>(slot)];
    return entry == kRemovedSelectionSlot ? 0 : entry;
}

Point Snapped(Point p) {
    SnapPointToGrid(&p.x, &p.y);
    return p;
}

// The point of an item that the snaps put on the grid: its record's first point. Groups (a component's
// label included), traces and legacy components have none.
bool GetItemReferencePoint(int32_t entry, Point* point) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    if (row.Kind == ItemKind::Group) return false;
    bool found = false;
    WithRecordCopy(row.Kind, row.RecordIndex, [&](auto& record) {
        ForEachPoint(record, [&](int32_t x, int32_t y) {
            if (!found) *point = {x, y};
            found = true;
        });
    });
    return found;
}

// The reference of the plain snap: the first selected item that has a reference point.
Point FirstReferencePoint() {
    Point ref{0, 0};
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t entry = LiveEntryInSlot(slot);
        if (entry != 0 && GetItemReferencePoint(entry, &ref)) return ref;
    }
    return {0, 0};
}

// The reference of the multi-item snaps: the first selected pad, else the last selected item with a
// reference point.
Point PadReferencePoint() {
    Point last{0, 0};
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t entry = LiveEntryInSlot(slot);
        if (entry == 0) continue;
        Point p;
        if (!GetItemReferencePoint(entry, &p)) continue;
        if (LayoutEntryAt(entry).Kind == ItemKind::Pad) return p;
        last = p;
    }
    return last;
}

// Snaps a pixel offset so that the reference point, moved by it, lands on the grid.
void SnapScreenOffset(Point ref, int32_t* dx, int32_t* dy) {
    const double zoom = View().Zoom;
    Point p{RoundHalfEven(*dx / zoom + ref.x), RoundHalfEven(*dy / zoom + ref.y)};
    SnapPointToGrid(&p.x, &p.y);
    *dx = RoundHalfEven(zoom * (p.x - ref.x));
    *dy = RoundHalfEven(zoom * (p.y - ref.y));
}

Rect Grown(const Rect& r, int32_t by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

bool Meets(const Rect& a, const Rect& b) {
    return !IsRectEmpty(IntersectRects(a, b));
}

bool IsNodeKind(int16_t kind) {
    return kind == ItemKind::Pad || kind == ItemKind::Corner;
}

// Moves every point of the item's record. With snapping the first point goes on the grid and the
// others follow it, so a shape never changes; a line's two ends are snapped each on their own. Plain
// groups and overlays have nothing of their own to move (their members move by their slots); traces
// follow their nodes; legacy components do not move.
void MoveOneItem(int32_t entry, int32_t dx, int32_t dy, int16_t snapEach, bool bulk) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    const int16_t kind = row.Kind;
    WithRecordCopy(kind, row.RecordIndex, [&](auto& record) {
        bool first = true;
        int32_t ox = dx, oy = dy;
        ForEachPoint(record, [&](int32_t& x, int32_t& y) {
            if (snapEach != 0 && (first || kind == ItemKind::Line)) {
                const Point p = Snapped({x + dx, y + dy});
                ox = p.x - x;
                oy = p.y - y;
            }
            first = false;
            x += ox;
            y += oy;
        });
        if (!first) ReplaceRecord(entry, std::move(record));
    });
    if (!bulk && IsNodeKind(kind)) UpdateTracesAtNode(entry);
}

// Brings the rows marked by the table to a walk while it lives.
struct ChangeJournalScope {
    ChangeJournalScope() { StartLayoutChangeJournal(); }
    ~ChangeJournalScope() { StopLayoutChangeJournal(); }
    ChangeJournalScope(const ChangeJournalScope&) = delete;
    ChangeJournalScope& operator=(const ChangeJournalScope&) = delete;
};

// Hands visit every unselected row whose ItemRect meets the moved entry's ItemRect grown by 2 pixels,
// in ascending row order, as a walk over the whole table that looks at each row as it is when the walk
// reaches it: a visit may change the table (a merge deletes and moves trace ends, a split adds a
// trace), and the rows it changed past the current one are looked at as well, so the area is searched
// once however many merges it holds. The walk ends when the moved entry leaves the selection (merged
// away: its entry may already hold a new trace of a split) or when visit returns false, which is
// then the result.
template <class Visit>
bool WalkUnselectedRowsMeeting(int32_t moved, Visit visit) {
    const Rect area = Grown(LayoutEntryAt(moved).ItemRect, 2);
    std::vector<int32_t> near;
    FindEntriesMeetingRect(area, &near);
    std::priority_queue<int32_t, std::vector<int32_t>, std::greater<>> changedPast;
    std::vector<int32_t> changed;
    const ChangeJournalScope journal;
    size_t k = 0;
    int32_t last = 0;
    for (;;) {
        while (k < near.size() && near[k] <= last) ++k;
        while (!changedPast.empty() && changedPast.top() <= last) changedPast.pop();
        if (k == near.size() && changedPast.empty()) return true;
        const int32_t other = k == near.size() || (!changedPast.empty() && changedPast.top() < near[k])
                                  ? changedPast.top()
                                  : near[k];
        last = other;
        if (LayoutEntryAt(moved).Selected == 0) return true;
        const LayoutEntry& row = LayoutEntryAt(other);
        if (row.Kind == ItemKind::Free || row.Selected != 0 || !Meets(row.ItemRect, area)) continue;
        if (!visit(other)) return false;
        if (TakeLayoutChanges(&changed)) {
            for (const int32_t entry : changed) {
                if (entry > other) changedPast.push(entry);
            }
        } else {
            // The whole table changed: the rows still to look at are found again.
            FindEntriesMeetingRectAfter(area, other, &near);
            k = 0;
            changedPast = {};
        }
    }
}

}  // namespace

void DrawSelectionGhost(gdi::HDC dc, int32_t dx, int32_t dy, const Rect& clip) {
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, gdi::Rgb(255, 255, 255));
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
    const gdi::Rop2 oldMode = gdi::SetROP2(dc, gdi::Rop2::Not);
    // An item's ghost lies dx, dy away from the item: compare its unmoved rectangle with the clip
    // moved back.
    const Rect shiftedClip{clip.left - dx, clip.top - dy, clip.right - dx, clip.bottom - dy};
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t entry = LiveEntryInSlot(slot);
        if (entry == 0) continue;
        const LayoutEntry& row = LayoutEntryAt(entry);
        if (!Meets(row.RepaintRect, shiftedClip)) continue;
        switch (row.Kind) {
            case ItemKind::BoardEdge:
                DrawBoardEdgeCenterMark(dc, row.RecordIndex, dx, dy);
                break;
            case ItemKind::Pad:
                DrawPadCenterMark(dc, row.RecordIndex, dx, dy);
                break;
            case ItemKind::Corner:
                DrawCornerCenterMark(dc, row.RecordIndex, dx, dy);
                break;
            case ItemKind::Text:
                DrawTextGhost(dc, row.RecordIndex, dx, dy);
                break;
            case ItemKind::Rectangle:
                DrawRectGhost(dc, row.RecordIndex, dx, dy);
                break;
            case ItemKind::Line:
                DrawLineGhost(dc, row.RecordIndex, dx, dy);
                break;
            case ItemKind::Arc:
                DrawArcGhost(dc, row.RecordIndex, dx, dy);
                break;
            case ItemKind::Plane:
                DrawPlaneGhost(dc, row.RecordIndex, dx, dy);
                break;
            default:
                break;  // groups and traces have no ghost
        }
    }
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
    gdi::SetROP2(dc, oldMode);
}

void GetSelectionScreenRect(Rect* rect) {
    Rect total{};
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t entry = LiveEntryInSlot(slot);
        if (entry == 0) continue;
        const LayoutEntry& row = LayoutEntryAt(entry);
        switch (row.Kind) {
            case ItemKind::BoardEdge: {
                Rect handle{};
                GetEdgeHandleScreenRect(row.RecordIndex, &handle);
                total = UnionRects(total, handle);
                break;
            }
            case ItemKind::Pad:
            case ItemKind::Corner:
            case ItemKind::Text:
            case ItemKind::Rectangle:
            case ItemKind::Line:
            case ItemKind::Arc:
            case ItemKind::Plane:
                total = UnionRects(total, row.RepaintRect);
                break;
            default:
                break;
        }
    }
    *rect = total;
}

void SnapScreenDragToGrid(int32_t* dx, int32_t* dy) {
    SnapScreenOffset(FirstReferencePoint(), dx, dy);
}

void SnapScreenDragToGridByPad(int32_t* dx, int32_t* dy) {
    SnapScreenOffset(PadReferencePoint(), dx, dy);
}

void SnapDragOffsetToGrid(int32_t* dx, int32_t* dy) {
    const Point ref = PadReferencePoint();
    const Point p = Snapped({ref.x + *dx, ref.y + *dy});
    *dx = p.x - ref.x;
    *dy = p.y - ref.y;
}

void MoveSelectedItems(int32_t dx, int32_t dy, int16_t snapEach) {
    const bool bulk = Selection().LiveCount > kBulkMoveThreshold;
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t entry = LiveEntryInSlot(slot);
        if (entry != 0) MoveOneItem(entry, dx, dy, snapEach, bulk);
    }
    if (bulk) {
        // One pass over the table costs less than a search for the traces of every moved node.
        ScaleItemsInLayout();
        InvalidateWholeView();
    }
}

namespace {

// A drop of this many items or more finds the traces at each merged node through the trace-end index
// (one pass over the table) rather than a walk over the table for every merge.
constexpr int32_t kIndexedMergeItems = 64;

// Opens the trace-end index for a large drop, unless a command already has it open.
class MergeTraceEndIndex {
   public:
    explicit MergeTraceEndIndex(int32_t items)
        : opened_(items >= kIndexedMergeItems && !IsTraceEndIndexOpen()) {
        if (opened_) OpenTraceEndIndex();
    }
    ~MergeTraceEndIndex() {
        if (opened_) CloseTraceEndIndex();
    }
    MergeTraceEndIndex(const MergeTraceEndIndex&) = delete;
    MergeTraceEndIndex& operator=(const MergeTraceEndIndex&) = delete;

   private:
    bool opened_;
};

}  // namespace

void MergeSelectionWithTouchingItems(int16_t silent) {
    const MergeTraceEndIndex traceEnds(Selection().LiveCount);
    const int16_t split = silent != 0 ? kTrue : kFalse;
    int16_t ask = silent != 0 ? kFalse : kTrue;  // one question for the whole move
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t moved = LiveEntryInSlot(slot);
        // Only a moved node or trace can take part in a merge.
        if (moved == 0) continue;
        const int16_t kind = LayoutEntryAt(moved).Kind;
        if (!IsNodeKind(kind) && kind != ItemKind::Trace) continue;
        const bool goOn = WalkUnselectedRowsMeeting(moved, [&](int32_t other) {
            const int16_t otherKind = LayoutEntryAt(other).Kind;
            if (!IsNodeKind(otherKind) && otherKind != ItemKind::Trace) return true;
            return MergeDroppedNode(moved, other, split, &ask) != 0;  // 0: the user said No
        });
        if (!goOn) return;
    }
}

void MergeSelectedPadsAndCorners() {
    for (int32_t slot = 1; slot < Selection().NextSlot; ++slot) {
        const int32_t moved = LiveEntryInSlot(slot);
        if (moved == 0 || !IsNodeKind(LayoutEntryAt(moved).Kind)) continue;
        WalkUnselectedRowsMeeting(moved, [&](int32_t other) {
            if (IsNodeKind(LayoutEntryAt(other).Kind)) MergeCoincidentNodes(moved, other);
            return true;
        });
    }
}
