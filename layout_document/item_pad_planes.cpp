/*
 * Derives, from a pad's drill, sizes and PlaneConnections bits, the anti-pads, thermal rings,
 * thermal corner cuts and clearance cuts round the pad, and paints them in window pixels about the
 * pad's cached canvas centre. The pad module must already have refreshed that centre for the
 * current zoom. Each Get...Geometry function works its sizes out in mils and then scales them by
 * the zoom. The Draw... routines call these functions, skip shapes too small to show, and paint
 * with the caller's colour or with PlaneCutColor. DrawPadPourConnection picks the routine for the
 * pad's shape. That routine reads the two bits for its side through PourBitsOfSide: 0 cuts a
 * clearance, and the thermal value cuts a thermal.
 */
#include "layout_document/item_pad_planes.h"

#include <algorithm>
#include <cmath>

#include "layout_document/board_settings.h"
#include "layout_document/view_transform.h"

namespace {

double Zoom() {
    return static_cast<double>(View().Zoom);
}

int32_t AtLeast1(int32_t value) {
    return std::max<int32_t>(value, 1);
}

int32_t ZoomedRound(double mils) {
    return RoundHalfEven(Zoom() * mils);
}

// The size classes of gaps and spokes go by the drill in whole mils.
int32_t DrillMils(const PadRecord& pad) {
    // Hole is in tenths of a mil, so 354 gives 35.4 and rounds to 35.
    return RoundHalfEven(pad.Hole / 10.0);
}

bool IsThroughHoleShape(int16_t shape) {
    return shape >= PadShape::Via && shape <= PadShape::Square;
}

int32_t WindowX(const PadRecord& pad) {
    return pad.CanvasX - View().ScrollX;
}
int32_t WindowY(const PadRecord& pad) {
    return pad.CanvasY - View().ScrollY;
}

// Hole / 20 is the drill radius in mils, and the ring lies 9 mils outside it, so Hole 400 gives
// 29.
double InnerRingRadiusMils(const PadRecord& pad) {
    return pad.Hole / 20.0 + 9;
}

double InnerHalfGapMils(const PadRecord& pad) {
    int32_t drill = DrillMils(pad);
    // Drills under 25 mils get an 18-mil gap, drills under 100 mils a 23-mil gap, and larger
    // drills 33 mils. A 40-mil drill gives 23, a half gap of 11.5.
    int32_t gap = drill < 25 ? 18 : (drill < 100 ? 23 : 33);
    return gap / 2.0;
}

// The pour ring lies 6 mils outside the pad edge, so Size1 60 gives 36.
double PourRingRadiusMils(const PadRecord& pad) {
    return (pad.Size1 + 12) / 2.0;
}
double PourHalfGapMils(const PadRecord& pad) {
    // A 40-mil drill has a spoke of 15 mils, so the half gap is (15 + 12) / 2 = 13.5.
    return (GetPourSpokeWidth(pad) + 12) / 2.0;
}

// Where the ring meets the edge of a spoke gap, along the other axis. A gap as wide as the ring has no
// such point; callers draw no ring then, and the value here is only kept finite.
double SpokeOffsetMils(double ringRadius, double halfGap) {
    // For example, a ring of 29 and a half gap of 11.5 give sqrt(841 - 132.25), about 26.6 mils.
    return std::sqrt(std::max(0.0, ringRadius * ringRadius - halfGap * halfGap));
}

void FillDisk(gdi::HDC dc, int32_t cx, int32_t cy, int32_t r, gdi::Colour colour) {
    // Each fill makes its own brush, selects the null pen, restores the previous brush and deletes
    // its own; the null pen stays selected.
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    gdi::HBRUSH previous = gdi::SelectObject(dc, brush);
    gdi::Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
    gdi::SelectObject(dc, previous);
    gdi::DeleteObject(brush);
}

void FillRectangles(gdi::HDC dc, const Rect* rects, int count, gdi::Colour colour) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    gdi::HBRUSH previous = gdi::SelectObject(dc, brush);
    for (int i = 0; i < count; ++i) {
        gdi::Rectangle(dc, rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
    }
    gdi::SelectObject(dc, previous);
    gdi::DeleteObject(brush);
}

// Four arcs of the circle of radius r, leaving gaps of half width g centred on the axes; s is where
// each arc ends along the other axis.
void DrawThermalRing(gdi::HDC dc, int32_t cx, int32_t cy, int32_t penWidth, int32_t r, int32_t g, int32_t s,
                     gdi::Colour colour) {
    // The pen width is the ring's thickness. In GDI's default counter-clockwise direction, the
    // four calls draw the upper-right, upper-left, lower-left and lower-right quarters in turn,
    // each stopping g pixels short of an axis.
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, penWidth, colour);
    gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
    gdi::HPEN previous = gdi::SelectObject(dc, pen);
    int32_t left = cx - r, top = cy - r, right = cx + r + 1, bottom = cy + r + 1;
    gdi::Arc(dc, left, top, right, bottom, cx + s, cy - g, cx + g, cy - s);
    gdi::Arc(dc, left, top, right, bottom, cx - g, cy - s, cx - s, cy - g);
    gdi::Arc(dc, left, top, right, bottom, cx - s, cy + g, cx - g, cy + s);
    gdi::Arc(dc, left, top, right, bottom, cx + g, cy + s, cx + s, cy + g);
    gdi::SelectObject(dc, previous);
    gdi::DeleteObject(pen);
}

