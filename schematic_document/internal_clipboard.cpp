/*
 * Copying fills clipboard rows that each hold a source slot, a pasted slot (0 until a paste), the
 * kind, a detached record copy and the source's parent and next-member links. A copy runs two
 * passes over the selection, nodes first and then everything else, and gives each unselected wire
 * end a made-up corner row with a negative source number. A paste clears the selection, computes a
 * snapped offset and adds every non-wire row. It then adds the wires with their ends mapped to the
 * new slots, relinks group chains and selects the results. That order is required: a wire end or a
 * group link can be mapped only once the row it names has its pasted slot.
 */
#include "schematic_document/internal_clipboard.h"

#include <algorithm>
#include <unordered_map>

#include "layout_document/internal_clipboard.h"
#include "layout_document/units.h"
#include "platform/message_box.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"

namespace wiremill {

namespace {

// Made-up corners count down from here; slots are never negative.
constexpr int32_t kFirstMadeUpCorner = -1;
// The bounds start inverted so that the first row's rectangle replaces them; with no row counted,
// the midpoint is 0 and the paste offset becomes (x, y) itself.
constexpr int32_t kEmptyLow = 100000000;
constexpr int32_t kEmptyHigh = -100000000;

// Wire ends that are not selected entries get a made-up corner in the copy.
bool IsSelectedEntry(int32_t slot) {
    return IsEntryInUse(slot) && EntryAt(slot).Selected != 0;
}

// Each unselected end gets its own corner, even when two copied wires share that node, so the
// pasted wires do not meet there. The first such wire takes -1 and -2, and the next made-up number
// is -3.
void CopyWireToClipboard(int32_t slot, int32_t* madeUp) {
    WireRecord copy = TraceRecordAt(EntryAt(slot).RecordIndex);
    for (int32_t* end : {&copy.EndA, &copy.EndB}) {
        if (IsSelectedEntry(*end)) continue;
        WireCornerRecord corner;
        const gdi::Point at = GetItemAPos(*end);
        corner.X = at.x;
        corner.Y = at.y;
        // A made-up corner has no parent and no next member, so it pastes as a top-level item.
        AppendClipboardRecord({*madeUp, 0, SchematicItemKind::WireCorner, AddCorner(corner), 0, 0});
        *end = *madeUp;
        *madeUp -= 1;
    }
    const SchematicEntry& row = EntryAt(slot);
    AppendClipboardRecord({slot, 0, SchematicItemKind::Wire, AddTrace(copy), row.Parent, row.NextMember});
}

int32_t RowCount() {
    // Rows start at 1 and NextSlot is one past the last row in use.
    return TheInternalClipboard().NextSlot - 1;
}

const ClipboardRecord& RowAt(int32_t row) {
    return TheInternalClipboard().Rows[static_cast<size_t>(row)];
}

gdi::Rect ClipboardBounds() {
    gdi::Rect total{kEmptyLow, kEmptyLow, kEmptyHigh, kEmptyHigh};
    for (int32_t i = 1; i <= RowCount(); ++i) {
        const ClipboardRecord& row = RowAt(i);
        // Group and wire rows add no extent of their own; a wire's extent is already covered by
        // the rows of its end nodes.
        if (row.Kind == SchematicItemKind::Group || row.Kind == SchematicItemKind::Wire) continue;
        gdi::Rect r;
        GetItemAbsRect(row.Kind, row.RecordCopy, &r);
        total.left = std::min(total.left, r.left);
        total.top = std::min(total.top, r.top);
        total.right = std::max(total.right, r.right);
        total.bottom = std::max(total.bottom, r.bottom);
    }
    return total;
}

void Shift(int32_t* x, int32_t* y, int32_t dx, int32_t dy) {
    *x += dx;
    *y += dy;
}

// Adds a moved copy of a row's detached record to the live sheet; 0 for a kind a copy never holds.
int32_t PasteRow(const ClipboardRecord& row, int32_t dx, int32_t dy) {
    const int32_t index = row.RecordCopy;
    switch (row.Kind) {
        case SchematicItemKind::Group: {
            // The group's FirstMember still names a source slot at this point; the third pass of
            // the paste re-points it.
            SchematicGroupRecord g = GroupRecordAt(index);
            Shift(&g.Label1.X, &g.Label1.Y, dx, dy);
            Shift(&g.Label2.X, &g.Label2.Y, dx, dy);
            return AddGroupToLayout(g, kFalse);
        }
        case SchematicItemKind::Pin: {
            PinRecord p = PadRecordAt(index);
            Shift(&p.X, &p.Y, dx, dy);
            return AddPadToLayout(p);
        }
        case SchematicItemKind::WireCorner: {
            WireCornerRecord c = CornerRecordAt(index);
            Shift(&c.X, &c.Y, dx, dy);
            return AddCornerToLayout(c);
        }
        case SchematicItemKind::Text: {
            SchematicTextRecord t = TextRecordAt(index);
            Shift(&t.X, &t.Y, dx, dy);
            return AddTextToLayout(t);
        }
        case SchematicItemKind::Rectangle: {
            SchematicRectRecord r = RectRecordAt(index);
            Shift(&r.Left, &r.Top, dx, dy);
            Shift(&r.Right, &r.Bottom, dx, dy);
            return AddRectToLayout(r);
        }
        case SchematicItemKind::Line: {
            SchematicLineRecord l = LineRecordAt(index);
            Shift(&l.X1, &l.Y1, dx, dy);
            Shift(&l.X2, &l.Y2, dx, dy);
            return AddLineToLayout(l);
        }
        case SchematicItemKind::Arc: {
            SchematicArcRecord a = ArcRecordAt(index);
            Shift(&a.CenterX, &a.CenterY, dx, dy);
            return AddArcToLayout(a);
        }
        default:
            return 0;
    }
}

}  // namespace

void CopyItemToClipboard(int32_t slot) {
    // The row keeps the source's parent and next member so that a paste can map them to the new
    // slots.
    const SchematicEntry row = EntryAt(slot);
    AppendClipboardRecord({slot, 0, row.Kind, CopyItem(row.Kind, row.RecordIndex), row.Parent, row.NextMember});
}

void CopySelectionToClipboard() {
    ClearClipboard();
    const int32_t rows = Selection().NextSlot;
    for (int32_t i = 1; i < rows; ++i) {
        const int32_t slot = Selection().Slots[i];
        if (slot == kRemovedSelectionSlot || !IsEntryInUse(slot)) continue;
        const int16_t kind = EntryAt(slot).Kind;
        // Nodes go in first, so every wire row comes after the rows of its selected end nodes.
        if (kind == SchematicItemKind::Pin || kind == SchematicItemKind::WireCorner) CopyItemToClipboard(slot);
    }
    // One counter serves every wire of the copy, so no two made-up corners share a number.
    int32_t madeUp = kFirstMadeUpCorner;
    for (int32_t i = 1; i < rows; ++i) {
        const int32_t slot = Selection().Slots[i];
        if (slot == kRemovedSelectionSlot || !IsEntryInUse(slot)) continue;
        switch (EntryAt(slot).Kind) {
            case SchematicItemKind::Group:
            case SchematicItemKind::Text:
            case SchematicItemKind::Rectangle:
            case SchematicItemKind::Line:
            case SchematicItemKind::Arc:
                CopyItemToClipboard(slot);
                break;
            case SchematicItemKind::Wire:
                CopyWireToClipboard(slot, &madeUp);
                break;
            default:
                break;  // nodes went in the first pass; page-border vertices are never copied
        }
    }
}

namespace {

// The entry the paste made for a copied item, found through the first clipboard row of that source
// (as GetPastedEntryIndex finds it) without a walk of the rows per link.
class PastedEntries {
   public:
    PastedEntries() {
        // Walking from the last row to the first lets an earlier row overwrite a later one, so the
        // map keeps the first row for each source even when the selection listed an entry twice.
        for (int32_t i = RowCount(); i >= 1; --i) firstRow_[RowAt(i).SourceEntry] = i;
    }
    int32_t operator()(int32_t source) const {
        const auto at = firstRow_.find(source);
        // Only the row number is stored and PastedEntry is read at lookup time, so the map, built
        // before the paste begins, still sees the slots filled in later. A source that was never
        // copied maps to 0.
        return at == firstRow_.end() ? 0 : RowAt(at->second).PastedEntry;
    }

