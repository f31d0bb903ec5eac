#include "schematic_document/delete_operations.h"

#include <cstdlib>
#include <vector>

#include "layout_document/dirty_rect.h"
#include "layout_document/undo.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_group.h"
#include "schematic_document/link_lookup.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_index.h"

namespace wiremill {

namespace {

constexpr int32_t kShortWireMils = 20;
constexpr int32_t kSmallestRing = 4;

bool IsLiveMemberOf(int32_t slot, int32_t group) {
    return IsEntryInUse(slot) && EntryAt(slot).Parent == group;
}

// Takes an entry that is about to be freed out of its group's member chain: the group's first member,
// or the member before it, is linked past it. No link of the sheet then names the freed slot, which
// the file reader would rightly refuse. The entry keeps its own links, so the undo record of its
// deletion puts it back into the chain. The result is the group when it is left without members, else 0.
int32_t UnlinkFromGroup(int32_t slot) {
    const int32_t group = EntryAt(slot).Parent;
    if (group == 0 || group == slot || EntryAt(group).Kind != SchematicItemKind::Group) return 0;
    const int32_t next = EntryAt(slot).NextMember;
    const SchematicGroupRecord& record = GroupRecordAt(EntryAt(group).RecordIndex);
    if (record.FirstMember == slot) {
        SchematicGroupRecord shortened = record;
        shortened.FirstMember = next == slot ? 0 : next;
        ReplaceGroup(group, shortened);
        return shortened.FirstMember == 0 ? group : 0;
    }
    // The member before it: in a sound chain the one member of the group that names it. The chain is
    // walked from its start only when several do (the member reached first is the one relinked), and
    // with the look-ups bypassed.
    if (!IsSheetIndexBypassed()) {
        std::vector<int32_t> before;
        FindEntriesBefore(slot, &before);
        int32_t previous = 0;
        int32_t found = 0;
        for (const int32_t m : before) {
            if (!IsLiveMemberOf(m, group)) continue;
            previous = m;
            ++found;
        }
        if (found == 0) return 0;
        if (found == 1) {
            SetItemGroupLinks(previous, group, next);
            return 0;
        }
    }
    int32_t steps = 0;
    for (int32_t m = record.FirstMember; IsLiveMemberOf(m, group) && steps <= LayoutHighestUsed(); ++steps) {
        if (EntryAt(m).NextMember == slot) {
            SetItemGroupLinks(m, group, next);
            return 0;
        }
        m = EntryAt(m).NextMember;
    }
    return 0;
}

void FreeEntry(int32_t slot) {
    const SchematicEntry& row = EntryAt(slot);
    AddDirtyRect(row.Bounds);
    RecordUndoOperation(slot, UndoOp::Deleted);
    // After the undo record, which keeps the flag; a freed slot left in the list would be taken over by
    // the next entry stored there (a new group would then count itself among the selection).
    RemoveEntryFromSelection(slot);
    DeleteItem(EntryAt(slot).Kind, EntryAt(slot).RecordIndex);
    FreeLayoutEntry(slot);
}

// The entry leaves its group's chain and is freed. A group it leaves without members goes too, and so
// on outward, as ungrouping would leave nothing to select it by: a component of labels only.
void DeleteEntry(int32_t slot) {
    int32_t emptied = UnlinkFromGroup(slot);
    FreeEntry(slot);
    for (int32_t steps = 0; emptied != 0 && IsEntryInUse(emptied) && steps <= LayoutHighestUsed(); ++steps) {
        const int32_t group = emptied;
        emptied = UnlinkFromGroup(group);
        FreeEntry(group);
    }
}

bool IsWire(int32_t slot) {
    return EntryAt(slot).Kind == SchematicItemKind::Wire;
}

const WireRecord& WireAt(int32_t slot) {
    return TraceRecordAt(EntryAt(slot).RecordIndex);
}

// A node's position in mils: a pin's or a corner's; any other entry counts as (0, 0).
gdi::Point NodePosition(int32_t slot) {
    const SchematicEntry& e = EntryAt(slot);
    if (e.Kind == SchematicItemKind::Pin) return {PadRecordAt(e.RecordIndex).X, PadRecordAt(e.RecordIndex).Y};
    if (e.Kind == SchematicItemKind::WireCorner) {
        return {CornerRecordAt(e.RecordIndex).X, CornerRecordAt(e.RecordIndex).Y};
    }
    return {0, 0};
}

const BoardEdgeRecord& VertexAt(int32_t slot) {
    return BoardEdgeRecordAt(EntryAt(slot).RecordIndex);
}

// Vertices of the ring through the slot; a walk that leaves the vertices or runs past every slot of
// the table stops where it is.
int32_t CountRingVertices(int32_t slot) {
    int32_t count = 1;
    for (int32_t v = VertexAt(slot).Next; v != slot && count <= LayoutHighestUsed(); v = VertexAt(v).Next) {
        if (EntryAt(v).Kind != SchematicItemKind::PageEdge) break;
        ++count;
    }
    return count;
}

}  // namespace

void DeleteGroup(int32_t slot) {
    // The members that outlive their group become top-level items, as ungrouping makes them; a member
    // left naming a freed group (a corner that keeps a wire while its group is deleted) would make a
    // saved file unreadable.
    const int32_t first = GroupRecordAt(EntryAt(slot).RecordIndex).FirstMember;
    int32_t steps = 0;
    for (int32_t m = first; IsLiveMemberOf(m, slot) && steps <= LayoutHighestUsed(); ++steps) {
        const int32_t next = EntryAt(m).NextMember;
        SetItemGroupLinks(m, 0, 0);
        m = next;
    }
    DeleteEntry(slot);
}
void DeleteBoardEdgeEntry(int32_t slot) {
    DeleteEntry(slot);
}
void DeletePad(int32_t slot) {
    DeleteEntry(slot);
}
void DeleteCorner(int32_t slot) {
    DeleteEntry(slot);
}
void DeleteTrace(int32_t slot) {
    DeleteEntry(slot);
}
void DeleteText(int32_t slot) {
    DeleteEntry(slot);
}
void DeleteRect(int32_t slot) {
    DeleteEntry(slot);
}
void DeleteLine(int32_t slot) {
    DeleteEntry(slot);
}
void DeleteArc(int32_t slot) {
    DeleteEntry(slot);
}

int16_t RemoveBoardEdgeFromRing(int32_t slot) {
    if (CountRingVertices(slot) <= kSmallestRing) return kFalse;
    const BoardEdgeRecord removed = VertexAt(slot);
    BoardEdgeRecord previous = VertexAt(removed.Previous);
    previous.Next = removed.Next;
    ReplaceBoardEdge(removed.Previous, previous);
    BoardEdgeRecord next = VertexAt(removed.Next);
    next.Previous = removed.Previous;
    ReplaceBoardEdge(removed.Next, next);
    DeleteBoardEdgeEntry(slot);
    return kTrue;
}

void DeletePadKeepingTraces(int32_t slot) {
    const PinRecord pin = PadRecordAt(EntryAt(slot).RecordIndex);
    int32_t corner = 0;
    // The wires at the pin in slot order, as a walk of the table visits them; the rules below only
    // take wires away from the pin, so no later wire comes to end on it.
    std::vector<int32_t> wires;
    FindWiresAtNode(slot, &wires);
    for (const int32_t w : wires) {
        if (!IsWire(w)) continue;
        if (WireAt(w).EndA != slot && WireAt(w).EndB != slot) continue;
        if (DeleteTraceIfShort(w)) continue;
        if (corner == 0) {
            // One corner at the pin's place takes every wire of the pin.
            WireCornerRecord c;
            c.X = pin.X;
            c.Y = pin.Y;
            c.ScreenX = pin.ScreenX;
            c.ScreenY = pin.ScreenY;
            corner = AddCornerToLayout(c);
        }
        WireRecord wire = WireAt(w);
        if (wire.EndA == slot) wire.EndA = corner;
        if (wire.EndB == slot) wire.EndB = corner;
        ReplaceTrace(w, wire);
    }
    DeletePad(slot);
}

int16_t DeleteCornerJoiningTraces(int32_t slot) {
    int32_t ends = 0;
    int32_t firstWire = 0;
    int32_t farNode = 0;
    std::vector<int32_t> loops;
    // The wires at the corner in slot order: ends are only drawn away from it (or kept on it), so the
    // wires a walk of the table would meet are these.
    std::vector<int32_t> wires;
    FindWiresAtNode(slot, &wires);
    for (const int32_t w : wires) {
        if (!IsWire(w)) continue;
        for (int end = 0; end < 2; ++end) {
            const WireRecord& wire = WireAt(w);
            const int32_t node = end == 0 ? wire.EndA : wire.EndB;
            if (node != slot) continue;
            ++ends;
            if (ends == 1) {
                firstWire = w;
                farNode = end == 0 ? wire.EndB : wire.EndA;
                continue;
            }
            WireRecord joined = wire;
            (end == 0 ? joined.EndA : joined.EndB) = farNode;
            ReplaceTrace(w, joined);
        }
        if (w != firstWire && WireAt(w).EndA == WireAt(w).EndB) loops.push_back(w);
    }
    if (ends == 1) return kFalse;
    if (ends >= 2) DeleteTrace(firstWire);
    DeleteCorner(slot);
    // A wire drawn back to the node it starts from (two wires from one node met here) has no length;
    // the file reader drops such a wire, so it goes now, with its node when nothing else uses it, as
    // after a merge of two nodes.
    for (int32_t w : loops) DeleteTraceIfZeroLength(w);
    return kTrue;
}

void DeleteCornerIfUnused(int32_t slot) {
    if (EntryAt(slot).Kind != SchematicItemKind::WireCorner) return;
    std::vector<int32_t> wires;
    FindWiresAtNode(slot, &wires);
    if (!wires.empty()) return;
    DeleteCorner(slot);
}

void DeleteTraceIfZeroLength(int32_t slot) {
    if (WireAt(slot).EndA == WireAt(slot).EndB) DeleteTraceAndLooseCorners(slot);
}

int16_t DeleteTraceIfShort(int32_t slot) {
    const gdi::Point a = NodePosition(WireAt(slot).EndA);
    const gdi::Point b = NodePosition(WireAt(slot).EndB);
    if (std::abs(a.x - b.x) + std::abs(a.y - b.y) > kShortWireMils) return kFalse;
    DeleteTraceAndLooseCorners(slot);
    return kTrue;
}

void DeleteTraceAndLooseCorners(int32_t slot) {
    const int32_t endA = WireAt(slot).EndA;
    const int32_t endB = WireAt(slot).EndB;
    DeleteTrace(slot);
    for (int32_t end : {endA, endB}) {
        const SchematicEntry& e = EntryAt(end);
        // Selected corners are left to the second pass of the selection's delete command.
        if (e.Kind == SchematicItemKind::WireCorner && e.Selected == 0) DeleteCornerIfUnused(end);
    }
}

}  // namespace wiremill