// The four corners of the cut round a square or surface-mount pad; the uncut cross between them is the
// pad's tie to the plane, and a spoke width of 0 closes that spoke.
void FillThermalCornerBlocks(gdi::HDC dc, int32_t cx, int32_t cy, int32_t halfWidth, int32_t halfHeight,
                             int32_t verticalSpoke, int32_t horizontalSpoke, gdi::Colour colour) {
    // a and b are the left and right edges of the vertical spoke, and c and d are the top and
    // bottom of the horizontal spoke. For example, cx 100 with a 10-pixel spoke gives a 95 and b
    // 105. With a spoke of 0, a and b both equal cx, the blocks on either side meet, and that
    // spoke is cut through.
    int32_t a = RoundHalfEven(cx - verticalSpoke / 2.0);
    int32_t b = RoundHalfEven(cx + verticalSpoke / 2.0);
    int32_t c = RoundHalfEven(cy - horizontalSpoke / 2.0);
    int32_t d = RoundHalfEven(cy + horizontalSpoke / 2.0);
    const Rect blocks[4] = {
        {cx - halfWidth, cy - halfHeight, a + 1, c + 1},
        {b, cy - halfHeight, cx + halfWidth + 1, c + 1},
        {cx - halfWidth, d, a + 1, cy + halfHeight + 1},
        {b, d, cx + halfWidth + 1, cy + halfHeight + 1},
    };
    FillRectangles(dc, blocks, 4, colour);
}

// The pad's bits for the filled planes of one side, and the value of a thermal connection there.
bool PourBitsOfSide(const PadRecord& pad, int16_t sideLayer, uint8_t* bits, uint8_t* thermal) {
    // The bits are masked but not shifted, so callers compare them with TopThermal (16) or
    // BottomThermal (64) as they stand. Any layer other than the two copper sides returns false,
    // and its callers then draw nothing.
    if (sideLayer == Layer::TopCopper) {
        *bits = pad.PlaneConnections & PlaneConnection::TopMask;
        *thermal = PlaneConnection::TopThermal;
        return true;
    }
    if (sideLayer == Layer::BottomCopper) {
        *bits = pad.PlaneConnections & PlaneConnection::BottomMask;
        *thermal = PlaneConnection::BottomThermal;
        return true;
    }
    return false;
}

