/*
 * Keeps the line records in a slot array where an InUse of 0 marks a free slot. GetLineScreenRect
 * converts both ends to canvas pixels and caches them in the record. The solid drawing, the ghost,
 * the rubber band and the end handles all read those cached ends and offset them by the scroll, so
 * they need a refresh after any zoom or edit of the line. OutlineHalfWidth sizes the screen box
 * from the pen width.
 */
#include "schematic_document/item_line.h"

#include <algorithm>

#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"

namespace wiremill {

namespace {

// Added on every side of the bounds in mils: a line from (0,0) to (100,0) gives (-6,-6) to
// (106,6).
constexpr int32_t kMarginMils = 6;

struct LineSlotTraits {
    static bool IsFree(const SchematicLineRecord& r) { return r.InUse == 0; }
    static void MarkFree(SchematicLineRecord& r) { r.InUse = 0; }
};

RecordArray<SchematicLineRecord, LineSlotTraits> g_lines;

void DrawSegment(gdi::HDC dc, const SchematicLineRecord& l, int32_t dx, int32_t dy) {
    const ViewTransform& v = View();
    gdi::MoveToEx(dc, l.ScreenX1 - v.ScrollX + dx, l.ScreenY1 - v.ScrollY + dy);
    gdi::LineTo(dc, l.ScreenX2 - v.ScrollX + dx, l.ScreenY2 - v.ScrollY + dy);
}

}  // namespace

void InitLines() {
    g_lines.Init();
}

int32_t AddLine(SchematicLineRecord record) {
    // InUse is set on the copy before it is stored, so the stored slot already counts as in use.
    record.InUse = 1;
    return g_lines.Store(record);
}
void DeleteLineRecord(int32_t index) {
    g_lines.Free(index);
}
SchematicLineRecord& LineRecordAt(int32_t index) {
    return g_lines[index];
}
int32_t LineRecordCapacity() {
    return g_lines.Capacity();
}
bool IsLineRecordInUse(int32_t index) {
    return g_lines.IsInUse(index);
}

int32_t OutlineHalfWidth() {
    // The OR with 1 makes the width odd. A width of 4 pixels becomes 5, and 2.5 rounds to 2; a
    // width of 0 becomes 1, 0.5 rounds to 0, and the result is raised to 1.
    const int32_t w = ToCanvas(10) | 1;
    return std::max(1, RoundHalfEven(w / 2.0));
}

void GetLineScreenRect(int32_t index, gdi::Rect* rect) {
    SchematicLineRecord& l = g_lines[index];
    l.ScreenX1 = ToCanvas(l.X1);
    l.ScreenY1 = ToCanvas(l.Y1);
    l.ScreenX2 = ToCanvas(l.X2);
    l.ScreenY2 = ToCanvas(l.Y2);
    // The box reaches one pixel beyond half the pen width, so it covers the full stroke at both
    // ends.
    const int32_t m = OutlineHalfWidth() + 1;
    *rect = {std::min(l.ScreenX1, l.ScreenX2) - m, std::min(l.ScreenY1, l.ScreenY2) - m,
             std::max(l.ScreenX1, l.ScreenX2) + m, std::max(l.ScreenY1, l.ScreenY2) + m};
}

void GetLineAbsRect(int32_t index, gdi::Point* topLeft, gdi::Point* bottomRight) {
    const SchematicLineRecord& l = g_lines[index];
    *topLeft = {std::min(l.X1, l.X2) - kMarginMils, std::min(l.Y1, l.Y2) - kMarginMils};
    *bottomRight = {std::max(l.X1, l.X2) + kMarginMils, std::max(l.Y1, l.Y2) + kMarginMils};
}

void DrawLineItem(gdi::HDC dc, int32_t index, int16_t selected) {
    const DrawingColors& colors = TheDrawingColors();
    // The pen is 10 mils converted to pixels, and at least 1 pixel wide.
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, std::max(1, ToCanvas(10)),
                                   selected ? colors.Selected : colors.WiresAndParts);
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    DrawSegment(dc, g_lines[index], 0, 0);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

void DrawLineGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    DrawSegment(dc, g_lines[index], dx, dy);
}

void DrawRubberBandLine(gdi::HDC dc, const SchematicLineRecord& record) {
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, gdi::Rgb(255, 255, 255));
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);
    // Under the Not mode the destination pixels are inverted, so the white pen colour has no
    // effect on the result.
    const gdi::Rop2 oldMode = gdi::SetROP2(dc, gdi::Rop2::Not);
    DrawSegment(dc, record, 0, 0);
    gdi::SetROP2(dc, oldMode);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

void GetLineEndpointHandleRect(int16_t end, int32_t index, gdi::Rect* rect) {
    const SchematicLineRecord& l = g_lines[index];
    // h is half of zoom x 10, rounded and at least 2. Zoom 1 gives 5, and zoom 0.3 gives 1.5,
    // which rounds to 2. The rectangle is built around the cached end.
    const int32_t h = std::max(2, static_cast<int32_t>(static_cast<int16_t>(RoundHalfEven(CurrentZoom() * 10 / 2))));
    if (end == 1) {
        *rect = {l.ScreenX1 - h, l.ScreenY1 - h, l.ScreenX1 + h, l.ScreenY1 + h};
    } else if (end == 2) {
        *rect = {l.ScreenX2 - h, l.ScreenY2 - h, l.ScreenX2 + h, l.ScreenY2 + h};
    }
}

}  // namespace wiremill
