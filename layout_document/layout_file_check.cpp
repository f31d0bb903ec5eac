// The links check after a layout file is read. Every walk of the program over parents, member chains,
// trace ends and the board outline trusts these links, so a file whose links would send a walk to a
// free row, a row of the wrong kind or round a loop is refused as a whole.
#include <vector>

#include "layout_document/file_errors.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_group.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_file.h"

namespace {

bool IsRowOfKind(int32_t index, int16_t kind) {
    return IsLayoutEntryInUse(index) && LayoutEntryAt(index).Kind == kind;
}

// Group members may be anything but outline markers.
bool IsMemberRow(int32_t index) {
    return IsLayoutEntryInUse(index) && LayoutEntryAt(index).Kind != ItemKind::BoardEdge;
}

bool IsNodeRow(int32_t index) {
    return IsRowOfKind(index, ItemKind::Pad) || IsRowOfKind(index, ItemKind::Corner);
}

// True when following `next` from every row in use ends at 0. Each row has one successor, so a walk
// either ends or enters a loop; rows are stamped with the walk that first met them, and meeting the
// current walk's stamp again is a loop. Every row is visited once over all walks.
template <class Next>
bool DoAllChainsEnd(Next next) {
    const int32_t highest = LayoutHighestUsed();
    std::vector<int32_t> stamp(static_cast<size_t>(highest) + 1, 0);
    for (int32_t start = 1; start <= highest; ++start) {
        int32_t i = start;
        while (i >= 1 && i <= highest && stamp[i] == 0 && IsLayoutEntryInUse(i)) {
            stamp[i] = start;
            i = next(i);
        }
        if (i >= 1 && i <= highest && stamp[i] == start) return false;
    }
    return true;
}

bool AreRowLinksValid(int32_t index) {
    const LayoutEntry& e = LayoutEntryAt(index);
    if (e.Parent != 0 && !IsRowOfKind(e.Parent, ItemKind::Group)) return false;
    // The next member continues the same parent's chain.
    if (e.NextMember != 0 && (!IsMemberRow(e.NextMember) || LayoutEntryAt(e.NextMember).Parent != e.Parent))
        return false;
    switch (e.Kind) {
        case ItemKind::Group: {
            const int32_t first = GroupRecordAt(e.RecordIndex).FirstMember;
            return first == 0 || (IsMemberRow(first) && LayoutEntryAt(first).Parent == index);
        }
        case ItemKind::Trace: {
            const TraceRecord& t = TraceRecordAt(e.RecordIndex);
            return IsNodeRow(t.End1) && IsNodeRow(t.End2);
        }
        case ItemKind::BoardEdge: {
            // Each marker's next marker names it as previous: the next links then pair the markers
            // one to one, so every ring closes.
            const BoardEdgeRecord& b = BoardEdgeRecordAt(e.RecordIndex);
            if (!IsRowOfKind(b.Previous, ItemKind::BoardEdge) || !IsRowOfKind(b.Next, ItemKind::BoardEdge))
                return false;
            return BoardEdgeRecordAt(LayoutEntryAt(b.Next).RecordIndex).Previous == index;
        }
        default:
            return true;
    }
}

}  // namespace

int32_t GetLayoutFileIndexBound(int32_t fileLength) {
    return (fileLength > 0 ? fileLength / kSmallestEntryBytes : 0) + kSpareRows;
}

int16_t CheckLayoutFileLinks() {
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i)
        if (IsLayoutEntryInUse(i) && !AreRowLinksValid(i)) return FileError::NotValid;
    if (!DoAllChainsEnd([](int32_t i) { return LayoutEntryAt(i).Parent; })) return FileError::NotValid;
    if (!DoAllChainsEnd([](int32_t i) { return LayoutEntryAt(i).NextMember; })) return FileError::NotValid;
    return FileError::Ok;
}