// Up to 12 mils gives a spoke of 7, up to 20 gives 10, up to 35 gives 15, and anything larger
// gives 25.
int32_t SmtSpokeWidthForSize(int32_t size) {
    if (size <= 12) return 7;
    if (size <= 20) return 10;
    if (size <= 35) return 15;
    return 25;
}

void SmtSidesOf(const PadRecord& pad, int32_t* horizontal, int32_t* vertical) {
    bool swapped = pad.Orientation != 1 && pad.Orientation != 3;
    *horizontal = swapped ? pad.Size2 : pad.Size1;
    *vertical = swapped ? pad.Size1 : pad.Size2;
}

void FillClearanceDisk(gdi::HDC dc, const PadRecord& pad) {
    // The radius is half the pad plus the board clearance: Size1 60 with clearance 10 at zoom 1
    // gives 40 pixels. Under 2 pixels, nothing is drawn.
    int32_t r = ZoomedRound((pad.Size1 + 2.0 * Board().PadClearance) / 2);
    if (r >= 2) FillDisk(dc, WindowX(pad), WindowY(pad), r, PlaneCutColor());
}

}  // namespace

int32_t GetAntiPadDiameter(const PadRecord& pad) {
    // The anti-pad is the drill plus 26 mils, a 13-mil band beyond the hole on each side; Hole 400
    // gives 66.
    return RoundHalfEven(pad.Hole / 10.0 + 26);
}

int32_t GetAntiPadScreenRadius(const PadRecord& pad) {
    // This is scaled from the unrounded diameter and is at least 1, so Hole 400 at zoom 1 gives
    // 33.
    return AtLeast1(RoundHalfEven((pad.Hole / 10.0 + 26) * Zoom() / 2));
}

// This is the same ring in whole mils, rounded half to even: a 40-mil drill gives 29, 12 (from
// 11.5) and 27.
void GetInnerThermalGeometry(const PadRecord& pad, int32_t* radius, int32_t* halfGap, int32_t* spokeOffset) {
    double rm = InnerRingRadiusMils(pad);
    double gm = InnerHalfGapMils(pad);
    *radius = RoundHalfEven(rm);
    *halfGap = RoundHalfEven(gm);
    *spokeOffset = RoundHalfEven(SpokeOffsetMils(rm, gm));
}

void GetInnerThermalScreenGeometry(const PadRecord& pad, int32_t* penWidth, int32_t* radius, int32_t* halfGap,
                                   int32_t* spokeOffset) {
    // The values are scaled from the unrounded mils, so they can differ from
    // GetInnerThermalGeometry times the zoom. The pen is 8 mils wide, and each result is at least
    // 1 pixel.
    double rm = InnerRingRadiusMils(pad);
    double gm = InnerHalfGapMils(pad);
    *penWidth = AtLeast1(ZoomedRound(8));
    *radius = AtLeast1(ZoomedRound(rm));
    *halfGap = AtLeast1(ZoomedRound(gm));
    *spokeOffset = AtLeast1(ZoomedRound(SpokeOffsetMils(rm, gm)));
}

int32_t GetPourSpokeWidth(const PadRecord& pad) {
    // A drill under 25 mils gives 10, under 70 gives 15, under 100 gives 25, and anything larger
    // gives 45.
    int32_t drill = DrillMils(pad);
    if (drill < 25) return 10;
    if (drill < 70) return 15;
    if (drill < 100) return 25;
    return 45;
}

void GetPourThermalRingGeometry(const PadRecord& pad, int32_t* penWidth, int32_t* radius, int32_t* halfGap,
                                int32_t* spokeOffset) {
    // The 12-mil pen is centred 6 mils outside the pad edge, so the ring cuts from the pad edge
    // out to 12 mils beyond it.
    double rm = PourRingRadiusMils(pad);
    double gm = PourHalfGapMils(pad);
    *penWidth = AtLeast1(ZoomedRound(12));
    *radius = AtLeast1(ZoomedRound(rm));
    *halfGap = AtLeast1(ZoomedRound(gm));
    *spokeOffset = AtLeast1(ZoomedRound(SpokeOffsetMils(rm, gm)));
}

