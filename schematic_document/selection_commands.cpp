/*
 * Commands that work on the current selection: deleting it in two passes, counting and testing
 * what is selected, measuring its screen and absolute bounds, and selecting up to two items and
 * zooming to them. The queries all walk the selection through ForEachSelectedEntry. The delete
 * walks the selection list's slots directly, and each row it deletes is dropped from the list so
 * that the second pass does not see it again.
 */
#include "schematic_document/selection_commands.h"

#include <algorithm>

#include "layout_document/dirty_rect.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_wire.h"

namespace wiremill {

namespace {

// Groups, page edges, wires and drawn shapes go in the first pass. Pins and wire corners wait for
// the second pass, after the selected wires are gone. A page edge counts as deleted only when
// RemoveBoardEdgeFromRing returns nonzero; otherwise its row stays in the selection.
bool DeleteInFirstPass(int32_t slot, const SchematicEntry& row) {
    switch (row.Kind) {
        case SchematicItemKind::Group:
            DeleteGroup(slot);
            return true;
        case SchematicItemKind::PageEdge:
            return RemoveBoardEdgeFromRing(slot) != 0;
        case SchematicItemKind::Wire:
            DeleteTraceAndLooseCorners(slot);
            return true;
        case SchematicItemKind::Text:
            DeleteText(slot);
            return true;
        case SchematicItemKind::Rectangle:
            DeleteRect(slot);
            return true;
        case SchematicItemKind::Line:
            DeleteLine(slot);
            return true;
        case SchematicItemKind::Arc:
            DeleteArc(slot);
            return true;
        default:
            return false;
    }
}

bool DeleteInSecondPass(int32_t slot, const SchematicEntry& row) {
    switch (row.Kind) {
        case SchematicItemKind::Group:
            DeleteGroup(slot);
            return true;
        case SchematicItemKind::Pin:
            DeletePadKeepingTraces(slot);
            return true;
        case SchematicItemKind::WireCorner:
            return DeleteCornerJoiningTraces(slot) != 0;
        default:
            return false;
    }
}

}  // namespace

void DeleteSelectedItems() {
    for (int pass = 0; pass < 2; ++pass) {
        // The row count is read again at the start of each pass.
        const int32_t rows = Selection().NextSlot;
        for (int32_t i = 1; i < rows; ++i) {
            const int32_t slot = Selection().Slots[i];
            if (slot == kRemovedSelectionSlot) continue;
            // The row is copied because the delete procedures free or rewrite table rows while the
            // loop goes on.
            const SchematicEntry row = EntryAt(slot);
            // A slot already freed by an earlier deletion in the loop, such as a member deleted
            // with its group, is skipped.
            if (row.Kind == SchematicItemKind::Free) continue;
            const bool deleted = pass == 0 ? DeleteInFirstPass(slot, row) : DeleteInSecondPass(slot, row);
            if (deleted) DropSelectionRow(i);
        }
    }
    // The live count is set to zero after both passes, even when a page edge the ring refused is
    // still listed.
    ZeroSelectionLiveCount();
}

int32_t CountSelectedEntries() {
    int32_t count = 0;
    ForEachSelectedEntry([&](int32_t, const SchematicEntry&) { ++count; });
    return count;
}

// Groups and wires are not counted, so a wire together with one pin still counts as a single item.
int16_t IsSingleItemSelected() {
    int32_t count = 0;
    ForEachSelectedEntry([&](int32_t, const SchematicEntry& row) {
        if (row.Kind != SchematicItemKind::Group && row.Kind != SchematicItemKind::Wire) ++count;
    });
    return count == 1 ? kTrue : kFalse;
}

// Any selected group, page edge, pin, wire corner or wire makes the answer 0. The answer is -1
// only for exactly one text, rectangle, line or arc.
int16_t IsSingleEditableItemSelected() {
    int32_t count = 0;
    bool excluded = false;
    ForEachSelectedEntry([&](int32_t, const SchematicEntry& row) {
        if (row.Kind >= SchematicItemKind::Text) {
            ++count;
        } else {
            excluded = true;
        }
    });
    return !excluded && count == 1 ? kTrue : kFalse;
}

// Counts entries with no parent, leaving out page edges and wire corners; a pin is counted in both
// outputs.
void CountSelectedTopLevelItems(int32_t* count, int32_t* pins) {
    *count = 0;
    *pins = 0;
    ForEachSelectedEntry([&](int32_t, const SchematicEntry& row) {
        if (row.Parent != 0 || row.Kind == SchematicItemKind::PageEdge || row.Kind == SchematicItemKind::WireCorner) {
            return;
        }
        ++*count;
        if (row.Kind == SchematicItemKind::Pin) ++*pins;
    });
}

// True only for exactly one top-level entry plus at least one member entry. For example, a group
// with its three members selected gives topLevel 1 and members 3. Kind and slot are filled in only
// when that top-level entry is a group, and once a second top-level entry is seen the rest are
// ignored.
int16_t IsSingleGroupSelected(int16_t* groupKind, int32_t* groupSlot) {
    *groupKind = 0;
    *groupSlot = 0;
    int32_t topLevel = 0;
    int32_t members = 0;
    bool several = false;
    ForEachSelectedEntry([&](int32_t slot, const SchematicEntry& row) {
        if (several) return;
        if (row.Parent != 0) {
            ++members;
            return;
        }
        if (++topLevel > 1) {
            several = true;
            return;
        }
        if (row.Kind == SchematicItemKind::Group) {
            *groupKind = GroupRecordAt(row.RecordIndex).Kind;
            *groupSlot = slot;
        }
    });
    return !several && topLevel == 1 && members > 0 ? kTrue : kFalse;
}

// True when any group is selected; the kind given back is the last nonzero group kind seen.
int16_t GetSelectedGroupKind(int16_t* groupKind) {
    *groupKind = 0;
    bool seen = false;
    ForEachSelectedEntry([&](int32_t, const SchematicEntry& row) {
        if (row.Kind != SchematicItemKind::Group) return;
        seen = true;
        const int16_t kind = GroupRecordAt(row.RecordIndex).Kind;
        if (kind != 0) *groupKind = kind;
    });
    return seen ? kTrue : kFalse;
}

int32_t CountSelectedItemsOfKind(int16_t kind) {
    int32_t count = 0;
    ForEachSelectedEntry([&](int32_t, const SchematicEntry& row) {
        if (row.Kind == kind) ++count;
    });
    return count;
}

// A page edge adds its handle's screen rectangle. Groups and wires add nothing, and every other
// kind adds its stored Bounds.
void GetSelectionScreenRect(gdi::Rect* rect) {
    *rect = gdi::Rect{};
    ForEachSelectedEntry([&](int32_t, const SchematicEntry& row) {
        if (row.Kind == SchematicItemKind::PageEdge) {
            gdi::Rect handle;
            GetEdgeHandleScreenRect(row.RecordIndex, &handle);
            *rect = UnionRects(*rect, handle);
        } else if (row.Kind != SchematicItemKind::Group && row.Kind != SchematicItemKind::Wire) {
            *rect = UnionRects(*rect, row.Bounds);
        }
    });
}

gdi::Point GetSelectionCenter(gdi::Rect* bounds) {
    *bounds = {100000000, 100000000, -100000000, -100000000};
    ForEachSelectedEntry([&](int32_t, const SchematicEntry& row) {
        if (row.Kind < SchematicItemKind::Pin || row.Kind == SchematicItemKind::Wire) return;
        gdi::Rect r;
        GetItemAbsRect(row.Kind, row.RecordIndex, &r);
        bounds->left = std::min(bounds->left, r.left);
        bounds->top = std::min(bounds->top, r.top);
        bounds->right = std::max(bounds->right, r.right);
        bounds->bottom = std::max(bounds->bottom, r.bottom);
    });
    if (bounds->left > bounds->right) return {0, 0};
    return {NearestWhole((bounds->left + static_cast<double>(bounds->right)) / 2),
            NearestWhole((bounds->top + static_cast<double>(bounds->bottom)) / 2)};
}

// Clears the undo list and the selection, then selects each nonzero in-use slot with its group. A
// wire also selects its in-use end slots. The view then zooms to fit the selection.
void SelectAndShowItems(int32_t slotA, int32_t slotB) {
    constexpr double kSmallestSide = 100;  // mils
    constexpr double kRoom = 1.15;
    constexpr double kHighestZoom = 0.5;
    ClearUndoList();
    ClearSelection();
    for (int32_t slot : {slotA, slotB}) {
        if (slot == 0 || !IsEntryInUse(slot)) continue;
        SelectEntryWithGroup(slot);
        if (EntryAt(slot).Kind == SchematicItemKind::Wire) {
            const WireRecord& w = TraceRecordAt(EntryAt(slot).RecordIndex);
            for (int32_t end : {w.EndA, w.EndB}) {
                if (IsEntryInUse(end)) SelectEntryWithGroup(end);
            }
        }
    }
    gdi::Rect bounds;
    const gdi::Point centre = GetSelectionCenter(&bounds);
    // Each side is at least 100 mils. An empty selection's sentinel bounds give a negative width,
    // so it also becomes 100.
    const double width = std::max(kSmallestSide, static_cast<double>(bounds.right) - bounds.left);
    const double height = std::max(kSmallestSide, static_cast<double>(bounds.bottom) - bounds.top);
    const ViewTransform& v = View();
    // The zoom is the smaller of the fit on each axis with 15% room, capped at 0.5. For example, a
    // width of 2000 mils in an 800-pixel view gives 800 / 2300, about 0.35. A 40-mil selection
    // gives 800 / 115, about 7, which is capped to 0.5.
    const double zoom = std::min({v.ViewWidth / (width * kRoom), v.ViewHeight / (height * kRoom), kHighestZoom});
    CallZoomToPoint(static_cast<float>(zoom), centre, kTrue);
}

}  // namespace wiremill
