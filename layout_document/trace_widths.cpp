/*
 * Keeps the trace widths in a 1-based vector, with a next-row counter and a capacity that grows
 * 100 rows at a time, plus the shared trace colours. AddTraceWidth appends rows, and rows are then
 * read by number or found by width. CreateTracePens and CreateTraceClearancePens each delete every
 * row's pens, work out the pixel widths again from the current zoom, and make three new pens per
 * row. Pens must therefore be remade whenever the zoom or the colours change. FillTraceWidthList
 * reads the rows to build a list ordered by width.
 */
#include "layout_document/trace_widths.h"

#include <algorithm>

#include "layout_document/board_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/layout_types.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"

namespace {

constexpr int16_t kTableGrowth = 100;

// Slot 0 is unused so that rows index the vector directly.
std::vector<TraceWidthEntry> g_rows(1);
// Rows 1 to g_nextRow - 1 are in use, and g_rows always holds g_capacity + 1 slots, so g_nextRow
// never passes g_capacity + 1.
int16_t g_nextRow = 1;
int16_t g_capacity = 0;
TraceColorSet g_colors;
TraceWidthList g_traceTypesList;
// Returned by reference for any row outside the table, so callers read zero widths and null pens
// instead of a missing slot.
const TraceWidthEntry kNoRow{};

// Sets a row's pixel widths for a band of `width` mils at the current zoom.
void SetPixelWidths(TraceWidthEntry& entry, int32_t width) {
    // Each width is at least 1 pixel: at zoom 0.1 an 8-mil band rounds 0.8 to 1, and its half
    // rounds 0.4 to 0, which the max lifts to 1.
    const double zoom = View().Zoom;
    entry.PixelWidth = std::max(1, RoundHalfEven(zoom * width));
    entry.HalfPixelWidth = std::max(1, RoundHalfEven(width / 2.0 * zoom));
}

}  // namespace

void InitTraceWidthTable() {
    DeleteTracePens();
    // DeleteTracePens runs while g_nextRow still covers the old rows, so their pens are released
    // before the counter drops to 1.
    g_rows.assign(1, TraceWidthEntry{});
    g_nextRow = 1;
    g_capacity = 0;
}

int16_t AddTraceWidth(int32_t width) {
    // The first append grows the capacity from 0 to 100, giving a vector of 101 slots; the 101st
    // append grows it to 200.
    if (g_nextRow > g_capacity) {
        g_capacity = static_cast<int16_t>(g_capacity + kTableGrowth);
        g_rows.resize(static_cast<size_t>(g_capacity) + 1);
    }
    const int16_t row = g_nextRow;
    // The cleared row holds null pens, so DeleteTracePens skips it until pens are made for it.
    g_rows[row] = TraceWidthEntry{};
    g_rows[row].Width = width;
    ++g_nextRow;
    return row;
}

int16_t TraceWidthNextRow() {
    return g_nextRow;
}
int16_t TraceWidthCapacity() {
    return g_capacity;
}
bool IsTraceWidthRow(int32_t row) {
    return row >= 1 && row < g_nextRow;
}

const TraceWidthEntry& TraceWidthAt(int32_t row) {
    return IsTraceWidthRow(row) ? g_rows[row] : kNoRow;
}

// A linear scan returning the first row with an equal width; 0 means none, because rows start at
// 1.
int16_t GetTraceWidthRow(int32_t width) {
    for (int16_t row = 1; row < g_nextRow; ++row) {
        if (g_rows[row].Width == width) return row;
    }
    return 0;
}

void SetTraceColors(gdi::Colour topColor, gdi::Colour bottomColor, gdi::Colour selectedColor) {
    g_colors.Top = topColor;
    g_colors.Bottom = bottomColor;
    g_colors.Selected = selectedColor;
    g_colors.DarkerTop = GetDarkerColor(topColor);
    g_colors.DarkerBottom = GetDarkerColor(bottomColor);
    // A pen takes its colour when it is created, so new colours need new pens.
    CreateTracePens();
}

const TraceColorSet& TraceColors() {
    return g_colors;
}

void DeleteTracePens() {
    for (int16_t row = 1; row < g_nextRow; ++row) {
        // The handle is nulled after deletion, so a later delete of the same row does nothing.
        for (gdi::HPEN* pen : {&g_rows[row].TopPen, &g_rows[row].BottomPen, &g_rows[row].SelectedPen}) {
            if (*pen) gdi::DeleteObject(*pen);
            *pen = gdi::HPEN{};
        }
    }
}

void CreateTracePens() {
    // The previous pens are released before their handles are overwritten.
    DeleteTracePens();
    for (int16_t row = 1; row < g_nextRow; ++row) {
        TraceWidthEntry& entry = g_rows[row];
        SetPixelWidths(entry, entry.Width);
        entry.TopPen = gdi::CreatePen(gdi::PenStyle::Solid, entry.PixelWidth, g_colors.Top);
        entry.BottomPen = gdi::CreatePen(gdi::PenStyle::Solid, entry.PixelWidth, g_colors.Bottom);
        entry.SelectedPen = gdi::CreatePen(gdi::PenStyle::Solid, entry.PixelWidth, g_colors.Selected);
    }
}

void CreateTraceClearancePens() {
    DeleteTracePens();
    const gdi::Colour cut = PlaneCutColor();
    for (int16_t row = 1; row < g_nextRow; ++row) {
        TraceWidthEntry& entry = g_rows[row];
        // The band is the trace plus the clearance on both sides: a 10-mil trace with 8 mils of
        // clearance draws 26 mils wide. The selected pen keeps the selected colour.
        SetPixelWidths(entry, entry.Width + 2 * Board().TraceClearance);
        entry.TopPen = gdi::CreatePen(gdi::PenStyle::Solid, entry.PixelWidth, cut);
        entry.BottomPen = gdi::CreatePen(gdi::PenStyle::Solid, entry.PixelWidth, cut);
        entry.SelectedPen = gdi::CreatePen(gdi::PenStyle::Solid, entry.PixelWidth, g_colors.Selected);
    }
}

TraceWidthList& TraceTypesLB() {
    return g_traceTypesList;
}

void FillTraceWidthList(TraceWidthList* list, int16_t units, int16_t row) {
    *list = TraceWidthList{};
    // The rows are not in width order (the narrowest widths were appended last), so the list is
    // ordered by width and each item remembers its row.
    std::vector<int16_t> rows;
    for (int16_t r = 1; r < g_nextRow; ++r) rows.push_back(r);
    // The stable sort keeps rows of equal width in row order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](int16_t a, int16_t b) { return g_rows[a].Width < g_rows[b].Width; });
    for (int16_t r : rows) AddTraceWidthToList(list, r, units);
    // ListIndex stays -1 when no item's data matches the row.
    for (size_t i = 0; i < list->ItemData.size(); ++i) {
        if (list->ItemData[i] == row) {
            list->ListIndex = static_cast<int32_t>(i);
            break;
        }
    }
}

void AddTraceWidthToList(TraceWidthList* list, int16_t row, int16_t units) {
    list->Items.push_back(GetTraceWidthName(row, units));
    list->ItemData.push_back(row);
}

std::string GetTraceWidthName(int16_t row, int16_t units) {
    // A row outside the table names a width of 0.
    return " " + FormatLengthWithUnits(TraceWidthAt(row).Width, units) + " trace";
}
