#include "schematic_document/file_checks.h"

#include <cstdint>
#include <vector>

#include "layout_document/item_board_edge.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {

namespace {

// The live sheet's rows read straight from its table: a slot outside 1..capacity reads as a free row.
class Rows {
public:
    Rows() : table_(TheLayoutTable()), highest_(LayoutHighestUsed()) {}
    const SchematicEntry& At(int32_t slot) const {
        static constexpr SchematicEntry kFreeRow{};
        return slot >= 1 && slot <= table_.Capacity ? table_.Rows[static_cast<size_t>(slot)] : kFreeRow;
    }
    int32_t Highest() const { return highest_; }
    bool IsKind(int32_t slot, int16_t kind) const {
        return slot >= 1 && slot <= highest_ && table_.Rows[static_cast<size_t>(slot)].Kind == kind;
    }
    bool IsNode(int32_t slot) const {
        return IsKind(slot, SchematicItemKind::Pin) || IsKind(slot, SchematicItemKind::WireCorner);
    }

private:
    const SchematicTableState& table_;
    int32_t highest_;
};

// A group's members: each names the group as parent, the chain ends, and it holds every row that names
// the group (`named` of them), none twice. The walk stops one row past that count.
bool IsMemberChainSound(const Rows& rows, int32_t group, int32_t first, int32_t named) {
    const int32_t limit = rows.Highest();
    int32_t steps = 0;
    for (int32_t slot = first; slot != 0; slot = rows.At(slot).NextMember) {
        if (slot < 1 || slot > limit || rows.At(slot).Kind == SchematicItemKind::Free) return false;
        if (rows.At(slot).Parent != group) return false;
        if (++steps > named) return false;
    }
    return steps == named;
}

}  // namespace

bool AreLiveSheetLinksSound() {
    const Rows rows;
    const int32_t highest = rows.Highest();
    std::vector<uint8_t> ownersSound(static_cast<size_t>(highest) + 1, 0);
    std::vector<int32_t> walked;
    // The rows naming each slot as their parent, which its chain must hold.
    std::vector<int32_t> named(static_cast<size_t>(highest) + 1, 0);
    for (int32_t slot = 1; slot <= highest; ++slot) {
        const SchematicEntry& e = rows.At(slot);
        if (e.Kind == SchematicItemKind::Free || e.Parent == 0) continue;
        if (!rows.IsKind(e.Parent, SchematicItemKind::Group)) return false;
        ++named[static_cast<size_t>(e.Parent)];
    }
    for (int32_t slot = 1; slot <= highest; ++slot) {
        const SchematicEntry& e = rows.At(slot);
        if (e.Kind == SchematicItemKind::Free) continue;
        if (e.Parent != 0 && !rows.IsKind(e.Parent, SchematicItemKind::Group)) return false;
        if (e.NextMember != 0) {
            const SchematicEntry& next = rows.At(e.NextMember);
            if (e.Parent == 0 || next.Kind == SchematicItemKind::Free) return false;
            if (next.Parent != e.Parent) return false;
        }
        // Parents must not loop: a chain of owners ends within the sheet's rows.
        if (e.Parent == 0) {
            ownersSound[static_cast<size_t>(slot)] = 1;
        } else {
            walked.assign(1, slot);
            for (int32_t p = e.Parent; p != 0; p = rows.At(p).Parent) {
                if (!rows.IsKind(p, SchematicItemKind::Group) || static_cast<int32_t>(walked.size()) > highest) return false;
                if (ownersSound[static_cast<size_t>(p)] != 0) break;
                walked.push_back(p);
            }
            for (int32_t w : walked) ownersSound[static_cast<size_t>(w)] = 1;
        }
        switch (e.Kind) {
            case SchematicItemKind::Wire: {
                const WireRecord& w = TraceRecordAt(e.RecordIndex);
                if (!rows.IsNode(w.EndA) || !rows.IsNode(w.EndB)) return false;
                break;
            }
            case SchematicItemKind::Group: {
                const SchematicGroupRecord& g = GroupRecordAt(e.RecordIndex);
                if (!IsMemberChainSound(rows, slot, g.FirstMember, named[static_cast<size_t>(slot)])) return false;
                break;
            }
            case SchematicItemKind::PageEdge: {
                const BoardEdgeRecord& b = BoardEdgeRecordAt(e.RecordIndex);
                if (!rows.IsKind(b.Next, SchematicItemKind::PageEdge) || !rows.IsKind(b.Previous, SchematicItemKind::PageEdge)) {
                    return false;
                }
                // Each vertex is the previous of its next one, so following the ring returns home.
                if (BoardEdgeRecordAt(rows.At(b.Next).RecordIndex).Previous != slot) return false;
                break;
            }
            default: break;
        }
    }
    return true;
}

}  // namespace wiremill
