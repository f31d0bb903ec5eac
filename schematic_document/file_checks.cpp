#include "schematic_document/file_checks.h"

#include <cstdint>
#include <vector>

#include "layout_document/item_board_edge.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {

namespace {

bool IsKind(int32_t slot, int16_t kind) {
    return slot >= 1 && slot <= LayoutHighestUsed() && EntryAt(slot).Kind == kind;
}

bool IsNode(int32_t slot) {
    return IsKind(slot, SchematicItemKind::Pin) || IsKind(slot, SchematicItemKind::WireCorner);
}

// A group's members: each names the group as parent, and the chain ends within the sheet's rows.
bool IsMemberChainSound(int32_t group, int32_t first) {
    const int32_t limit = LayoutHighestUsed();
    int32_t steps = 0;
    for (int32_t slot = first; slot != 0; slot = EntryAt(slot).NextMember) {
        if (slot < 1 || slot > limit || EntryAt(slot).Kind == SchematicItemKind::Free) return false;
        if (EntryAt(slot).Parent != group) return false;
        if (++steps > limit) return false;
    }
    return true;
}

}  // namespace

bool AreLiveSheetLinksSound() {
    const int32_t highest = LayoutHighestUsed();
    std::vector<uint8_t> ownersSound(static_cast<size_t>(highest) + 1, 0);
    std::vector<int32_t> walked;
    for (int32_t slot = 1; slot <= highest; ++slot) {
        const SchematicEntry& e = EntryAt(slot);
        if (e.Kind == SchematicItemKind::Free) continue;
        if (e.Parent != 0 && !IsKind(e.Parent, SchematicItemKind::Group)) return false;
        if (e.NextMember != 0) {
            if (e.Parent == 0 || EntryAt(e.NextMember).Kind == SchematicItemKind::Free) return false;
            if (EntryAt(e.NextMember).Parent != e.Parent) return false;
        }
        // Parents must not loop: a chain of owners ends within the sheet's rows.
        walked.assign(1, slot);
        for (int32_t p = e.Parent; p != 0; p = EntryAt(p).Parent) {
            if (!IsKind(p, SchematicItemKind::Group) || static_cast<int32_t>(walked.size()) > highest) return false;
            if (ownersSound[static_cast<size_t>(p)] != 0) break;
            walked.push_back(p);
        }
        for (int32_t w : walked) ownersSound[static_cast<size_t>(w)] = 1;
        switch (e.Kind) {
            case SchematicItemKind::Wire: {
                const WireRecord& w = TraceRecordAt(e.RecordIndex);
                if (!IsNode(w.EndA) || !IsNode(w.EndB)) return false;
                break;
            }
            case SchematicItemKind::Group: {
                const SchematicGroupRecord& g = GroupRecordAt(e.RecordIndex);
                if (g.FirstMember != 0 && !IsMemberChainSound(slot, g.FirstMember)) return false;
                break;
            }
            case SchematicItemKind::PageEdge: {
                const BoardEdgeRecord& b = BoardEdgeRecordAt(e.RecordIndex);
                if (!IsKind(b.Next, SchematicItemKind::PageEdge) || !IsKind(b.Previous, SchematicItemKind::PageEdge)) {
                    return false;
                }
                // Each vertex is the previous of its next one, so following the ring returns home.
                if (BoardEdgeRecordAt(EntryAt(b.Next).RecordIndex).Previous != slot) return false;
                break;
            }
            default: break;
        }
    }
    return true;
}

}  // namespace wiremill