   private:
    std::unordered_map<int32_t, int32_t> firstRow_;
};

}  // namespace

void PasteClipboardIntoLayout(int32_t x, int32_t y) {
    ClearSelection();
    const PastedEntries pastedEntry;
    const gdi::Rect bounds = ClipboardBounds();
    // The sum is taken in double, which avoids int overflow and lets halves round to even: bounds
    // 100..301 with x = 500 give 299.5, hence 300, before snapping.
    int32_t dx = NearestWhole(x - (static_cast<double>(bounds.left) + bounds.right) / 2.0);
    int32_t dy = NearestWhole(y - (static_cast<double>(bounds.top) + bounds.bottom) / 2.0);
    SnapPointToGrid(&dx, &dy);

    const int32_t rows = RowCount();
    for (int32_t i = 1; i <= rows; ++i) {
        if (RowAt(i).Kind == SchematicItemKind::Wire) continue;
        const int32_t pasted = PasteRow(RowAt(i), dx, dy);
        if (pasted == 0) {
            platform::ShowInternalError("Invalid case in PasteClipboardIntoLayout()");
            // Rows added so far stay on the sheet, and no wire gets added.
            return;
        }
        SetPastedEntryIndex(i, pasted);
    }
    for (int32_t i = 1; i <= rows; ++i) {
        if (RowAt(i).Kind != SchematicItemKind::Wire) continue;
        WireRecord wire = TraceRecordAt(RowAt(i).RecordCopy);
        // An end holds either a copied node's source slot or a made-up number, and both are mapped
        // by the same lookup.
        wire.EndA = pastedEntry(wire.EndA);
        wire.EndB = pastedEntry(wire.EndB);
        SetPastedEntryIndex(i, AddTraceToLayout(wire));
    }
    for (int32_t i = 1; i <= rows; ++i) {
        const ClipboardRecord row = RowAt(i);
        if (row.Kind == SchematicItemKind::Group) {
            // Removed as a whole by the undo of its addition: no step of its own.
            GroupRecordAt(EntryAt(row.PastedEntry).RecordIndex).FirstMember =
                pastedEntry(GroupRecordAt(row.RecordCopy).FirstMember);
        }
        // A next member that was not copied maps to 0, which ends the pasted chain at that row.
        if (row.Parent != 0) {
            SetItemGroupLinks(row.PastedEntry, pastedEntry(row.Parent), pastedEntry(row.NextMember));
        }
    }
    for (int32_t i = 1; i <= rows; ++i) {
        if (RowAt(i).PastedEntry != 0) AddEntryToSelection(RowAt(i).PastedEntry);
    }
}

}  // namespace wiremill
