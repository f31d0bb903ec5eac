// The links check after a layout file is read. Every walk of the program over parents, member chains,
// trace ends and the board outline trusts these links, so a file whose links would send a walk to a
// free row, a row of the wrong kind or round a loop is refused as a whole.
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "layout_document/file_errors.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_group.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_file_group_repair.h"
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

// The two links of a row that a walk follows, to the parent and to the next member, and a group's
// first member, gathered while the rows are checked so that the walks work on a small array instead of
// the table's rows.
struct ChainLinks {
    int32_t Parent;
    int32_t NextMember;
    int32_t FirstMember;  // 0 but for a group
};
using Link = int32_t ChainLinks::*;
constexpr std::array<Link, 2> kChainLinks = {&ChainLinks::Parent, &ChainLinks::NextMember};

// A large table is checked in stretches side by side; stretch k of `count` over rows 1 to `highest`
// starts at this row (stretch `count` is one past the end).
int32_t StretchStart(int32_t k, int32_t count, int32_t highest) {
    return static_cast<int32_t>(static_cast<int64_t>(highest) * k / count) + 1;
}

// Whether each stretch holds a link of each kind leading back, to its own row or one above it.
// Following links that only ever lead down the table cannot come round again, so every loop holds
// such a row.
using LinksBack = std::array<char, kChainLinks.size()>;

// True when following the links of that kind from every row ends at 0. Each row has one successor, so
// a walk either ends or enters a loop; rows are stamped with the walk that first met them, and meeting
// the current walk's stamp again is a loop. Walks start only from the rows whose link leads back, in
// the stretches that hold one: the first walk to meet a row of a loop goes all the way round it. The
// links are the checked ones (0 or a row in use), so every walk stays in rows 1 to `highest`.
bool DoAllChainsEnd(const ChainLinks* links, size_t kind, const std::vector<LinksBack>& back, int32_t highest) {
    const Link link = kChainLinks[kind];
    const auto count = static_cast<int32_t>(back.size());
    std::vector<int32_t> stamps;
    for (int32_t k = 0; k < count; ++k) {
        if (back[static_cast<size_t>(k)][kind] == 0) continue;
        if (stamps.empty()) stamps.assign(static_cast<size_t>(highest) + 1, 0);
        const int32_t end = StretchStart(k + 1, count, highest);
        for (int32_t start = StretchStart(k, count, highest); start < end; ++start) {
            const int32_t to = links[start].*link;
            if (to == 0 || to > start || stamps[start] != 0) continue;
            int32_t i = start;
            while (i != 0 && stamps[i] == 0) {
                stamps[i] = start;
                i = links[i].*link;
            }
            if (i != 0 && stamps[i] == start) return false;
        }
    }
    return true;
}

// True when every row that names a group stands on that group's chain. The links are the checked ones
// and the chains end, so the chain from a group's first member holds only rows naming the group, none
// twice: it must hold exactly as many as name the group. Each walk stops one row past that count.
bool AreAllMembersOnTheirChains(const ChainLinks* links, int32_t highest) {
    std::vector<int32_t> named(static_cast<size_t>(highest) + 1, 0);
    for (int32_t i = 1; i <= highest; ++i) {
        if (links[i].Parent != 0) ++named[static_cast<size_t>(links[i].Parent)];
    }
    for (int32_t g = 1; g <= highest; ++g) {
        const int32_t count = named[static_cast<size_t>(g)];
        int32_t onChain = 0;
        for (int32_t i = links[g].FirstMember; i != 0 && onChain <= count; i = links[i].NextMember) ++onChain;
        if (onChain != count) return false;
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

// The table as the group links' mending sees it (layout_file_group_repair.h).
struct RepairRows {
    static constexpr bool kTopLevelChains = true;
    bool InUse(int32_t i) const { return IsLayoutEntryInUse(i); }
    bool IsGroup(int32_t i) const { return LayoutEntryAt(i).Kind == ItemKind::Group; }
    bool IsMember(int32_t i) const { return InUse(i) && LayoutEntryAt(i).Kind != ItemKind::BoardEdge; }
    int32_t& Parent(int32_t i) const { return MutableLayoutEntry(i).Parent; }
    int32_t& Next(int32_t i) const { return MutableLayoutEntry(i).NextMember; }
    int32_t& First(int32_t g) const { return GroupRecordAt(LayoutEntryAt(g).RecordIndex).FirstMember; }
    void FreeGroup(int32_t g) const {
        DeleteItem(ItemKind::Group, LayoutEntryAt(g).RecordIndex);
        FreeLayoutEntry(g);
    }
};

}  // namespace

int16_t CheckLayoutFileLinksMendingGroups(const std::vector<DroppedFileRow>& dropped, bool* groupsUndone) {
    *groupsUndone = false;
    if (dropped.empty() && CheckLayoutFileLinks() == FileError::Ok) return FileError::Ok;
    RepairRows rows;
    *groupsUndone = RepairGroupLinks(rows, LayoutHighestUsed(), dropped).GroupsUndone;
    return CheckLayoutFileLinks();
}

int16_t CheckLayoutFileLinks() {
    const Rows rows;
    const int32_t highest = LayoutHighestUsed();
    // Each row's check only reads the table, so the stretches run side by side. Every row's links are
    // written by its stretch (0 for a free row), so the array needs no clearing first.
    const int32_t stretches = std::clamp<int32_t>(highest / kRowsPerStretch, 1, SideBySideThreads());
    std::vector<char> valid(static_cast<size_t>(stretches), 1);
    std::vector<LinksBack> back(static_cast<size_t>(stretches));
    const auto links = std::make_unique_for_overwrite<ChainLinks[]>(static_cast<size_t>(highest) + 1);
    RunSideBySide(stretches, [&](int32_t k) {
        const int32_t end = StretchStart(k + 1, stretches, highest);
        LinksBack leadBack{};  // kept here until the stretch ends: the stretches' entries share cache lines
        for (int32_t i = StretchStart(k, stretches, highest); i < end; ++i) {
            if (!rows.InUse(i)) {
                links[i] = {0, 0, 0};
                continue;
            }
            if (!AreRowLinksValid(rows, i)) {
                valid[static_cast<size_t>(k)] = 0;
                return;
            }
            const int32_t first =
                rows[i].Kind == ItemKind::Group ? GroupRecordAt(rows[i].RecordIndex).FirstMember : 0;
            links[i] = {rows[i].Parent, rows[i].NextMember, first};
            for (size_t kind = 0; kind < kChainLinks.size(); ++kind) {
                const int32_t to = links[i].*kChainLinks[kind];
                leadBack[kind] |= static_cast<char>(to != 0 && to <= i);
            }
        }
        back[static_cast<size_t>(k)] = leadBack;
    });
    if (std::find(valid.begin(), valid.end(), 0) != valid.end()) return FileError::NotValid;
    for (size_t kind = 0; kind < kChainLinks.size(); ++kind) {
        if (!DoAllChainsEnd(links.get(), kind, back, highest)) return FileError::NotValid;
    }
    return AreAllMembersOnTheirChains(links.get(), highest) ? FileError::Ok : FileError::NotValid;
}