// The cut square reaches 12 mils beyond each side of the pad. Unlike the half side, the spoke
// width has no 1-pixel floor.
void GetPourThermalSquareGeometry(const PadRecord& pad, int32_t* halfSide, int32_t* spokeWidth) {
    *halfSide = AtLeast1(ZoomedRound((pad.Size1 + 24) / 2.0));
    *spokeWidth = ZoomedRound(GetPourSpokeWidth(pad));
}

void GetSmtPourThermalGeometry(const PadRecord& pad, int32_t* outerWidth, int32_t* outerHeight,
                               int32_t* verticalSpokeWidth, int32_t* horizontalSpokeWidth) {
    // Each spoke's width goes by the side it leaves from. For example, Size1 80 and Size2 20 at
    // orientation 1 give an outer 104 by 44, a vertical spoke of 25 and a horizontal spoke of 10.
    // Since 80 ≥ 60 and 20 ≤ 26, the vertical spoke then becomes 0, and only the end spokes
    // remain.
    int32_t horizontal = 0, vertical = 0;
    SmtSidesOf(pad, &horizontal, &vertical);
    *outerWidth = horizontal + 24;
    *outerHeight = vertical + 24;
    *verticalSpokeWidth = SmtSpokeWidthForSize(horizontal);
    *horizontalSpokeWidth = SmtSpokeWidthForSize(vertical);
    // A long narrow pad is tied by its ends only: spokes along its long sides would nearly close the cut.
    if (vertical >= 60 && horizontal <= 26) {
        *horizontalSpokeWidth = 0;
    } else if (horizontal >= 60 && vertical <= 26) {
        *verticalSpokeWidth = 0;
    }
}

void GetSmtPourThermalScreenGeometry(const PadRecord& pad, int32_t* halfWidth, int32_t* halfHeight,
                                     int32_t* verticalSpokeWidth, int32_t* horizontalSpokeWidth) {
    // The halves of the outer sizes are floored at 1 pixel, but the spokes are scaled without a
    // floor, so a zeroed spoke stays 0.
    int32_t outerWidth = 0, outerHeight = 0, vertical = 0, horizontal = 0;
    GetSmtPourThermalGeometry(pad, &outerWidth, &outerHeight, &vertical, &horizontal);
    *halfWidth = AtLeast1(ZoomedRound(outerWidth / 2.0));
    *halfHeight = AtLeast1(ZoomedRound(outerHeight / 2.0));
    *verticalSpokeWidth = ZoomedRound(vertical);
    *horizontalSpokeWidth = ZoomedRound(horizontal);
}

void DrawPadInnerPlaneConnection(gdi::HDC dc, int32_t index, int16_t planeLayer, gdi::Colour colour) {
    const PadRecord& pad = PadRecordAt(index);
    if (!IsThroughHoleShape(pad.Shape)) return;
    // Only the three low bits count here; the filled-plane bits are ignored.
    uint8_t code = pad.PlaneConnections & PlaneConnection::InnerMask;
    bool power = planeLayer == Layer::InnerPower;
    bool ground = planeLayer == Layer::InnerGround;
    // A solid connection makes the pad part of the plane: nothing is cut.
    if ((power && code == PlaneConnection::PowerSolid) || (ground && code == PlaneConnection::GroundSolid)) {
        return;
    }
    int32_t cx = WindowX(pad);
    int32_t cy = WindowY(pad);
    if ((power && code == PlaneConnection::PowerThermal) ||
        (ground && code == PlaneConnection::GroundThermal)) {
        // This test uses the unrounded mils, before any pixel sizes are taken. A ring under 3
        // pixels is skipped.
        if (InnerRingRadiusMils(pad) <= InnerHalfGapMils(pad)) return;
        int32_t w = 0, r = 0, g = 0, s = 0;
        GetInnerThermalScreenGeometry(pad, &w, &r, &g, &s);
        if (r < 3) return;
        DrawThermalRing(dc, cx, cy, w, r, g, s, colour);
        return;
    }
    // Any other code, whether None or the other plane's code, cuts a full anti-pad disk that
    // isolates the pad from this plane.
    int32_t r = GetAntiPadScreenRadius(pad);
    if (r < 2) return;
    FillDisk(dc, cx, cy, r, colour);
}

