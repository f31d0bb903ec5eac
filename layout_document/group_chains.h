// Walking the group links of the layout table: up the parents to the outermost group, along a group's
// member chain, and finding the member before another in its chain. Every walk stops at a repeat or
// after as many steps as the table has rows, and reports the fault instead of looping or recursing
// without end: the links are the board's own, and a file or a fault elsewhere could have left them
// broken. Owns the fault count and the member index that a command on many items opens.
#pragma once

#include <cstdint>

#include "layout_document/item_group.h"
#include "layout_document/layout_table.h"

// A walk over group links met a repeat or ran past the table's size: the fault is counted and the
// internal-error box "Invalid group links in <walk>()" is shown. The count is for the tests.
void ReportGroupLinkFault(const char* walk);
int32_t GroupLinkFaultCount();
void ResetGroupLinkFaultCount();

// The most steps any walk over group links may take before it has met a repeat: the rows in use.
int32_t GroupWalkLimit();

// True when the entry is a group row with a record.
bool IsGroupEntry(int32_t entry);
// The first member of a group entry; 0 for anything else.
int32_t FirstMemberOf(int32_t group);
// True when the row is in use and belongs to the group.
bool IsMemberOf(int32_t entry, int32_t group);

// The outermost group that holds the entry (the entry itself when it has no parent). A climb that
// meets a parent that is not a group ends below it; one that repeats is reported and gives the entry.
int32_t OutermostGroupOf(int32_t entry);

// Calls f(member) for each direct member of the group in chain order. The next member is read before
// f runs, so f may relink or free the member. The walk ends at 0 or at a row that does not belong to
// the group (a chain cut short while an undo replays its steps); a repeat is reported and ends it.
template <class F>
void ForEachMemberOf(int32_t group, F f) {
    const int32_t limit = GroupWalkLimit();
    int32_t steps = 0;
    for (int32_t m = FirstMemberOf(group); IsMemberOf(m, group);) {
        if (++steps > limit) {
            ReportGroupLinkFault("ForEachMemberOf");
            return;
        }
        const int32_t next = LayoutEntryAt(m).NextMember;
        f(m);
        m = next;
    }
}

// The member whose next-member link names the entry in the group's chain; 0 when none does (the entry
// is the first member, or not in the chain). While the member index is open the answer comes from it,
// otherwise the chain is walked from its start.
int32_t FindMemberBefore(int32_t group, int32_t entry);

// A command that takes many members out of their chains (deleting a selection, an undo) opens the
// member index: who names each row as next member, made in one walk over the table, so that finding
// the member before another costs no walk of its chain. Opens nest; the last close drops it. While it
// is open every change of a next-member link is noted (the edit operations do that).
void OpenMemberIndex();
void CloseMemberIndex();
void NoteNextMemberLink(int32_t entry, int32_t nextMember);

// Opens the member index for as long as it lives.
class MemberIndexScope {
   public:
    MemberIndexScope() { OpenMemberIndex(); }
    ~MemberIndexScope() { CloseMemberIndex(); }
    MemberIndexScope(const MemberIndexScope&) = delete;
    MemberIndexScope& operator=(const MemberIndexScope&) = delete;
};
