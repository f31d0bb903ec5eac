#include "layout_document/linked_netlist.h"

#include <vector>

namespace {

// A 1-based table: slot 0 is never used; `next` is the row count plus 1. Capacity grows by 100
// rows when an append finds it full; emptying keeps one empty row.
template <class Row>
struct Table {
    std::vector<Row> rows = std::vector<Row>(2);
    int32_t capacity = 1;
    int32_t next = 1;

    void Empty() {
        rows.assign(2, Row{});
        rows.shrink_to_fit();
        capacity = 1;
        next = 1;
    }
    int32_t Count() const { return next - 1; }
    int32_t Append(const Row& row) {
        if (next > capacity) {
            capacity += 100;
            rows.resize(static_cast<size_t>(capacity) + 1);
        }
        rows[next] = row;
        return next++;
    }
    bool Has(int32_t row) const { return row >= 1 && row < next; }
};

Table<LinkedNetListPart> g_parts;
Table<LinkedNetListNet> g_nets;
Table<LinkedNetListConnection> g_connections;
std::string g_lastError;

// What a number outside a table reads as; reset before every hand-out so that nothing written into
// it survives.
template <class Row>
Row& OutsideRow() {
    static Row row;
    row = Row{};
    return row;
}

}  // namespace

void InitNetList() {
    ClearNetList();
    g_lastError.clear();
}

void ClearNetList() {
    g_parts.Empty();
    g_nets.Empty();
    g_connections.Empty();
}

int32_t AddLinkedPart(const LinkedNetListPart& part) {
    return g_parts.Append(part);
}
int32_t AddLinkedNet(const LinkedNetListNet& net) {
    return g_nets.Append(net);
}
int32_t AddLinkedConnection(const LinkedNetListConnection& connection) {
    return g_connections.Append(connection);
}

int32_t LinkedPartCount() {
    return g_parts.Count();
}
int32_t LinkedNetCount() {
    return g_nets.Count();
}
int32_t LinkedConnectionCount() {
    return g_connections.Count();
}

const LinkedNetListPart& LinkedPartAt(int32_t part) {
    return MutableLinkedPart(part);
}
const LinkedNetListNet& LinkedNetAt(int32_t net) {
    return MutableLinkedNet(net);
}
const LinkedNetListConnection& LinkedConnectionAt(int32_t connection) {
    return MutableLinkedConnection(connection);
}

LinkedNetListPart& MutableLinkedPart(int32_t part) {
    return g_parts.Has(part) ? g_parts.rows[part] : OutsideRow<LinkedNetListPart>();
}
LinkedNetListNet& MutableLinkedNet(int32_t net) {
    return g_nets.Has(net) ? g_nets.rows[net] : OutsideRow<LinkedNetListNet>();
}
LinkedNetListConnection& MutableLinkedConnection(int32_t connection) {
    return g_connections.Has(connection) ? g_connections.rows[connection]
                                         : OutsideRow<LinkedNetListConnection>();
}

std::string& LastNetListError() {
    return g_lastError;
}
