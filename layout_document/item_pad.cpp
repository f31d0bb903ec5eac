/*
 * Stores the board's pads and vias in a slotted record array and draws each one in window pixels.
 * GetPadRecordScreenRect, or GetPadScreenRect, must run at the current zoom before any draw call,
 * because it caches CanvasX and CanvasY in the record and every draw routine reads those cached
 * values less the view's scroll. SetPadColors rebuilds the eight shared brushes, so InitPads or
 * SetPadColors must have run before drawing. DrawPad and DrawPadMaskOpening select only a brush,
 * so they rely on the null pen that PrepareDCForPads leaves selected, and they leave their brush
 * in the dc.
 */
#include "layout_document/item_pad.h"

#include <algorithm>

#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"

namespace {

// Shape doubles as the slot marker: a slot counts as free while its Shape is PadShape::Free (0).
struct PadSlotTraits {
    static bool IsFree(const PadRecord& r) { return r.Shape == PadShape::Free; }
    static void MarkFree(PadRecord& r) { r.Shape = PadShape::Free; }
};

// The colours last handed to SetPadColors and the brushes made from them; a handle of 0 means none.
struct PadColors {
    // The plain colours are kept so that PadTopSmtColor and PadBottomSmtColor can hand them back.
    // The dark brushes exist only for the three item colours and serve DrawPad's darker mode.
    gdi::Colour topSmt = 0;
    gdi::Colour bottomSmt = 0;
    gdi::Colour throughHole = 0;
    gdi::Colour selected = 0;
    gdi::Colour hole = 0;
    gdi::HBRUSH topSmtBrush;
    gdi::HBRUSH bottomSmtBrush;
    gdi::HBRUSH throughHoleBrush;
    gdi::HBRUSH selectedBrush;
    gdi::HBRUSH holeBrush;
    gdi::HBRUSH darkTopSmtBrush;
    gdi::HBRUSH darkBottomSmtBrush;
    gdi::HBRUSH darkThroughHoleBrush;
};

RecordArray<PadRecord, PadSlotTraits> g_pads;
PadColors g_colors;

double Zoom() {
    return static_cast<double>(View().Zoom);
}

int32_t AtLeast1(int32_t value) {
    return std::max<int32_t>(value, 1);
}

// Only a nonzero handle is deleted, and the handle is then zeroed, so a second DeletePadBrushes in
// a row deletes nothing.
void DeleteBrush(gdi::HBRUSH* brush) {
    if (*brush) gdi::DeleteObject(*brush);
    *brush = gdi::HBRUSH{};
}

bool IsThroughHoleShape(int16_t shape) {
    return shape >= PadShape::Via && shape <= PadShape::Square;
}

// Only orientations 1 and 3 keep Size1 across and Size2 down; any other value swaps them. For
// example, Size1 60 and Size2 20 at orientation 2 give a shape 20 mils wide and 60 mils tall.
bool HasSwappedSides(const PadRecord& pad) {
    return pad.Orientation != 1 && pad.Orientation != 3;
}

// Fills the pad's shape, enlarged by `enlarge` mils in each size, with the brush selected in dc.
void FillPadShape(gdi::HDC dc, const PadRecord& pad, int32_t enlarge) {
    // The window position is the cached canvas centre less the scroll, so the record's canvas
    // fields must be current for this zoom.
    int32_t cx = pad.CanvasX - View().ScrollX;
    int32_t cy = pad.CanvasY - View().ScrollY;
    // The half size in pixels is at least 1, so a tiny pad still shows; Size1 60 at zoom 2 gives
    // 60. Square and round shapes use Size1 alone.
    int32_t h1 = AtLeast1(RoundHalfEven(Zoom() * (static_cast<double>(pad.Size1) + enlarge) / 2));
    switch (pad.Shape) {
        case PadShape::Square:
            gdi::Rectangle(dc, cx - h1, cy - h1, cx + h1 + 1, cy + h1 + 1);
            break;
        case PadShape::SmtRect: {
            int32_t h2 = AtLeast1(RoundHalfEven(Zoom() * (static_cast<double>(pad.Size2) + enlarge) / 2));
            int32_t halfWidth = HasSwappedSides(pad) ? h2 : h1;
            int32_t halfHeight = HasSwappedSides(pad) ? h1 : h2;
            gdi::Rectangle(dc, cx - halfWidth, cy - halfHeight, cx + halfWidth + 1, cy + halfHeight + 1);
            break;
        }
        case PadShape::Via:
        case PadShape::Round:
        case PadShape::SmtRound:
            gdi::Ellipse(dc, cx - h1, cy - h1, cx + h1 + 1, cy + h1 + 1);
            break;
        default:
            break;
    }
}

bool IsDrawableShape(int16_t shape) {
    return shape >= PadShape::Via && shape <= PadShape::SmtRound;
}

}  // namespace

