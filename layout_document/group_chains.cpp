/*
 * Checks and bounded walks over the group links of layout rows, with a fault counter and a reverse
 * index of next-member links. ReportGroupLinkFault counts each fault and shows it, and the walks
 * bound their steps by GroupWalkLimit. The outermost OpenMemberIndex builds a table of the rows
 * that name each row as next member, made by counting and then placing. NoteNextMemberLink adds
 * the links made while that table is open. FindMemberBefore answers from the index while Opens is
 * above zero and otherwise walks the group's chain.
 */
#include "layout_document/group_chains.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/message_box.h"

namespace {

// Faults reported since the last reset; only ReportGroupLinkFault raises it.
int32_t g_faults = 0;

// Who names each row as next member (see OpenMemberIndex). Rows 1..Rows have theirs in
// Naming[First[row] .. First[row + 1] - 1]; a link set while the index is open is added to Noted under
// the row it names. A list may name rows that have since been freed or relinked: every user checks the
// row itself.
struct MemberIndex {
    // Nesting depth of the open calls; the index holds data only while this is above 0.
    int32_t Opens = 0;
    // Highest used row when the index was built; rows above it appear only in Noted.
    int32_t Rows = 0;
    // Holds Rows + 2 offsets, so that First[row + 1] exists for row = Rows.
    std::vector<int32_t> First;
    std::vector<int32_t> Naming;
    std::unordered_map<int32_t, std::vector<int32_t>> Noted;
};

MemberIndex g_members;

// Checks against the live row, since the index may hold namers that are out of date.
bool NamesAsNext(int32_t candidate, int32_t group, int32_t entry) {
    return IsMemberOf(candidate, group) && LayoutEntryAt(candidate).NextMember == entry;
}

// Rows from the built table are tried first, in row order, then noted links in the order they were
// noted; the first that still names the entry wins.
int32_t FindMemberBeforeInIndex(int32_t group, int32_t entry) {
    const MemberIndex& index = g_members;
    if (entry >= 1 && entry <= index.Rows) {
        const auto at = static_cast<size_t>(entry);
        for (int32_t k = index.First[at]; k < index.First[at + 1]; ++k) {
            const int32_t candidate = index.Naming[static_cast<size_t>(k)];
            if (NamesAsNext(candidate, group, entry)) return candidate;
        }
    }
    const auto noted = index.Noted.find(entry);
    if (noted == index.Noted.end()) return 0;
    for (int32_t candidate : noted->second) {
        if (NamesAsNext(candidate, group, entry)) return candidate;
    }
    return 0;
}

}  // namespace

void ReportGroupLinkFault(const char* walk) {
    ++g_faults;
    platform::ShowInternalError(std::string("Invalid group links in ") + walk + "()");
}

int32_t GroupLinkFaultCount() {
    return g_faults;
}

void ResetGroupLinkFaultCount() {
    g_faults = 0;
}

int32_t GroupWalkLimit() {
    return LayoutHighestUsed();
}

bool IsGroupEntry(int32_t entry) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    return row.Kind == ItemKind::Group && IsGroupRecordInUse(row.RecordIndex);
}

int32_t FirstMemberOf(int32_t group) {
    return IsGroupEntry(group) ? GroupRecordAt(LayoutEntryAt(group).RecordIndex).FirstMember : 0;
}

bool IsMemberOf(int32_t entry, int32_t group) {
    return group != 0 && IsLayoutEntryInUse(entry) && LayoutEntryAt(entry).Parent == group;
}

// Example: entry 5 with parent 3, whose parent is 0, gives 3. Each climb is one step; more climbs
// than the limit mean a cycle, and the entry itself is returned.
int32_t OutermostGroupOf(int32_t entry) {
    const int32_t limit = GroupWalkLimit();
    int32_t current = entry;
    for (int32_t steps = 0; IsGroupEntry(LayoutEntryAt(current).Parent); ++steps) {
        if (steps >= limit) {
            ReportGroupLinkFault("OutermostGroupOf");
            return entry;
        }
        current = LayoutEntryAt(current).Parent;
    }
    return current;
}

int32_t FindMemberBefore(int32_t group, int32_t entry) {
    if (!IsGroupEntry(group)) return 0;
    if (g_members.Opens > 0) return FindMemberBeforeInIndex(group, entry);
    const int32_t limit = GroupWalkLimit();
    int32_t steps = 0;
    for (int32_t m = FirstMemberOf(group); IsMemberOf(m, group); m = LayoutEntryAt(m).NextMember) {
        if (LayoutEntryAt(m).NextMember == entry) return m;
        // A chain longer than the rows in use must repeat, so it is reported and 0 is returned.
        if (++steps > limit) {
            ReportGroupLinkFault("FindMemberBefore");
            return 0;
        }
    }
    return 0;
}

void OpenMemberIndex() {
    // Only the outermost open builds the index; nested opens just raise the count.
    if (g_members.Opens++ > 0) return;
    MemberIndex& index = g_members;
    const int32_t rows = LayoutHighestUsed();
    index.Rows = rows;
    index.First.assign(static_cast<size_t>(rows) + 2, 0);
    const auto nextOf = [rows](int32_t i) {
        const LayoutEntry& row = LayoutEntryAt(i);
        // Free rows, and links outside 1..rows, name nobody.
        const int32_t next = row.Kind == ItemKind::Free ? 0 : row.NextMember;
        return next >= 1 && next <= rows ? next : 0;
    };
    // Counting pass, then each row's namers in row order.
    for (int32_t i = 1; i <= rows; ++i) {
        // Each link is counted in the slot after the row it names, so the running sum below turns
        // the counts into start offsets.
        if (const int32_t next = nextOf(i); next != 0) ++index.First[static_cast<size_t>(next) + 1];
    }
    // Example with rows = 4 and links 1→3, 2→3, 4→1: the counts make First [0,0,1,0,2,0] and the
    // sum [0,0,1,1,3,3], so row 1's namers sit in Naming[0..0] = {4} and row 3's in Naming[1..2] =
    // {1, 2}.
    for (size_t n = 1; n < index.First.size(); ++n) index.First[n] += index.First[n - 1];
    index.Naming.assign(static_cast<size_t>(index.First.back()), 0);
    // fill holds, for each row, the next free position in Naming, starting at that row's offset.
    std::vector<int32_t> fill(index.First.begin(), index.First.end() - 1);
    for (int32_t i = 1; i <= rows; ++i) {
        if (const int32_t next = nextOf(i); next != 0)
            index.Naming[static_cast<size_t>(fill[static_cast<size_t>(next)]++)] = i;
    }
}

void CloseMemberIndex() {
    // A close without an open is ignored; the last close drops the index and every noted link.
    if (g_members.Opens == 0 || --g_members.Opens > 0) return;
    g_members = MemberIndex{};
}

void NoteNextMemberLink(int32_t entry, int32_t nextMember) {
    // Ignored while the index is closed or for a zero link; a row noted more than once is still
    // checked by NamesAsNext, so a repeat cannot give a wrong answer.
    if (g_members.Opens > 0 && nextMember != 0) g_members.Noted[nextMember].push_back(entry);
}