void DrawPadPlaneSign(gdi::HDC dc, int32_t index, int16_t /*selected*/) {
    const PadRecord& pad = PadRecordAt(index);
    if (!IsThroughHoleShape(pad.Shape)) return;
    uint8_t code = pad.PlaneConnections & PlaneConnection::InnerMask;
    // Power codes give a plus and ground codes a minus; None and codes 5 to 7 draw nothing.
    bool plus = code == PlaneConnection::PowerSolid || code == PlaneConnection::PowerThermal;
    bool minus = code == PlaneConnection::GroundSolid || code == PlaneConnection::GroundThermal;
    if (!plus && !minus) return;

    // 32-bit throughout: a large pad at a high zoom is far beyond 16 bits in pixels.
    int32_t c = ZoomedRound(pad.Size1 / 2.0);
    // The arms reach three quarters of the pad's half size and are a fifth of it thick on each
    // side. Size1 60 at zoom 1 gives c 30, e 22 (22.5 rounds to even) and g 6.
    int32_t e = RoundHalfEven(3.0 * c / 4);
    if (e < 3) return;
    int32_t g = AtLeast1(RoundHalfEven(c / 5.0));

    int32_t cx = WindowX(pad);
    int32_t cy = WindowY(pad);
    Rect bars[2] = {{cx - e, cy - g, cx + e + 1, cy + g + 1}, {cx - g, cy - e, cx + g + 1, cy + e + 1}};
    // bars[0] is the horizontal bar, so a minus draws only that one.
    int count = plus ? 2 : 1;

    gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    int inset = 0;
    if (g >= 3) {
        // Thick bars get a one-pixel black outline so the sign shows on any pad colour.
        gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Black));
        for (int i = 0; i < count; ++i)
            gdi::Rectangle(dc, bars[i].left, bars[i].top, bars[i].right, bars[i].bottom);
        inset = 1;
    }
    gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::White));
    for (int i = 0; i < count; ++i) {
        // The white fill is inset by 1 when an outline was drawn, leaving a black border; the
        // white stock brush stays selected.
        gdi::Rectangle(dc, bars[i].left + inset, bars[i].top + inset, bars[i].right - inset,
                       bars[i].bottom - inset);
    }
}

void DrawPadPourConnection(gdi::HDC dc, int32_t index, int16_t sideLayer) {
    switch (PadRecordAt(index).Shape) {
        case PadShape::Via:
        case PadShape::Round:
            DrawRoundPadPourConnection(dc, index, sideLayer);
            break;
        case PadShape::Square:
            DrawSquarePadPourConnection(dc, index, sideLayer);
            break;
        case PadShape::SmtRect:
            DrawSmtPadPourConnection(dc, index, sideLayer);
            break;
        case PadShape::SmtRound:
            DrawRoundSmtPadPourConnection(dc, index, sideLayer);
            break;
        default:
            break;
    }
}

void DrawRoundPadPourConnection(gdi::HDC dc, int32_t index, int16_t sideLayer) {
    const PadRecord& pad = PadRecordAt(index);
    uint8_t bits = 0, thermal = 0;
    if (!PourBitsOfSide(pad, sideLayer, &bits, &thermal)) return;
    // The solid bit, or any other value, draws nothing, so the pad stays joined to the fill.
    if (bits == 0) {
        FillClearanceDisk(dc, pad);
    } else if (bits == thermal) {
        // A pad narrower than its spoke has no room for gaps in the ring: it is left joined solidly.
        if (PourRingRadiusMils(pad) <= PourHalfGapMils(pad)) return;
        int32_t w = 0, r = 0, g = 0, s = 0;
        GetPourThermalRingGeometry(pad, &w, &r, &g, &s);
        if (r < 3) return;
        DrawThermalRing(dc, WindowX(pad), WindowY(pad), w, r, g, s, PlaneCutColor());
    }
}