void InitPads() {
    g_pads.Init();
    // Start-up has no brushes yet; the handles are forgotten rather than deleted.
    g_colors = PadColors{};
    // Every handle is zero at this point, so the DeletePadBrushes inside SetPadColors deletes
    // nothing, and brushes exist from start-up on.
    SetPadColors(0, 0, 0, 0, 0);
}

void SetPadColors(gdi::Colour topSmtColor, gdi::Colour bottomSmtColor, gdi::Colour throughHoleColor,
                  gdi::Colour selectedColor, gdi::Colour holeColor) {
    g_colors.topSmt = topSmtColor;
    g_colors.bottomSmt = bottomSmtColor;
    g_colors.throughHole = throughHoleColor;
    g_colors.selected = selectedColor;
    g_colors.hole = holeColor;
    // The old brushes are deleted before the new ones are made, so repeated calls do not pile up
    // GDI objects.
    DeletePadBrushes();
    g_colors.topSmtBrush = gdi::CreateSolidBrush(topSmtColor);
    g_colors.bottomSmtBrush = gdi::CreateSolidBrush(bottomSmtColor);
    g_colors.throughHoleBrush = gdi::CreateSolidBrush(throughHoleColor);
    g_colors.selectedBrush = gdi::CreateSolidBrush(selectedColor);
    g_colors.holeBrush = gdi::CreateSolidBrush(holeColor);
    g_colors.darkTopSmtBrush = gdi::CreateSolidBrush(GetDarkerColor(topSmtColor));
    g_colors.darkBottomSmtBrush = gdi::CreateSolidBrush(GetDarkerColor(bottomSmtColor));
    g_colors.darkThroughHoleBrush = gdi::CreateSolidBrush(GetDarkerColor(throughHoleColor));
}

gdi::Colour PadTopSmtColor() {
    return g_colors.topSmt;
}
gdi::Colour PadBottomSmtColor() {
    return g_colors.bottomSmt;
}

void DeletePadBrushes() {
    DeleteBrush(&g_colors.topSmtBrush);
    DeleteBrush(&g_colors.bottomSmtBrush);
    DeleteBrush(&g_colors.throughHoleBrush);
    DeleteBrush(&g_colors.selectedBrush);
    DeleteBrush(&g_colors.holeBrush);
    DeleteBrush(&g_colors.darkTopSmtBrush);
    DeleteBrush(&g_colors.darkBottomSmtBrush);
    DeleteBrush(&g_colors.darkThroughHoleBrush);
}

int32_t AddPad(const PadRecord& record) {
    return g_pads.Store(record);
}
RecordFill<PadRecord> PadRecordFill() {
    return MakeRecordFill<g_pads, PadRecord>();
}

void DeletePadRecord(int32_t index) {
    g_pads.Free(index);
}

PadRecord& PadRecordAt(int32_t index) {
    return g_pads[index];
}

int32_t PadRecordCapacity() {
    return g_pads.Capacity();
}

bool IsPadRecordInUse(int32_t index) {
    return g_pads.IsInUse(index);
}

void GetPadScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect) {
    GetPadRecordScreenRect(g_pads[index], itemRect, repaintRect);
}

void GetPadRecordScreenRect(PadRecord& pad, Rect* itemRect, Rect* repaintRect) {
    // The zoom and the settings read once: the board is read a pad at a time through here.
    const double zoom = Zoom();
    // The canvas centre is written back into the record, which is why the record is taken by
    // non-const reference; the draw calls read it later.
    pad.CanvasX = RoundHalfEven(zoom * pad.X);
    pad.CanvasY = RoundHalfEven(zoom * pad.Y);

    int32_t w = pad.Size1;
    int32_t h = pad.Size2;
    const LayerDisplayFlags& shown = LayerDisplay();
    // In a solder-mask view the rectangle grows by 6 mils in each size, the same 3 mils a side
    // that DrawPadMaskOpening adds. For example, Size1 60 at zoom 2 gives w 66 and hx 66.
    if (shown.TopMask != 0 || shown.BottomMask != 0) {
        w += 6;
        h += 6;
    }
    // In the inner-plane views a through-hole pad shows its anti-pad or thermal, both of this diameter.
    if ((shown.InnerPower != 0 || shown.InnerGround != 0) && pad.Layer == Layer::AllCopper) {
        w = GetAntiPadDiameter(pad);
        h = w;
    }
    const int32_t hx = AtLeast1(RoundHalfEven(zoom * w / 2));

    Rect r;
    // Only SmtRect gets a separate half height; every other shape is a square of half size hx.
    if (pad.Shape == PadShape::SmtRect) {
        const int32_t hy = AtLeast1(RoundHalfEven(zoom * h / 2));
        int32_t halfWidth = HasSwappedSides(pad) ? hy : hx;
        int32_t halfHeight = HasSwappedSides(pad) ? hx : hy;
        r = {pad.CanvasX - halfWidth, pad.CanvasY - halfHeight, pad.CanvasX + halfWidth,
             pad.CanvasY + halfHeight};
    } else {
        r = {pad.CanvasX - hx, pad.CanvasY - hx, pad.CanvasX + hx, pad.CanvasY + hx};
    }
    *itemRect = r;
    // The repaint area takes in the clearance drawn round the pad in a filled plane.
    int32_t grow = RoundHalfEven(zoom * Board().PadClearance + 1);
    *repaintRect = {r.left - grow, r.top - grow, r.right + grow, r.bottom + grow};
}

