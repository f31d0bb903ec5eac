/*
 * Keeps the pin records in a slot array and turns each pin into canvas geometry. GetPadScreenRect
 * converts the pin end and both label offsets to canvas pixels at the current zoom and stores them
 * in the record. The hit tests and drawing procedures read those cached values, so
 * GetPadScreenRect must run after a zoom or position change before a pin is tested or drawn. Each
 * label is placed by turning its offset with the pin's orientation and combining the two
 * orientations. Its box then comes from the shared string-box procedure, using the character count
 * of the name or of the decimal number.
 */
#include "schematic_document/item_pin.h"

#include <algorithm>

#include "layout_document/dirty_rect.h"
#include "layout_document/geometry.h"
#include "layout_document/item_trace.h"
#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"
#include "schematic_document/item_text.h"

namespace wiremill {

namespace {

// Half the side of the pin's square in mils; the hit boxes use it whole, while the drawn dot's
// radius is half of it (12.5 mils) at the zoom.
constexpr int32_t kPinHalfMils = 25;

// Slot rules for the record array: a record with InUse 0 counts as free, and freeing also empties
// both strings so a freed slot keeps no text.
struct PinSlotTraits {
    static bool IsFree(const PinRecord& r) { return r.InUse == 0; }
    static void MarkFree(PinRecord& r) {
        r.InUse = 0;
        r.PinName.clear();
        r.SymbolNetName.clear();
    }
};

RecordArray<PinRecord, PinSlotTraits> g_pins;

// A label where it stands on the canvas; its text is the pin's name or number.
struct PlacedLabel {
    gdi::Point Anchor;  // canvas pixels
    int16_t Orientation = 1;
    int32_t Height = 0;
};

// Reads the cached ScreenX/ScreenY and OffsetScreen values, so the result matches the current zoom
// only after GetPadScreenRect; the label's orientation is its own combined with the pin's.
PlacedLabel PlaceLabel(const PinRecord& pin, const PinLabel& label) {
    int32_t dx = label.OffsetScreenX;
    int32_t dy = label.OffsetScreenY;
    TurnOffset(pin.Orientation, &dx, &dy);
    return {{pin.ScreenX + dx, pin.ScreenY + dy}, CombineOrientations(label.Orientation, pin.Orientation), label.Height};
}

// A name label counts only with a non-empty name and its Shown flag set; a number of 0 means no
// number label whatever its flag.
bool IsNameShown(const PinRecord& pin) {
    return !pin.PinName.empty() && pin.Name.Shown != 0;
}
bool IsNumberShown(const PinRecord& pin) {
    return pin.PinNumber != 0 && pin.Number.Shown != 0;
}

// The characters of the number label (the number in decimal, a minus sign before one below 0).
int32_t NumberCharacters(const PinRecord& pin) {
    // Counts the digits of the magnitude plus one for a minus sign: for -123 it starts at 2,
    // becomes 3 at 123 and 4 at 12, matching the four characters of "-123".
    int32_t characters = pin.PinNumber < 0 ? 2 : 1;
    for (int32_t rest = pin.PinNumber < 0 ? -pin.PinNumber : pin.PinNumber; rest >= 10; rest /= 10) ++characters;
    return characters;
}

// Weight 1 and the margin are fixed for pin labels; descender picks the taller box (8/6 of the
// height).
gdi::Rect LabelBox(const PlacedLabel& label, int32_t characters, int16_t descender, double zoom) {
    gdi::Rect box;
    GetStringScreenRect(characters, label.Height, 1, label.Orientation, label.Anchor, descender, kTrue, zoom, &box);
    return box;
}
gdi::Rect NameBox(const PinRecord& pin, int16_t descender, double zoom) {
    return LabelBox(PlaceLabel(pin, pin.Name), static_cast<int32_t>(pin.PinName.size()), descender, zoom);
}
gdi::Rect NumberBox(const PinRecord& pin, int16_t descender, double zoom) {
    return LabelBox(PlaceLabel(pin, pin.Number), NumberCharacters(pin), descender, zoom);
}

}  // namespace

void InitPads() {
    g_pins.Init();
}

int32_t AddPad(PinRecord record) {
    // Marked in use once stored (the store passes the slot by): the copy of a record changed just
    // before would wait on that change.
    const int32_t index = g_pins.Store(record);
    g_pins[index].InUse = 1;
    return index;
}
void DeletePadRecord(int32_t index) {
    g_pins.Free(index);
}
PinRecord& PadRecordAt(int32_t index) {
    return g_pins[index];
}
int32_t PadRecordCapacity() {
    return g_pins.Capacity();
}
int32_t PadRecordFirstFree() {
    return g_pins.FirstFree();
}
bool IsPadRecordInUse(int32_t index) {
    return g_pins.IsInUse(index);
}

void GetPadScreenRect(int32_t index, gdi::Rect* rect) {
    PinRecord& pin = g_pins[index];
    const double zoom = CurrentZoom();
    // Refreshed before the label boxes below, because PlaceLabel reads these cached values.
    pin.ScreenX = ToCanvas(pin.X, zoom);
    pin.ScreenY = ToCanvas(pin.Y, zoom);
    for (PinLabel* label : {&pin.Name, &pin.Number}) {
        label->OffsetScreenX = ToCanvas(label->OffsetX, zoom);
        label->OffsetScreenY = ToCanvas(label->OffsetY, zoom);
    }
    // Dot half size: at zoom 2 it is 25 pixels, giving a 51-pixel square around the pin end; the
    // floor of 1 keeps a box at very small zooms.
    const int32_t u = std::max(1, RoundHalfEven(zoom * kPinHalfMils / 2));
    gdi::Rect r{pin.ScreenX - u, pin.ScreenY - u, pin.ScreenX + u, pin.ScreenY + u};
    // The screen box includes the descender, while the label hit tests use the shorter box without
    // it.
    if (IsNameShown(pin)) r = UnionRects(r, NameBox(pin, kTrue, zoom));
    if (IsNumberShown(pin)) r = UnionRects(r, NumberBox(pin, kTrue, zoom));
    *rect = r;
}

void GetPinAbsRect(int32_t index, gdi::Point* topLeft, gdi::Point* bottomRight) {
    const PinRecord& pin = g_pins[index];
    *topLeft = {pin.X - kPinHalfMils, pin.Y - kPinHalfMils};
    *bottomRight = {pin.X + kPinHalfMils, pin.Y + kPinHalfMils};
}

int16_t IsPointOnPinEnd(int32_t index, gdi::Point point) {
    const PinRecord& pin = g_pins[index];
    // The same square as GetPinAbsRect, converted to canvas pixels; the point is compared in
    // canvas pixels.
    const gdi::Rect r{ToCanvas(pin.X - kPinHalfMils), ToCanvas(pin.Y - kPinHalfMils),
                      ToCanvas(pin.X + kPinHalfMils), ToCanvas(pin.Y + kPinHalfMils)};
    return IsPointInRect(r, point) ? kTrue : kFalse;
}

int16_t IsPointOnPinNameLabel(int32_t index, gdi::Point point) {
    const PinRecord& pin = g_pins[index];
    if (!IsNameShown(pin)) return kFalse;
    return IsPointInRect(NameBox(pin, kFalse, CurrentZoom()), point) ? kTrue : kFalse;
}

int16_t IsPointOnPinNumberLabel(int32_t index, gdi::Point point) {
    const PinRecord& pin = g_pins[index];
    if (!IsNumberShown(pin)) return kFalse;
    return IsPointInRect(NumberBox(pin, kFalse, CurrentZoom()), point) ? kTrue : kFalse;
}

void DrawPad(gdi::HDC dc, int32_t index, int16_t selected) {
    const PinRecord& pin = g_pins[index];
    const ViewTransform& v = View();
    const DrawingColors& colors = TheDrawingColors();
    gdi::HBRUSH brush = gdi::CreateSolidBrush(selected ? colors.Selected : colors.WiresAndParts);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, brush);
    gdi::HPEN oldPen = gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    // r can be 0 at small zooms; h keeps at least a 3-pixel shape, and at a radius of 1 or less a
    // square is drawn instead of a circle.
    const int32_t r = RoundHalfEven(CurrentZoom() * kPinHalfMils / 2);
    const int32_t h = std::max(1, r);
    const int32_t wx = pin.ScreenX - v.ScrollX;
    const int32_t wy = pin.ScreenY - v.ScrollY;
    if (r <= 1) {
        // GDI leaves out the right and bottom edges, so the +1 makes the shape 2h + 1 pixels
        // across, centred on the pin.
        gdi::Rectangle(dc, wx - h, wy - h, wx + h + 1, wy + h + 1);
    } else {
        gdi::Ellipse(dc, wx - h, wy - h, wx + h + 1, wy + h + 1);
    }
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(brush);
}