void DrawSquarePadPourConnection(gdi::HDC dc, int32_t index, int16_t sideLayer) {
    const PadRecord& pad = PadRecordAt(index);
    uint8_t bits = 0, thermal = 0;
    if (!PourBitsOfSide(pad, sideLayer, &bits, &thermal)) return;
    int32_t cx = WindowX(pad);
    int32_t cy = WindowY(pad);
    if (bits == 0) {
        // The half side is half the pad plus the clearance; below 1 pixel, nothing is drawn.
        int32_t h = ZoomedRound((pad.Size1 + 2.0 * Board().PadClearance) / 2);
        if (h < 1) return;
        const Rect square = {cx - h, cy - h, cx + h + 1, cy + h + 1};
        FillRectangles(dc, &square, 1, PlaneCutColor());
    } else if (bits == thermal) {
        int32_t halfSide = 0, spoke = 0;
        GetPourThermalSquareGeometry(pad, &halfSide, &spoke);
        if (halfSide < 3) return;
        // Only the four corner blocks are cut, so the uncut spokes join the pad to the fill on all
        // four sides.
        FillThermalCornerBlocks(dc, cx, cy, halfSide, halfSide, spoke, spoke, PlaneCutColor());
    }
}

void DrawSmtPadPourConnection(gdi::HDC dc, int32_t index, int16_t sideLayer) {
    const PadRecord& pad = PadRecordAt(index);
    uint8_t bits = 0, thermal = 0;
    if (!PourBitsOfSide(pad, sideLayer, &bits, &thermal)) return;
    int32_t cx = WindowX(pad);
    int32_t cy = WindowY(pad);
    if (bits == 0) {
        int32_t horizontal = 0, vertical = 0;
        // This is the square pad's clearance cut applied to both sides after the orientation swap.
        // For example, 80 by 20 with clearance 10 at zoom 1 gives half sizes of 50 and 20.
        SmtSidesOf(pad, &horizontal, &vertical);
        int32_t clearance = Board().PadClearance;
        int32_t halfWidth = ZoomedRound((horizontal + 2.0 * clearance) / 2);
        int32_t halfHeight = ZoomedRound((vertical + 2.0 * clearance) / 2);
        if (halfWidth < 1 || halfHeight < 1) return;
        const Rect cut = {cx - halfWidth, cy - halfHeight, cx + halfWidth + 1, cy + halfHeight + 1};
        FillRectangles(dc, &cut, 1, PlaneCutColor());
    } else if (bits == thermal) {
        int32_t halfWidth = 0, halfHeight = 0, vertical = 0, horizontal = 0;
        GetSmtPourThermalScreenGeometry(pad, &halfWidth, &halfHeight, &vertical, &horizontal);
        // The spokes come from GetSmtPourThermalGeometry, so a long narrow pad keeps only its end
        // spokes.
        if (halfWidth < 2 || halfHeight < 2) return;
        FillThermalCornerBlocks(dc, cx, cy, halfWidth, halfHeight, vertical, horizontal, PlaneCutColor());
    }
}

void DrawRoundSmtPadPourConnection(gdi::HDC dc, int32_t index, int16_t sideLayer) {
    const PadRecord& pad = PadRecordAt(index);
    uint8_t bits = 0, thermal = 0;
    if (!PourBitsOfSide(pad, sideLayer, &bits, &thermal)) return;
    // A ball pad has no thermal: any connection bit joins it solidly.
    if (bits == 0) FillClearanceDisk(dc, pad);
}
