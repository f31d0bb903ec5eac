/*
 * Moves, turns, measures, draws and copies the component held in the temp list, working on the
 * record that each row's kind and record index name. Rows are numbered 1 to TempComponentCount().
 * The reference point is the first pad with pin 1, else the last pad, else the last other anchor.
 * A move or a turn computes it once, before its loop, and uses it as the fixed point for every
 * row. Moving and turning change only the records and report the union of the refreshed screen
 * rectangles. CopyComponentListToLayout adds entries to the layout, stores each row's NewEntry and
 * then maps the old group links through those new entries.
 */
#include "components/temp_component.h"

#include <algorithm>

#include "components/component_files.h"
#include "layout_document/edit_operations.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "platform/message_box.h"

namespace {

// A rectangle with left >= right or top >= bottom counts as empty, and the other one is returned.
// A loop can therefore start from an empty rectangle and grow it; when both inputs are empty, b is
// returned.
Rect Union(const Rect& a, const Rect& b) {
    if (a.left >= a.right || a.top >= a.bottom) return b;
    if (b.left >= b.right || b.top >= b.bottom) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Refreshes the cached screen position of a row's record and returns its repaint rectangle.
Rect RefreshScreenRect(const TempComponentEntry& row) {
    // Only the repaint rectangle is returned; the item rectangle filled beside it is not used. The
    // call must follow any change to the record, so that the cached position it refreshes is the
    // new one.
    Rect item, repaint;
    switch (row.Kind) {
        case ItemKind::Group:
            GetGroupLabelScreenRect(row.RecordIndex, &item, &repaint);
            break;
        case ItemKind::Pad:
            GetPadScreenRect(row.RecordIndex, &item, &repaint);
            break;
        case ItemKind::Text:
            GetTextScreenRect(row.RecordIndex, &item, &repaint);
            break;
        case ItemKind::Rectangle:
            GetRectScreenRect(row.RecordIndex, &item, &repaint);
            break;
        case ItemKind::Line:
            GetLineScreenRect(row.RecordIndex, &item, &repaint);
            break;
        case ItemKind::Arc:
            GetArcScreenRect(row.RecordIndex, &item, &repaint);
            break;
        default:
            break;
    }
    return repaint;
}

// Steps an orientation through 1, 2, 3, 4 and back: 2 gives 3, 4 gives 1, and so does any value
// above 4.
int16_t NextOrientation(int16_t orientation) {
    return orientation >= 4 ? 1 : static_cast<int16_t>(orientation + 1);
}

}  // namespace

// Scans in order and returns at once on a pad with Pin 1. Otherwise lastPad and lastOther are
// overwritten as it goes, so the last of each wins, and any pad beats every other kind. Groups
// fall to default and are ignored.
Point GetItemsRefPoint(const std::vector<ItemRef>& items) {
    bool anyPad = false;
    Point lastPad, lastOther;
    for (const ItemRef& item : items) {
        switch (item.Kind) {
            case ItemKind::Pad: {
                const PadRecord& p = PadRecordAt(item.RecordIndex);
                if (p.Pin == 1) return {p.X, p.Y};
                lastPad = {p.X, p.Y};
                anyPad = true;
                break;
            }
            case ItemKind::Text:
                lastOther = {TextRecordAt(item.RecordIndex).X, TextRecordAt(item.RecordIndex).Y};
                break;
            case ItemKind::Rectangle:
                lastOther = {RectRecordAt(item.RecordIndex).X1, RectRecordAt(item.RecordIndex).Y1};
                break;
            case ItemKind::Line:
                lastOther = {LineRecordAt(item.RecordIndex).X1, LineRecordAt(item.RecordIndex).Y1};
                break;
            case ItemKind::Arc:
                lastOther = {ArcRecordAt(item.RecordIndex).X, ArcRecordAt(item.RecordIndex).Y};
                break;
            default:
                break;
        }
    }
    // Example: pads numbered 3 then 2, followed by a text, give the pin-2 pad's point; with no pad
    // the text's anchor is used; with neither, lastOther keeps its default value.
    return anyPad ? lastPad : lastOther;
}

Point GetTempComponentRefPoint() {
    // Group rows are passed as well; GetItemsRefPoint skips them.
    std::vector<ItemRef> items;
    for (int32_t r = 1; r <= TempComponentCount(); ++r)
        items.push_back({TempComponentRow(r).Kind, TempComponentRow(r).RecordIndex});
    return GetItemsRefPoint(items);
}

void MoveTempComponentTo(Point point, Rect* rect) {
    // Taken once, before any record moves; otherwise moving the pin-1 pad would shift the point
    // later rows are measured from. Example: reference (100, 200) and target (150, 180) give dx 50
    // and dy -20 for every row.
    const Point r = GetTempComponentRefPoint();
    const int32_t dx = point.x - r.x;
    const int32_t dy = point.y - r.y;
    *rect = Rect{};
    // The screen rectangle is refreshed after each record changes, so rect covers the new
    // positions and not the old ones.
    for (int32_t i = 1; i <= TempComponentCount(); ++i) {
        const TempComponentEntry& row = TempComponentRow(i);
        switch (row.Kind) {
            // Only the group's label position changes here.
            case ItemKind::Group: {
                GroupRecord& g = GroupRecordAt(row.RecordIndex);
                g.LabelX += dx;
                g.LabelY += dy;
                break;
            }
            case ItemKind::Pad: {
                PadRecord& p = PadRecordAt(row.RecordIndex);
                p.X += dx;
                p.Y += dy;
                break;
            }
            case ItemKind::Text: {
                TextRecord& t = TextRecordAt(row.RecordIndex);
                t.X += dx;
                t.Y += dy;
                break;
            }
            // Both corners move by the same delta, so the size is kept.
            case ItemKind::Rectangle: {
                RectRecord& q = RectRecordAt(row.RecordIndex);
                q.X1 += dx;
                q.Y1 += dy;
                q.X2 += dx;
                q.Y2 += dy;
                break;
            }
            case ItemKind::Line: {
                LineRecord& l = LineRecordAt(row.RecordIndex);
                l.X1 += dx;
                l.Y1 += dy;
                l.X2 += dx;
                l.Y2 += dy;
                break;
            }
            case ItemKind::Arc: {
                ArcRecord& a = ArcRecordAt(row.RecordIndex);
                a.X += dx;
                a.Y += dy;
                break;
            }
            default:
                break;
        }
        *rect = Union(*rect, RefreshScreenRect(row));
    }
}

void RotateTempComponent(int16_t orientation) {
    Rect ignored;
    // Performs orientation - 1 quarter turns, so 3 gives two. The repaint rectangles are
    // discarded, so the caller must repaint.
    for (int16_t k = 1; k < orientation; ++k) RotateTempComponent90(&ignored);
}

void RotateTempComponent90(Rect* rect) {
    // The reference point maps onto itself under turn. A pin-1 pad there stays put, and repeated
    // turns keep the same centre.
    const Point r = GetTempComponentRefPoint();
    const auto turn = [&](int32_t* x, int32_t* y) {
        // Example with r = (100, 100): (110, 100) goes to (100, 90), and (100, 110) goes to (110,
        // 100).
        const int32_t nx = r.x + (*y - r.y);
        const int32_t ny = r.y - (*x - r.x);
        *x = nx;
        *y = ny;
    };
    *rect = Rect{};
    for (int32_t i = 1; i <= TempComponentCount(); ++i) {
        const TempComponentEntry& row = TempComponentRow(i);
        switch (row.Kind) {
            case ItemKind::Group: {
                GroupRecord& g = GroupRecordAt(row.RecordIndex);
                turn(&g.LabelX, &g.LabelY);
                g.LabelOrientation = NextOrientation(g.LabelOrientation);
                break;
            }
            case ItemKind::Pad: {
                PadRecord& p = PadRecordAt(row.RecordIndex);
                turn(&p.X, &p.Y);
                p.Orientation = NextOrientation(p.Orientation);
                break;
            }
            case ItemKind::Text: {
                TextRecord& t = TextRecordAt(row.RecordIndex);
                turn(&t.X, &t.Y);
                t.Orientation = NextOrientation(t.Orientation);
                break;
            }
            case ItemKind::Rectangle: {
                RectRecord& q = RectRecordAt(row.RecordIndex);
                // The copy is needed because the later lines read old values of fields already
                // overwritten. Each new corner is built from old coordinates so that an ordered
                // rectangle stays ordered: with r = (0, 0), (0, 0)-(10, 20) becomes (0, -10)-(20,
                // 0).
                const RectRecord o = q;
                q.X1 = r.x + o.Y1 - r.y;
                q.Y1 = r.x + r.y - o.X2;
                q.X2 = r.x + o.Y2 - r.y;
                q.Y2 = r.x + r.y - o.X1;
                break;
            }
            case ItemKind::Line: {
                // Only the two ends are turned; no orientation is stepped for a line.
                LineRecord& l = LineRecordAt(row.RecordIndex);
                turn(&l.X1, &l.Y1);
                turn(&l.X2, &l.Y2);
                break;
            }
            case ItemKind::Arc: {
                ArcRecord& a = ArcRecordAt(row.RecordIndex);
                turn(&a.X, &a.Y);
                a.Orientation = NextOrientation(a.Orientation);
                break;
            }
            default:
                break;
        }
        *rect = Union(*rect, RefreshScreenRect(row));
    }
}

Rect GetTempComponentRect() {
    // The sentinels make the first box replace the start values. With no contributing row the box
    // stays inverted. Unlike Union, unite has no empty test.
    Rect box{100000000, 100000000, -100000000, -100000000};
    const auto unite = [&](const Rect& b) {
        box = {std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
               std::max(box.bottom, b.bottom)};
    };
    for (int32_t i = 1; i <= TempComponentCount(); ++i) {
        const TempComponentEntry& row = TempComponentRow(i);
        if (row.Kind != ItemKind::Group) {
            Rect b;
            GetItemAbsRect(row.Kind, row.RecordIndex, &b);
            unite(b);
            continue;
        }
        const GroupRecord& g = GroupRecordAt(row.RecordIndex);
        // A group contributes only the label of a Component group that is shown and not empty;
        // other groups add nothing.
        if (g.Kind == GroupKind::Component && !g.Label.empty() && g.LabelShown != kFalse) {
            Rect b;
            // The label is measured as silkscreen text at its stored position, height and
            // orientation.
            GetTextRect(g.Label, {g.LabelX, g.LabelY}, g.LabelHeight, 1, g.LabelOrientation, Layer::Silkscreen,
                        kFalse, &b);
            unite(b);
        }
    }
    return box;
}

void DrawItemsInTempComponentList(gdi::HDC dc, int16_t drawLabels) {
    for (int32_t i = 1; i <= TempComponentCount(); ++i) {
        const TempComponentEntry& row = TempComponentRow(i);
        switch (row.Kind) {
            case ItemKind::Group:
                if (drawLabels != kFalse) DrawGroupLabel(dc, row.RecordIndex, kFalse);
                break;
            case ItemKind::Pad:
                // The DC is prepared before each pad, and the hole is drawn after the pad so that
                // it is painted over it.
                PrepareDCForPads(dc);
                DrawPad(dc, row.RecordIndex, kFalse, kFalse);
                DrawPadHole(dc, row.RecordIndex);
                break;
            case ItemKind::Text:
                DrawTextItem(dc, row.RecordIndex, kFalse, kFalse);
                break;
            case ItemKind::Rectangle:
                DrawRect(dc, row.RecordIndex, kFalse, kFalse, 0);
                break;
            case ItemKind::Line:
                DrawLineItem(dc, row.RecordIndex, kFalse);
                break;
            case ItemKind::Arc:
                DrawArcItem(dc, row.RecordIndex, kFalse, kFalse);
                break;
            default:
                // An unknown kind ends the drawing, so later rows are not drawn.
                platform::ShowInternalError("Invalid case in DrawItemsInTempComponentList()");
                return;
        }
    }
}

void CopyComponentListToLayout() {
    // The three passes must run in this order. Every row gets its new entry before any link is
    // mapped, since a group's first member or a next member may be a later row. Selection comes
    // last.
    const int32_t n = TempComponentCount();
    for (int32_t i = 1; i <= n; ++i) {
        TempComponentEntry& row = TempComponentRow(i);
        switch (row.Kind) {
            case ItemKind::Group:
                row.NewEntry = AddGroupToLayout(GroupRecordAt(row.RecordIndex), kFalse);
                break;
            case ItemKind::Pad:
                row.NewEntry = AddPadToLayout(PadRecordAt(row.RecordIndex));
                break;
            case ItemKind::Text:
                row.NewEntry = AddTextToLayout(TextRecordAt(row.RecordIndex));
                break;
            case ItemKind::Rectangle:
                row.NewEntry = AddRectToLayout(RectRecordAt(row.RecordIndex));
                break;
            case ItemKind::Line:
                row.NewEntry = AddLineToLayout(LineRecordAt(row.RecordIndex));
                break;
            case ItemKind::Arc:
                row.NewEntry = AddArcToLayout(ArcRecordAt(row.RecordIndex));
                break;
            default:
                // Stops at the first unknown kind, before any link is mapped or anything is
                // selected.
                platform::ShowInternalError("Invalid case in CopyComponentListToLayout()");
                return;
        }
    }
    for (int32_t i = 1; i <= n; ++i) {
        const TempComponentEntry& row = TempComponentRow(i);
        if (row.Kind == ItemKind::Group) {
            // The copied group's record still holds the old entry number of the temp first member;
            // it is replaced by that member's new entry.
            const int32_t record = LayoutEntryAt(row.NewEntry).RecordIndex;
            GroupRecordAt(record).FirstMember = LookupNewIDOfTempItem(GroupRecordAt(row.RecordIndex).FirstMember);
        }
        // Rows with no old parent keep the links the add gave them. A next member of 0 maps to 0.
        if (row.OldParent != 0)
            SetItemGroupLinks(row.NewEntry, LookupNewIDOfTempItem(row.OldParent),
                              LookupNewIDOfTempItem(row.OldNextMember));
    }
    for (int32_t i = 1; i <= n; ++i) AddEntryToSelection(TempComponentRow(i).NewEntry);
}

int32_t LookupNewIDOfTempItem(int32_t oldEntry) {
    // Linear search; the first row with a matching OldEntry wins.
    if (oldEntry == 0) return 0;
    for (int32_t i = 1; i <= TempComponentCount(); ++i)
        if (TempComponentRow(i).OldEntry == oldEntry) return TempComponentRow(i).NewEntry;
    return 0;
}
