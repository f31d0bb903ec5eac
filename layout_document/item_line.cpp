/*
 * Keeps the line records, with free slots marked by Layer -1, and turns them into screen geometry.
 * The screen rectangle procedure scales the endpoints to canvas pixels at the current zoom and
 * caches them in the record. Drawing, the ghost, the rubber band and the endpoint handles all read
 * those cached points less the view's scroll offset, so they must be recomputed after a zoom
 * change. Selected lines take the settings' colour; others take colours borrowed from the pad and
 * legacy component modules.
 */
#include "layout_document/item_line.h"

#include <algorithm>

#include "layout_document/editor_settings.h"
#include "layout_document/item_legacy_component.h"
#include "layout_document/item_pad.h"
#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"

namespace {

struct LineSlotTraits {
    static bool IsFree(const LineRecord& r) { return r.Layer == -1; }
    static void MarkFree(LineRecord& r) { r.Layer = -1; }
};

RecordArray<LineRecord, LineSlotTraits> g_lines;

double Zoom() {
    return static_cast<double>(View().Zoom);
}

// The selected colour comes from the settings, not from the borrowed modules, so a selected line keeps
// the screen's selected colour whatever those modules were last given.
gdi::Colour LineColor(const LineRecord& line, int16_t selected) {
    if (selected) return Settings().RgbSelected;
    // Top mask and top copper take the pad top SMT colour and silkscreen the legacy silkscreen
    // colour. Every other layer takes the pad bottom SMT colour.
    switch (line.Layer) {
        case Layer::Silkscreen:
            return LegacyComponentSilkscreenColor();
        case Layer::TopMask:
        case Layer::TopCopper:
            return PadTopSmtColor();
        default:
            return PadBottomSmtColor();
    }
}

}  // namespace

void InitLines() {
    g_lines.Init();
}

int32_t AddLine(const LineRecord& record) {
    return g_lines.Store(record);
}
RecordFill<LineRecord> LineRecordFill() {
    return MakeRecordFill<g_lines, LineRecord>();
}
void DeleteLineRecord(int32_t index) {
    g_lines.Free(index);
}
LineRecord& LineRecordAt(int32_t index) {
    return g_lines[index];
}
int32_t LineRecordCapacity() {
    return g_lines.Capacity();
}
bool IsLineRecordInUse(int32_t index) {
    return g_lines.IsInUse(index);
}

void GetLineScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect) {
    GetLineRecordScreenRect(g_lines[index], itemRect, repaintRect);
}

void GetLineRecordScreenRect(LineRecord& line, Rect* itemRect, Rect* repaintRect) {
    const double zoom = Zoom();
    // Each coordinate is scaled in double and then rounded; at zoom 0.5, X1 = 300 mils becomes
    // canvas 150.
    line.CanvasX1 = RoundHalfEven(zoom * line.X1);
    line.CanvasY1 = RoundHalfEven(zoom * line.Y1);
    line.CanvasX2 = RoundHalfEven(zoom * line.X2);
    line.CanvasY2 = RoundHalfEven(zoom * line.Y2);

    // An odd pen width is centred on the line, so the box covers the wider half of an even pen too.
    const int32_t oddWidth = RoundHalfEven(zoom * line.Width) | 1;
    const int32_t grow = std::max(1, RoundHalfEven(oddWidth / 2.0)) + 1;
    *itemRect = {std::min(line.CanvasX1, line.CanvasX2) - grow, std::min(line.CanvasY1, line.CanvasY2) - grow,
                 std::max(line.CanvasX1, line.CanvasX2) + grow,
                 std::max(line.CanvasY1, line.CanvasY2) + grow};
    *repaintRect = *itemRect;
}

// Grows the endpoint box by half the width plus one mil, rounded. A width of 10 gives h = 6, so a
// line from (0, 0) to (100, 0) spans {-6, -6, 106, 6}.
void GetLineAbsRect(int32_t index, Rect* bounds) {
    const LineRecord& line = g_lines[index];
    const int32_t h = RoundHalfEven(line.Width / 2.0 + 1);
    *bounds = {std::min(line.X1, line.X2) - h, std::min(line.Y1, line.Y2) - h, std::max(line.X1, line.X2) + h,
               std::max(line.Y1, line.Y2) + h};
}

void DrawLineItem(gdi::HDC dc, int32_t index, int16_t selected) {
    const LineRecord& line = g_lines[index];
    const ViewTransform& v = View();
    // A width that scales below one pixel still draws one pixel wide.
    const int32_t width = std::max(1, RoundHalfEven(Zoom() * line.Width));
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, width, LineColor(line, selected));
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    gdi::MoveToEx(dc, line.CanvasX1 - v.ScrollX, line.CanvasY1 - v.ScrollY);
    gdi::LineTo(dc, line.CanvasX2 - v.ScrollX, line.CanvasY2 - v.ScrollY);
    // The old pen goes back into the DC before the new one is deleted, since a pen still selected
    // into a DC must not be deleted.
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

// Uses whatever pen and mode the caller selected, with both ends offset by dx, dy pixels.
void DrawLineGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    const LineRecord& line = g_lines[index];
    const ViewTransform& v = View();
    gdi::MoveToEx(dc, line.CanvasX1 - v.ScrollX + dx, line.CanvasY1 - v.ScrollY + dy);
    gdi::LineTo(dc, line.CanvasX2 - v.ScrollX + dx, line.CanvasY2 - v.ScrollY + dy);
}

void DrawRubberBandLine(gdi::HDC dc, const LineRecord& line) {
    const ViewTransform& v = View();
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, gdi::Rgb(255, 255, 255));
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    // In NOT mode each pixel is inverted whatever the pen colour, so drawing the same band twice
    // restores the screen.
    const gdi::Rop2 oldMode = gdi::SetROP2(dc, gdi::Rop2::Not);
    gdi::MoveToEx(dc, line.CanvasX1 - v.ScrollX, line.CanvasY1 - v.ScrollY);
    gdi::LineTo(dc, line.CanvasX2 - v.ScrollX, line.CanvasY2 - v.ScrollY);
    gdi::SetROP2(dc, oldMode);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

void GetLineEndpointHandleRect(int16_t end, int32_t index, Rect* rect) {
    const LineRecord& line = g_lines[index];
    // Kept in 32 bits: a wide line at a high zoom has a half size far beyond 16 bits.
    const int32_t s = std::max(2, RoundHalfEven(Zoom() * line.Width / 2.0));
    // end is 1 or 2; any other value leaves rect untouched.
    if (end == 1) {
        *rect = {line.CanvasX1 - s, line.CanvasY1 - s, line.CanvasX1 + s, line.CanvasY1 + s};
    } else if (end == 2) {
        *rect = {line.CanvasX2 - s, line.CanvasY2 - s, line.CanvasX2 + s, line.CanvasY2 + s};
    }
}
