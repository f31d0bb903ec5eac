/*
 * Answers questions about the labels of group records by scanning the layout table's entries from
 * 1 to LayoutHighestUsed. Only groups whose record is in use and whose kind matches are kept.
 * Component labels are Part IDs, split into a prefix and a trailing number for the free-number
 * search; overlay labels are names checked for use and form. Every label comparison ignores case,
 * and excludedGroup is matched against an entry's record index, not its entry number.
 */
#include "layout_document/part_ids.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "layout_document/file_primitives.h"
#include "layout_document/item_group.h"
#include "layout_document/layout_table.h"
#include "layout_document/layout_types.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The group record of a layout entry when the entry is a group of this kind, else nullptr.
const GroupRecord* GroupOfKind(int32_t entry, int16_t groupKind) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    if (row.Kind != ItemKind::Group || !IsGroupRecordInUse(row.RecordIndex)) return nullptr;
    const GroupRecord& group = GroupRecordAt(row.RecordIndex);
    return group.Kind == groupKind ? &group : nullptr;
}

// Returns kTrue at the first match. The entry whose record index equals excludedGroup is skipped,
// so the group being edited never collides with its own label.
int16_t IsLabelInUse(int16_t groupKind, const std::string& label, int32_t excludedGroup) {
    const int32_t highest = LayoutHighestUsed();
    for (int32_t i = 1; i <= highest; ++i) {
        const GroupRecord* group = GroupOfKind(i, groupKind);
        if (group == nullptr || LayoutEntryAt(i).RecordIndex == excludedGroup) continue;
        if (IsSameTextIgnoringCase(group->Label, label)) return kTrue;
    }
    return kFalse;
}

}  // namespace

// Examples: "R12" gives "R" and 12, "R007" gives "R" and 7, "R" gives "R" and 0, and "12" gives ""
// and 12.
void SplitPartID(const std::string& partId, std::string* prefix, int32_t* number) {
    size_t start = partId.size();
    while (start > 0 && IsDigit(partId[start - 1])) --start;
    // Part IDs come from files too, so a digit run may be longer than any number: such a run is
    // treated as no number rather than wrapping round to some unrelated value.
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (size_t i = start; i < partId.size(); ++i) {
        value = value * 10 + (partId[i] - '0');
        // The test after each digit keeps value within int64. "R2147483648" passes 2147483647 on
        // its last digit and comes back whole as the prefix, with number 0.
        if (value > kLimit) {
            *prefix = partId;
            *number = 0;
            return;
        }
    }
    *prefix = partId.substr(0, start);
    *number = static_cast<int32_t>(value);
}

void GetNextFreePartIDNumber(const std::string& prefix, int32_t* number, int32_t excludedGroup) {
    // Numbers beyond the 16-bit range are left out like Part IDs without a number, so the answer
    // always fits the range the search keeps.
    std::vector<bool> used(static_cast<size_t>(kHighestPartIDNumber) + 1, false);
    int32_t highest = 0;
    const int32_t last = LayoutHighestUsed();
    for (int32_t i = 1; i <= last; ++i) {
        const GroupRecord* group = GroupOfKind(i, GroupKind::Component);
        if (group == nullptr || LayoutEntryAt(i).RecordIndex == excludedGroup) continue;
        std::string itsPrefix;
        int32_t itsNumber = 0;
        SplitPartID(group->Label, &itsPrefix, &itsNumber);
        if (itsNumber < 1 || itsNumber > kHighestPartIDNumber || !IsSameTextIgnoringCase(itsPrefix, prefix))
            continue;
        // used has one slot per number from 0 to 32767. Numbers outside 1 to 32767 were skipped
        // above, so the index always stays in range.
        used[static_cast<size_t>(itsNumber)] = true;
        if (itsNumber > highest) highest = itsNumber;
    }
    const int32_t n = *number;
    const bool taken = n >= 1 && n <= kHighestPartIDNumber && used[static_cast<size_t>(n)];
    // With R1, R2 and R4 present, highest is 4. Then 3 is kept because it is free, 5 is kept
    // because it is above the highest, and both 2 and 0 become 3. With no numbered R, highest is 0
    // and the search below is skipped, giving 1; with 1 to 4 all taken, the result is 5.
    if (n != 0 && highest != 0 && (n > highest || !taken)) return;
    for (int32_t k = 1; k <= highest; ++k) {
        if (!used[static_cast<size_t>(k)]) {
            *number = k;
            return;
        }
    }
    *number = highest + 1;
}

int16_t IsPartIDInUse(const std::string& partId, int32_t excludedGroup) {
    return IsLabelInUse(GroupKind::Component, partId, excludedGroup);
}

int16_t IsOverlayNameInUse(const std::string& name, int32_t excludedGroup) {
    return IsLabelInUse(GroupKind::Overlay, name, excludedGroup);
}

int16_t IsOverlayNameValid(const std::string& name) {
    constexpr size_t kLongestOverlayName = 64;
    if (name.empty() || name.size() > kLongestOverlayName) return kFalse;
    for (const char c : name) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!digit && !letter && c != '_') return kFalse;
    }
    return kTrue;
}

int32_t FindComponentByPartID(int32_t firstEntry, const std::string& partId) {
    if (firstEntry == 0) return 0;
    const int32_t highest = LayoutHighestUsed();
    // Entries count from 1, so a negative start is raised to 1. Calling again with the returned
    // entry plus one finds the next match.
    for (int32_t i = std::max(firstEntry, 1); i <= highest; ++i) {
        const GroupRecord* group = GroupOfKind(i, GroupKind::Component);
        if (group != nullptr && IsSameTextIgnoringCase(group->Label, partId)) return i;
    }
    return 0;
}
