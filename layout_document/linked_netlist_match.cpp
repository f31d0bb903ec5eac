#include "layout_document/linked_netlist_match.h"

#include "layout_document/item_group.h"
#include "layout_document/layout_table.h"
#include "layout_document/linked_netlist.h"

namespace {

// Lower case of a Windows-1252 character code, as the program compares Part IDs.
unsigned char LowerAnsi(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
    if (c == 0x9F) return 0xFF;
    return c;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAnsi(static_cast<unsigned char>(a[i])) != LowerAnsi(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

int16_t PartIDHash(const std::string& partId) {
    uint16_t sum = 0;
    for (unsigned char c : partId) sum = static_cast<uint16_t>(sum + (c & 31));
    return static_cast<int16_t>(sum);
}

void MatchNetListPartsToComponents() {
    const int32_t parts = LinkedPartCount();
    for (int32_t p = 1; p <= parts; ++p) {
        LinkedNetListPart& part = MutableLinkedPart(p);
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
            if (part.Hash != hash || !EqualIgnoringCase(part.PartID, group.Label)) continue;
            if (part.MatchedEntry != 0) part.IsDuplicate = kTrue;
            part.MatchedEntry = entry;
            break;
        }
    }
}

int32_t FindLinkedPartIgnoringCase(const std::string& partId) {
    const int32_t parts = LinkedPartCount();
    for (int32_t p = 1; p <= parts; ++p) {
        if (EqualIgnoringCase(LinkedPartAt(p).PartID, partId)) return p;
    }
    return 0;
}

int32_t GetNetOfComponentPin(const std::string& partId, int16_t pinNumber, std::string* netName,
                             std::string* partValue, std::string* pinName) {
    netName->clear();
    partValue->clear();
    pinName->clear();
    const int32_t part = FindLinkedPartIgnoringCase(partId);
    if (part == 0) return 0;
    const int32_t connections = LinkedConnectionCount();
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