void GetPadAbsRect(int32_t index, Rect* bounds) {
    const PadRecord& pad = g_pads[index];
    int32_t sx = HasSwappedSides(pad) ? pad.Size2 : pad.Size1;
    int32_t sy = HasSwappedSides(pad) ? pad.Size1 : pad.Size2;
    // Half sizes round half to even, so an odd size loses a mil: a size of 25 gives a half of 12
    // and bounds 24 wide.
    int32_t halfX = RoundHalfEven(sx / 2.0);
    int32_t halfY = RoundHalfEven(sy / 2.0);
    *bounds = {pad.X - halfX, pad.Y - halfY, pad.X + halfX, pad.Y + halfY};
}

void GetPadBoundsRect(int32_t index, Rect* bounds) {
    GetPadAbsRect(index, bounds);
}

// The null pen stays selected for DrawPad and DrawPadMaskOpening, so their shapes get no outline.
void PrepareDCForPads(gdi::HDC dc) {
    gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
}

void DrawPad(gdi::HDC dc, int32_t index, int16_t selected, int16_t darker) {
    const PadRecord& pad = g_pads[index];
    if (!IsDrawableShape(pad.Shape)) return;
    gdi::HBRUSH brush;
    // Selection overrides everything else. Through-hole shapes then take their colour whatever
    // their Layer, and a surface-mount pad on any layer other than TopCopper takes the bottom
    // colour.
    if (selected != 0) {
        brush = g_colors.selectedBrush;
    } else if (IsThroughHoleShape(pad.Shape)) {
        brush = darker != 0 ? g_colors.darkThroughHoleBrush : g_colors.throughHoleBrush;
    } else if (pad.Layer == Layer::TopCopper) {
        brush = darker != 0 ? g_colors.darkTopSmtBrush : g_colors.topSmtBrush;
    } else {
        brush = darker != 0 ? g_colors.darkBottomSmtBrush : g_colors.bottomSmtBrush;
    }
    gdi::SelectObject(dc, brush);
    FillPadShape(dc, pad, 0);
}

void DrawPadMaskOpening(gdi::HDC dc, int32_t index) {
    const PadRecord& pad = g_pads[index];
    if (!IsDrawableShape(pad.Shape)) return;
    gdi::HBRUSH brush;
    if (IsThroughHoleShape(pad.Shape)) {
        brush = g_colors.throughHoleBrush;
    } else if (pad.Layer == Layer::TopCopper) {
        brush = g_colors.topSmtBrush;
    } else {
        brush = g_colors.bottomSmtBrush;
    }
    gdi::SelectObject(dc, brush);
    // The mask opening is the pad grown by 6 mils in each size. It always uses the normal colours,
    // with no selected or darker variant.
    FillPadShape(dc, pad, 6);
}

void DrawPadHighlighted(gdi::HDC dc, int32_t index) {
    const PadRecord& pad = g_pads[index];
    if (!IsDrawableShape(pad.Shape)) return;
    // A brush is made for each call from the current settings colour, then restored and deleted
    // before return; the null pen is left selected.
    gdi::HBRUSH brush = gdi::CreateSolidBrush(Settings().RgbHighlightedNetlist);
    gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    gdi::HBRUSH previous = gdi::SelectObject(dc, brush);
    FillPadShape(dc, pad, 0);
    gdi::SelectObject(dc, previous);
    gdi::DeleteObject(brush);
}

void DrawPadHole(gdi::HDC dc, int32_t index) {
    const PadRecord& pad = g_pads[index];
    if (!IsThroughHoleShape(pad.Shape)) return;
    gdi::SelectObject(dc, g_colors.holeBrush);
    // Drawn 4 mils under the drill so that a thin copper ring stays visible round the hole.
    int32_t r = RoundHalfEven(Zoom() / 10 * (static_cast<double>(pad.Hole) - 40) / 2);
    // For example, Hole 400 (40 mils) at zoom 1 gives (400 - 40) / 10 / 2 = 18 pixels. A drill of
    // 4 mils or less, or a very small zoom, gives under 2 pixels, and no hole is drawn.
    if (r < 2) return;
    int32_t cx = pad.CanvasX - View().ScrollX;
    int32_t cy = pad.CanvasY - View().ScrollY;
    gdi::Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
}

void DrawPadCenterMark(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    const PadRecord& pad = g_pads[index];
    // dx and dy shift the mark from the cached centre in canvas pixels before the scroll is taken
    // off.
    DrawCenterMark(dc, pad.CanvasX + dx - View().ScrollX, pad.CanvasY + dy - View().ScrollY);
}
