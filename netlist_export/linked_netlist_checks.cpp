#include "netlist_export/linked_netlist_checks.h"

#include <vector>

#include "layout_document/linked_netlist.h"
#include "layout_document/linked_netlist_match.h"

const char* const kNetChainsMessage = "Net connections are not linked together correctly.";

int32_t FindLinkedPart(const std::string& partId) {
    const int32_t count = LinkedPartCount();
    for (int32_t i = 1; i <= count; ++i)
        if (LinkedPartAt(i).PartID == partId) return i;
    return 0;
}

int32_t FindLinkedNet(const std::string& name) {
    const int32_t count = LinkedNetCount();
    for (int32_t i = 1; i <= count; ++i)
        if (LinkedNetAt(i).Name == name) return i;
    return 0;
}

int32_t FindOrAddLinkedPart(const std::string& partId) {
    int32_t found = FindLinkedPart(partId);
    if (found != 0) return found;
    LinkedNetListPart part;
    part.PartID = partId;
    part.Hash = PartIDHash(partId);
    return AddLinkedPart(part);
}

int16_t CheckNetChains() {
    const int32_t connections = LinkedConnectionCount();
    const int32_t nets = LinkedNetCount();
    // The net whose walk first passed each row. Meeting a row of the same walk again is a loop; meeting
    // one of an earlier net's walk continues at that net's end, which is already known to lie in the
    // table. So every row is stepped over once and every walk ends.
    std::vector<int32_t> walkedBy(static_cast<size_t>(connections) + 1, 0);
    for (int32_t i = 1; i <= nets; ++i) {
        int32_t c = LinkedNetAt(i).FirstConnection;
        bool broken = false;
        while (c >= 1 && c <= connections) {
            const int32_t earlier = walkedBy[c];
            if (earlier == i) {
                broken = true;
                break;
            }
            if (earlier != 0) {
                c = LinkedNetAt(earlier).LastConnection;
                break;
            }
            walkedBy[c] = i;
            const int32_t next = LinkedConnectionAt(c).NextConnection;
            if (next == 0) break;
            c = next;
        }
        if (broken || c < 1 || c > connections) {
            LastNetListError() = kNetChainsMessage;
            return 114;
        }
        MutableLinkedNet(i).LastConnection = c;
    }
    return 0;
}

int16_t CheckNetTableConsistency() {
    const int32_t connections = LinkedConnectionCount();
    const int32_t parts = LinkedPartCount();
    const int32_t nets = LinkedNetCount();
    for (int32_t i = 1; i <= nets; ++i) {
        int32_t c = LinkedNetAt(i).FirstConnection;
        // A chain whose rows all carry net i cannot share rows with another net's chain, so the
        // walks together step over each row at most once; the limit guards a loop all the same.
        for (int32_t steps = 0; c != 0; ++steps) {
            if (c < 1 || c > connections || steps >= connections) return -1;
            const LinkedNetListConnection& row = LinkedConnectionAt(c);
            if (row.Net != i || row.Part < 1 || row.Part > parts || row.PinNumber < 1) return -1;
            c = row.NextConnection;
        }
    }
    return 0;
}
