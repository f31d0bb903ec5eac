// The links check after a layout file is read. Every walk of the program over parents, member chains,
// trace ends and the board outline trusts these links, so a file whose links would send a walk to a
// free row, a row of the wrong kind or round a loop is refused as a whole.
#include <algorithm>
#include <vector>

#include "layout_document/file_errors.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_group.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table_rows.h"
#include "layout_document/side_by_side.h"

namespace {

// The fewest rows worth a stretch of their own when a large table is checked side by side.
constexpr int32_t kRowsPerStretch = 16384;

// The table's rows as they stand after the read; an index outside them reads as a free row.
class Rows {
public:
    Rows() : rows_(LayoutRows()), capacity_(rows_ != nullptr ? LayoutCapacity() : 0) {}
    bool InUse(int32_t index) const { return index >= 1 && index <= capacity_ && rows_[index].Kind != ItemKind::Free; }
    bool OfKind(int32_t index, int16_t kind) const { return InUse(index) && rows_[index].Kind == kind; }
    // Group members may be anything but outline markers.
    bool Member(int32_t index) const { return InUse(index) && rows_[index].Kind != ItemKind::BoardEdge; }
    bool Node(int32_t index) const { return OfKind(index, ItemKind::Pad) || OfKind(index, ItemKind::Corner); }
    // Only for rows in use.
    const LayoutEntry& operator[](int32_t index) const { return rows_[index]; }

private:
    const LayoutEntry* rows_;
    int32_t capacity_;
};

// True when following the links from every row ends at 0. Each row has one successor, so a walk
// either ends or enters a loop; rows are stamped with the walk that first met them, and meeting the
// current walk's stamp again is a loop. Every row is visited once over all walks. The links are the
// checked ones (0 or a row in use, so 1 to the highest row), one per row in a compact array; a row
// whose link is 0 (or a free row) cannot lie on a loop and starts no walk.
bool DoAllChainsEnd(const std::vector<int32_t>& next, std::vector<int32_t>* stamp) {
    std::fill(stamp->begin(), stamp->end(), 0);
    int32_t* stamps = stamp->data();
    const int32_t highest = static_cast<int32_t>(next.size()) - 1;
    for (int32_t start = 1; start <= highest; ++start) {
        if (next[start] == 0 || stamps[start] != 0) continue;
        int32_t i = start;
        while (i != 0 && stamps[i] == 0) {
            stamps[i] = start;
            i = next[i];
        }
        if (i != 0 && stamps[i] == start) return false;
    }
    return true;
}

bool AreRowLinksValid(const Rows& rows, int32_t index) {
    const LayoutEntry& e = rows[index];
    if (e.Parent != 0 && !rows.OfKind(e.Parent, ItemKind::Group)) return false;
    // The next member continues the same parent's chain.
    if (e.NextMember != 0 && (!rows.Member(e.NextMember) || rows[e.NextMember].Parent != e.Parent)) return false;
    switch (e.Kind) {
        case ItemKind::Group: {
            const int32_t first = GroupRecordAt(e.RecordIndex).FirstMember;
            return first == 0 || (rows.Member(first) && rows[first].Parent == index);
        }
        case ItemKind::Trace: {
            const TraceRecord& t = TraceRecordAt(e.RecordIndex);
            return rows.Node(t.End1) && rows.Node(t.End2);
        }
        case ItemKind::BoardEdge: {
            // Each marker's next marker names it as previous: the next links then pair the markers
            // one to one, so every ring closes.
            const BoardEdgeRecord& b = BoardEdgeRecordAt(e.RecordIndex);
            if (!rows.OfKind(b.Previous, ItemKind::BoardEdge) || !rows.OfKind(b.Next, ItemKind::BoardEdge)) return false;
            return BoardEdgeRecordAt(rows[b.Next].RecordIndex).Previous == index;
        }
        default:
            return true;
    }
}

}  // namespace

int16_t CheckLayoutFileLinks() {
    const Rows rows;
    const int32_t highest = LayoutHighestUsed();
    // The parent and next-member links of the rows in use, gathered while they are checked, so the
    // loop walks work on two small arrays instead of the table's rows. A large table is checked in
    // stretches side by side: each row's check only reads the table.
    std::vector<int32_t> parents(static_cast<size_t>(highest) + 1, 0);
    std::vector<int32_t> nextMembers(static_cast<size_t>(highest) + 1, 0);
    const int32_t stretches = std::clamp<int32_t>(highest / kRowsPerStretch, 1, SideBySideThreads());
    std::vector<char> valid(static_cast<size_t>(stretches), 1);
    RunSideBySide(stretches, [&](int32_t k) {
        const int32_t first = static_cast<int32_t>(static_cast<int64_t>(highest) * k / stretches) + 1;
        const int32_t last = static_cast<int32_t>(static_cast<int64_t>(highest) * (k + 1) / stretches);
        for (int32_t i = first; i <= last; ++i) {
            if (!rows.InUse(i)) continue;
            if (!AreRowLinksValid(rows, i)) {
                valid[static_cast<size_t>(k)] = 0;
                return;
            }
            parents[i] = rows[i].Parent;
            nextMembers[i] = rows[i].NextMember;
        }
    });
    if (std::find(valid.begin(), valid.end(), 0) != valid.end()) return FileError::NotValid;
    std::vector<int32_t> stamp(static_cast<size_t>(highest) + 1, 0);
    if (!DoAllChainsEnd(parents, &stamp)) return FileError::NotValid;
    if (!DoAllChainsEnd(nextMembers, &stamp)) return FileError::NotValid;
    return FileError::Ok;
}
