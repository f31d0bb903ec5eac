// The links check after a layout file is read. Every walk of the program over parents, member chains,
// trace ends and the board outline trusts these links, so a file whose links would send a walk to a
// free row, a row of the wrong kind or round a loop is refused as a whole.
#include <vector>

#include "layout_document/file_errors.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_group.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table_rows.h"

namespace {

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

// True when following `next` from every row in use ends at 0. Each row has one successor, so a walk
// either ends or enters a loop; rows are stamped with the walk that first met them, and meeting the
// current walk's stamp again is a loop. Every row is visited once over all walks.
template <class Next>
bool DoAllChainsEnd(const Rows& rows, Next next) {
    const int32_t highest = LayoutHighestUsed();
    std::vector<int32_t> stamp(static_cast<size_t>(highest) + 1, 0);
    for (int32_t start = 1; start <= highest; ++start) {
        int32_t i = start;
        while (i >= 1 && i <= highest && stamp[i] == 0 && rows.InUse(i)) {
            stamp[i] = start;
            i = next(rows[i]);
        }
        if (i >= 1 && i <= highest && stamp[i] == start) return false;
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
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i)
        if (rows.InUse(i) && !AreRowLinksValid(rows, i)) return FileError::NotValid;
    if (!DoAllChainsEnd(rows, [](const LayoutEntry& e) { return e.Parent; })) return FileError::NotValid;
    if (!DoAllChainsEnd(rows, [](const LayoutEntry& e) { return e.NextMember; })) return FileError::NotValid;
    return FileError::Ok;
}
