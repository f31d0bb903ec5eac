#include "layout_document/item_trace.h"

#include <algorithm>

#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"

namespace {

struct TraceSlotTraits {
    static bool IsFree(const TraceRecord& r) { return r.WidthRow == 0; }
    static void MarkFree(TraceRecord& r) { r.WidthRow = 0; }
};

RecordArray<TraceRecord, TraceSlotTraits> g_traces;

// The widths the table is built from, in row order. The row numbers are what the layout file stores,
// which is why the three narrowest widths, added in later versions, sit after 150 mils.
constexpr int32_t kWidthsInRowOrder[] = {10, 12,  15,  20,  25, 30, 40,  50,  60,
                                         80, 100, 120, 150, 8,  7,  200, 250, 6};
constexpr int32_t kStartWidth = 10;

Rect BoxOf(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Rect Grown(const Rect& r, int32_t by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

void DrawTraceLine(gdi::HDC dc, const TraceRecord& t, gdi::HPEN pen) {
    const ViewTransform& v = View();
    gdi::HPEN old = gdi::SelectObject(dc, pen);
    gdi::MoveToEx(dc, t.End1CanvasX - v.ScrollX, t.End1CanvasY - v.ScrollY);
    gdi::LineTo(dc, t.End2CanvasX - v.ScrollX, t.End2CanvasY - v.ScrollY);
    gdi::SelectObject(dc, old);
}

}  // namespace

void InitTraces() {
    g_traces.Init();
    InitTraceWidthTable();
    for (int32_t width : kWidthsInRowOrder) AddTraceWidth(width);
    SetTraceColors(0, 0, 0);
    FillTraceWidthList(&TraceTypesLB(), Settings().DisplayUnits, GetTraceWidthRow(kStartWidth));
}

int32_t AddTrace(const TraceRecord& record) {
    return g_traces.Store(record);
}
RecordFill<TraceRecord> TraceRecordFill() {
    return MakeRecordFill<g_traces, TraceRecord>();
}
void DeleteTraceRecord(int32_t index) {
    g_traces.Free(index);
}
TraceRecord& TraceRecordAt(int32_t index) {
    return g_traces[index];
}
int32_t TraceRecordCapacity() {
    return g_traces.Capacity();
}
bool IsTraceRecordInUse(int32_t index) {
    return g_traces.IsInUse(index);
}

void GetTraceScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect) {
    TraceRecord& t = g_traces[index];
    const Point p1 = GetItemSPos(t.End1);
    const Point p2 = GetItemSPos(t.End2);
    t.End1CanvasX = p1.x;
    t.End1CanvasY = p1.y;
    t.End2CanvasX = p2.x;
    t.End2CanvasY = p2.y;

    // An odd pen width is centred on the line, so the box covers the wider half of an even pen too.
    const int32_t oddWidth = TraceWidthAt(t.WidthRow).PixelWidth | 1;
    const int32_t half = std::max(1, RoundHalfEven(oddWidth / 2.0));
    *itemRect = Grown(BoxOf(p1, p2), half + 1);

    const double zoom = View().Zoom;
    int32_t clearance = 0;
    if (t.PlaneClearance == -1) {
        clearance = RoundHalfEven(zoom * Board().TraceClearance + 1);
    } else if (t.PlaneClearance > 0) {
        clearance = RoundHalfEven(zoom * t.PlaneClearance + 1);
    }
    *repaintRect = Grown(*itemRect, clearance);
}

void GetTraceBoundsRect(int32_t index, Rect* rect) {
    const TraceRecord& t = g_traces[index];
    const int32_t half = RoundHalfEven(TraceWidthAt(t.WidthRow).Width / 2.0);
    *rect = Grown(BoxOf(GetItemAPos(t.End1), GetItemAPos(t.End2)), half);
}

void PrepareDCForTraces(gdi::HDC) {
    // The platform's device contexts always map one unit to one device pixel, the text mapping mode
    // this procedure sets on other platforms, so there is nothing to change.
}

void DrawTrace(gdi::HDC dc, int32_t index, int16_t selected, int16_t darker) {
    const TraceRecord& t = g_traces[index];
    const TraceWidthEntry& row = TraceWidthAt(t.WidthRow);
    if (darker) {
        // The rubber segment: no minimum width, a pen of width 0 still draws one pixel.
        const TraceColorSet& c = TraceColors();
        const int32_t width = RoundHalfEven(static_cast<double>(View().Zoom) * row.Width);
        gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, width,
                                       t.Layer == Layer::TopCopper ? c.DarkerTop : c.DarkerBottom);
        DrawTraceLine(dc, t, pen);
        gdi::DeleteObject(pen);
        return;
    }
    gdi::HPEN pen = selected ? row.SelectedPen : (t.Layer == Layer::TopCopper ? row.TopPen : row.BottomPen);
    if (pen) DrawTraceLine(dc, t, pen);
}

void DrawTracePourClearance(gdi::HDC dc, int32_t index) {
    const TraceRecord& t = g_traces[index];
    const TraceWidthEntry& row = TraceWidthAt(t.WidthRow);
    if (t.PlaneClearance == -1) {
        // Between the renderer's two pen calls the bottom pen is the board clearance's cut pen.
        if (row.BottomPen) DrawTraceLine(dc, t, row.BottomPen);
    } else if (t.PlaneClearance > 0) {
        const int32_t width =
            std::max(1, RoundHalfEven(static_cast<double>(View().Zoom) * (2 * t.PlaneClearance + row.Width)));
        gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, width, PlaneCutColor());
        DrawTraceLine(dc, t, pen);
        gdi::DeleteObject(pen);
    }
}
