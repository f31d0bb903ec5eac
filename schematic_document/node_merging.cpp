/*
 * Joins schematic pins, wire corners and wires that lie on top of one another. ConnectTwoItems
 * decides what each pair becomes: overlaid free nodes are merged by MergeItems, which moves one
 * node's wire ends onto the other and deletes it; two pins with parents are joined by a new wire;
 * a node inside a wire's span splits that wire there. The callers find the pairs by overlapping
 * bounds: one node against what lies under it, every row of the sheet, or the selection against
 * unselected items. A flag passed down the calls lets Confirm ask the user at most once, and its
 * result 0 (a No) stops the selection run.
 */
#include "schematic_document/node_merging.h"

#include <cmath>
#include <string>
#include <vector>

#include "layout_document/dirty_rect.h"
#include "layout_document/geometry.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/link_lookup.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/sheet_index.h"

namespace wiremill {

namespace {

bool IsNode(int16_t kind) {
    return kind == SchematicItemKind::Pin || kind == SchematicItemKind::WireCorner;
}

bool IsNodeOrWire(int16_t kind) {
    return IsNode(kind) || kind == SchematicItemKind::Wire;
}

gdi::Rect Grown(const gdi::Rect& r, int32_t by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

bool Meet(const gdi::Rect& a, const gdi::Rect& b) {
    return !IsRectEmpty(IntersectRects(a, b));
}

// Asks the merge question once per operation; false when the user answered No.
bool Confirm(int16_t* ask, const std::string& caption, const std::string& body) {
    // A zero flag means no question is asked and the merge goes ahead. After a Yes the flag is set
    // to kFalse, so later pairs are not asked again; a No leaves the flag as it was.
    if (*ask == 0) return true;
    const std::string text = caption + "\n\n" + body;
    if (platform::MessageBox(text, platform::ProgramName(), platform::Buttons::YesNo, platform::Icon::Question) !=
        platform::Answer::Yes) {
        return false;
    }
    *ask = kFalse;
    return true;
}

// The margin by which a node's bounds are grown (positive) or shrunk (negative) to find what lies
// under it, chosen from its smaller side d. For example, d = 30 gives -10, so a 30-pixel square is
// searched only over its central 10 pixels.
int32_t SearchGrowth(int32_t d) {
    if (d <= 3) return 2;
    if (d <= 5) return 0;
    if (d <= 8) return -1;
    if (d <= 13) return -2;
    return -(d / 3);
}

// Calls connect(j) for the rows j up to `last` (but i) that pass wanted(row) and whose bounds meet
// those of row i grown by two pixels, in slot order as a walk of the table would, while row i is a
// node or a wire and connect returns true. Connecting may change the sheet: the rows still to come
// are then asked for again.
template <class Wanted, class Connect>
void ForEachTouchingRow(int32_t i, int32_t last, Wanted wanted, Connect connect) {
    std::vector<int32_t> slots;
    int32_t after = 0;
    for (bool again = true; again;) {
        again = false;
        // Row i is read again on each pass and after each connect, because connecting may have
        // merged it away or changed its kind.
        if (!IsNodeOrWire(EntryAt(i).Kind)) return;
        FindSheetEntriesMeetingRectBetween(Grown(EntryAt(i).Bounds, 2), after, last, &slots);
        const uint64_t asked = SheetChangeCount();
        for (const int32_t j : slots) {
            if (j == i) continue;
            const SchematicEntry& a = EntryAt(i);
            if (!IsNodeOrWire(a.Kind)) return;
            const SchematicEntry& b = EntryAt(j);
            if (!wanted(b) || !IsNodeOrWire(b.Kind) || !Meet(b.Bounds, Grown(a.Bounds, 2))) continue;
            if (!connect(j)) return;
            // Once the sheet has changed, the slot list may be stale, so the search is made again
            // with j as its lower bound.
            if (SheetChangeCount() != asked) {
                after = j;
                again = true;
                break;
            }
        }
    }
}

}  // namespace

void ConnectItemToItemUnderIt(int32_t slot) {
    const SchematicEntry& row = EntryAt(slot);
    if (!IsNode(row.Kind)) return;
    // d is the smaller side of the node's bounds, and it picks the search margin.
    const int32_t d = std::min(row.Bounds.right - row.Bounds.left, row.Bounds.bottom - row.Bounds.top);
    const gdi::Rect search = Grown(row.Bounds, SearchGrowth(d));
    const gdi::Point p = GetItemAPos(slot);
    int32_t best = 0;
    int32_t bestDistance = 100000;
    std::vector<int32_t> slots;
    FindSheetEntriesMeetingRect(search, &slots);
    for (const int32_t j : slots) {
        if (j == slot) continue;
        const SchematicEntry& other = EntryAt(j);
        if (!IsNodeOrWire(other.Kind) || !Meet(other.Bounds, search)) continue;
        // Nodes compete by distance from this item's A position. A wire is taken only while no
        // node has been found, and a node met later still replaces it, because bestDistance stays
        // at 100000.
        if (IsNode(other.Kind)) {
            const int32_t distance = RoundedDistance(GetItemAPos(j), p);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = j;
            }
        } else if (best == 0 && IsPointOnWireSpan(other.RecordIndex, p, -1) != 0) {
            best = j;
        }
    }
    if (best == 0) return;
    // kFalse is the value Confirm leaves after a Yes, so this connection never asks.
    int16_t ask = kFalse;
    ConnectTwoItems(slot, best, kTrue, &ask);
}

void MergeOverlaidItemsInLayout() {
    int16_t ask = kFalse;
    // The outer bound is fixed here, but each row's partners run up to the current highest row.
    // Wires added by splitting can therefore be partners, yet never row i. One ask flag serves
    // every pair.
    const int32_t highest = LayoutHighestUsed();
    for (int32_t i = 1; i <= highest; ++i) {
        ForEachTouchingRow(
            i, LayoutHighestUsed(), [](const SchematicEntry&) { return true; },
            [&](int32_t j) {
                ConnectTwoItems(i, j, kTrue, &ask);
                return true;
            });
    }
}

// Orders the pair so that x is a node (a corner taking x before a pin) and y is the other item.
// The result is 0 only when the user answered No, and -1 otherwise, whether or not anything was
// done.
int16_t ConnectTwoItems(int32_t a, int32_t b, int16_t wireSplitting, int16_t* ask) {
    const int16_t kindA = EntryAt(a).Kind;
    const int16_t kindB = EntryAt(b).Kind;
    int32_t x = 0;
    int32_t y = 0;
    if (kindA == SchematicItemKind::Pin) {
        x = kindB == SchematicItemKind::WireCorner ? b : a;
        y = kindB == SchematicItemKind::WireCorner ? a : b;
    } else if (kindA == SchematicItemKind::WireCorner) {
        x = a;
        y = b;
    } else if (kindA == SchematicItemKind::Wire) {
        x = b;
        y = a;
    } else {
        return -1;
    }
    const SchematicEntry& rx = EntryAt(x);
    const SchematicEntry& ry = EntryAt(y);
    // A corner lying near any node is merged into it: x, the corner, is removed and y is kept.
    if (rx.Kind == SchematicItemKind::WireCorner && IsNode(ry.Kind)) {
        if (ArePointsNear(GetItemAPos(x), GetItemAPos(y)) == 0) return -1;
        return MergeItems(x, y, ask);
    }
    if (rx.Kind == SchematicItemKind::Pin && ry.Kind == SchematicItemKind::Pin) {
        if (ArePointsNear(GetItemAPos(x), GetItemAPos(y)) == 0) return -1;
        // Two free pins merge and two parented pins are joined by a wire; a free pin over a
        // parented pin is left alone.
        if (rx.Parent == 0 && ry.Parent == 0) return MergeItems(x, y, ask);
        if (rx.Parent != 0 && ry.Parent != 0) return ConnectItemsByTrace(a, b, ask);
        return -1;
    }
    // A node within 40 of a wire's span, and not at either of its ends, splits the wire at that
    // node.
    if (IsNode(rx.Kind) && ry.Kind == SchematicItemKind::Wire && wireSplitting != 0) {
        const WireRecord& w = TraceRecordAt(ry.RecordIndex);
        if (w.EndA != x && w.EndB != x && IsPointInsideWireSpan(ry.RecordIndex, GetItemAPos(x), 40) != 0) {
            SplitTraceAtNode(y, x);
        }
    }
    return -1;
}

int16_t MergeItems(int32_t removed, int32_t kept, int16_t* ask) {
    // An item with a parent is never removed by merging.
    if (EntryAt(removed).Parent != 0) return -1;
    if (!Confirm(ask, "Merge into the schematic?",
                 "One or more corners or pins have been positioned directly over other items in the schematic.  "
                 "Selecting Yes will merge each pair of the overlaid items, connecting them together.  "
                 "Generally, merging is recommended.")) {
        return 0;
    }
    // The wires at X in slot order, as a walk of the table meets them: ends only leave X here.
    std::vector<int32_t> wires;
    FindWiresAtNode(removed, &wires);
    for (const int32_t w : wires) {
        for (int end = 0; end < 2; ++end) {
            const SchematicEntry& row = EntryAt(w);
            // A wire whose first end was moved may already have been deleted as zero-length, so
            // its second end is skipped.
            if (row.Kind != SchematicItemKind::Wire) break;
            WireRecord record = TraceRecordAt(row.RecordIndex);
            int32_t& slot = end == 0 ? record.EndA : record.EndB;
            if (slot != removed) continue;
            // If the kept item has become Free, the merge stops and the removed item stays.
            if (EntryAt(kept).Kind == SchematicItemKind::Free) return -1;
            slot = kept;
            ReplaceTrace(w, record);
            // A wire that ran between the removed and the kept item now has both ends on the kept
            // one, so it is deleted.
            DeleteTraceIfZeroLength(w);
        }
    }
    switch (EntryAt(removed).Kind) {
        case SchematicItemKind::Pin:
            DeletePad(removed);
            break;
        case SchematicItemKind::WireCorner:
            DeleteCorner(removed);
            break;
        default:
            platform::ShowInternalError("Invalid item type in MergeItems()");
            break;
    }
    return -1;
}

int16_t ConnectItemsByTrace(int32_t a, int32_t b, int16_t* ask) {
    // If a wire already joins a and b, either way round, nothing is added and no question is
    // asked.
    if (EntryAt(a).Parent == 0 || EntryAt(b).Parent == 0) return -1;
    std::vector<int32_t> wires;
    FindWiresAtNode(a, &wires);
    for (const int32_t w : wires) {
        const WireRecord& record = TraceRecordAt(EntryAt(w).RecordIndex);
        if ((record.EndA == a && record.EndB == b) || (record.EndA == b && record.EndB == a)) return -1;
    }
    if (!Confirm(ask, "Merge items into the schematic?",
                 "One or more corners or pins have been positioned directly over other items in the schematic.  "
                 "Selecting Yes will connect each pair of the overlaid items.  Generally, merging is recommended.")) {
        return 0;
    }
    WireRecord wire;
    wire.InUse = 1;
    wire.EndA = a;
    wire.EndB = b;
    AddTraceToLayout(wire);
    return -1;
}

void SplitTraceAtNode(int32_t wire, int32_t node) {
    // For example, a wire from 10 to 20 split at node 15 becomes 10 to 15, and a new wire runs
    // from 20 to 15. The record is replaced before the new wire is added.
    WireRecord record = TraceRecordAt(EntryAt(wire).RecordIndex);
    const int32_t oldB = record.EndB;
    record.EndB = node;
    ReplaceTrace(wire, record);
    WireRecord added;
    added.InUse = 1;
    added.EndA = oldB;
    added.EndB = node;
    AddTraceToLayout(added);
}

void MergeSelectionWithTouchingItems(int16_t* noQuestion) {
    // A non-zero *noQuestion turns the question off. The flag is never written back.
    int16_t ask = *noQuestion == 0 ? kTrue : kFalse;
    bool stopped = false;
    ForEachSelectedEntry([&](int32_t i, const SchematicEntry&) {
        if (stopped) return;
        ForEachTouchingRow(
            i, LayoutHighestUsed(), [](const SchematicEntry& b) { return b.Selected == 0; },
            [&](int32_t j) {
                stopped = ConnectTwoItems(i, j, kTrue, &ask) == 0;
                return !stopped;
            });
    });
}

}  // namespace wiremill
