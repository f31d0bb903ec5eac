// The layout table's rows as one array, for the passes that visit every row at once (the links check
// after a layout file is read). Read only; valid until the table next grows or is cleared.
#pragma once

#include "layout_document/layout_table.h"

// Rows 1 to LayoutCapacity() of the table (row 0 is never used); null while the table is empty.
const LayoutEntry* LayoutRows();
