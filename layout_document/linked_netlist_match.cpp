/*
 * Links the netlist's part rows to the board's component groups by Part ID and looks up the net at
 * a part's pin. PartIDHash is a cheap prefilter: MatchNetListPartsToComponents compares full texts
 * only where a part row's stored Hash equals the hash of a group's label, so every row's Hash must
 * already be set from its PartID. The lookups scan the tables in row order and take the first hit.
 */
#include "layout_document/linked_netlist_match.h"

#include "layout_document/file_primitives.h"
#include "layout_document/item_group.h"
#include "layout_document/layout_table.h"
#include "layout_document/linked_netlist.h"

int16_t PartIDHash(const std::string& partId) {
    // Summed over the capitals' codes, so that a letter and its capital add the same amount for every
    // pair the code page holds: s, oe and z with caron differ from their capitals in bit 4.
    uint16_t sum = 0;
    // Example: "R12" adds 18 + 17 + 18 = 53, and "r12" adds the same. Only five bits of each code
    // count, so a digit and a letter can add the same amount ('2' and 'R' both add 18); a match
    // still needs the text comparison.
    for (uint8_t c : TextToWindows1252(UpperCaseText(partId))) sum = static_cast<uint16_t>(sum + (c & 31));
    return static_cast<int16_t>(sum);
}

void MatchNetListPartsToComponents() {
    const int32_t parts = LinkedPartCount();
    for (int32_t p = 1; p <= parts; ++p) {
        LinkedNetListPart& part = MutableLinkedPart(p);
        // Every row is reset first, so a part whose component has gone reads 0 rather than a stale
        // entry.
        part.MatchedEntry = 0;
        part.IsDuplicate = 0;
    }
    const int32_t last = LayoutHighestUsed();
    for (int32_t entry = 1; entry <= last; ++entry) {
        const LayoutEntry& e = LayoutEntryAt(entry);
        if (e.Kind != ItemKind::Group) continue;
        const GroupRecord& group = GroupRecordAt(e.RecordIndex);
        if (group.Kind != GroupKind::Component) continue;
        const int16_t hash = PartIDHash(group.Label);
        for (int32_t p = 1; p <= parts; ++p) {
            LinkedNetListPart& part = MutableLinkedPart(p);
            if (part.Hash != hash || !IsSameTextIgnoringCase(part.PartID, group.Label)) continue;
            // Example: groups at entries 5 and 9 are both labelled R1. Entry 5 sets MatchedEntry
            // to 5; entry 9 finds it set, marks the duplicate and overwrites it with 9. The break
            // means only the first part row with a given Part ID is ever matched.
            if (part.MatchedEntry != 0) part.IsDuplicate = kTrue;
            part.MatchedEntry = entry;
            break;
        }
    }
}

int32_t FindLinkedPartIgnoringCase(const std::string& partId) {
    const int32_t parts = LinkedPartCount();
    for (int32_t p = 1; p <= parts; ++p) {
        if (IsSameTextIgnoringCase(LinkedPartAt(p).PartID, partId)) return p;
    }
    return 0;
}

int32_t GetNetOfComponentPin(const std::string& partId, int16_t pinNumber, std::string* netName,
                             std::string* partValue, std::string* pinName) {
    // The outputs are cleared up front, so every failed lookup leaves them empty; all three
    // pointers must be non-null.
    netName->clear();
    partValue->clear();
    pinName->clear();
    const int32_t part = FindLinkedPartIgnoringCase(partId);
    if (part == 0) return 0;
    const int32_t connections = LinkedConnectionCount();
    // The first connection in row order with this part and pin wins; a net number outside the
    // table gives an empty name through LinkedNetAt.
    for (int32_t c = 1; c <= connections; ++c) {
        const LinkedNetListConnection& row = LinkedConnectionAt(c);
        if (row.Part != part || row.PinNumber != pinNumber) continue;
        *netName = LinkedNetAt(row.Net).Name;
        *partValue = LinkedPartAt(part).Value;
        *pinName = row.PinName;
        return row.Net;
    }
    return 0;
}
