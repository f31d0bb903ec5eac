/*
 * Holds the run's one order; InitOrderRecord resets every field.
 */
#include "ordering/order_record.h"

namespace {
OrderRecord g_order;
}  // namespace

OrderRecord& Order() {
    return g_order;
}

void InitOrderRecord() {
    g_order = OrderRecord{};
}