void DrawPinLabels(gdi::HDC dc, int32_t index, int16_t selected) {
    const PinRecord& pin = g_pins[index];
    if (IsNameShown(pin)) {
        const PlacedLabel l = PlaceLabel(pin, pin.Name);
        DrawStrokeString(dc, pin.PinName, l.Height, 1, l.Orientation, l.Anchor, selected);
    }
    if (IsNumberShown(pin)) {
        const PlacedLabel l = PlaceLabel(pin, pin.Number);
        // std::to_string writes the same characters that NumberCharacters counts for the label's
        // box.
        DrawStrokeString(dc, std::to_string(pin.PinNumber), l.Height, 1, l.Orientation, l.Anchor, selected);
    }
}

void DrawPinCenterMark(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    const PinRecord& pin = g_pins[index];
    const ViewTransform& v = View();
    // dx and dy shift the mark while the pin is being dragged; canvas turns into window pixels by
    // subtracting the scroll.
    DrawCenterMark(dc, pin.ScreenX + dx - v.ScrollX, pin.ScreenY + dy - v.ScrollY);
}

void DrawJunctionDotAt(gdi::HDC dc, int32_t wx, int32_t wy) {
    PrepareDCForTraces(dc);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(TheDrawingColors().Corner);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, brush);
    gdi::HPEN oldPen = gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    // Radius is round(zoom x 20), at least 2, so the dot is at least 5 pixels across; wx and wy
    // are already window pixels, so no scroll is subtracted here.
    const int32_t r = std::max(2, static_cast<int32_t>(static_cast<int16_t>(RoundHalfEven(CurrentZoom() * 40 / 2))));
    gdi::Ellipse(dc, wx - r, wy - r, wx + r + 1, wy + r + 1);
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(brush);
}

void DrawPinJunctionDot(gdi::HDC dc, int32_t index) {
    const PinRecord& pin = g_pins[index];
    const ViewTransform& v = View();
    DrawJunctionDotAt(dc, pin.ScreenX - v.ScrollX, pin.ScreenY - v.ScrollY);
}

}  // namespace wiremill
