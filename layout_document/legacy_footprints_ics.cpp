// Integrated-circuit footprints of the catalogue: the two-row packages (DIP, SOIC, SSOP), single-row SIPs,
// PLCC sockets and the four-sided surface-mount packages (QFP, LCC). The surface-mount ones are built for
// the top side and each followed by its bottom-side copy.
#include <algorithm>
#include <utility>
#include <vector>

#include "layout_document/legacy_footprint_builders.h"
#include "layout_document/legacy_pad_types.h"

namespace {

using namespace LegacyPad;

// Corner marks around a four-sided package: the top-left one chamfered, the others plain right angles.
void DraftCornerMarks(LegacyFootprintDraft& draft, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      int32_t leg, int32_t chamfer) {
    // Top-left corner: a leg along the top edge up to the chamfer, the chamfer cut across the
    // corner, then a leg down the left edge. The three other corners are plain L shapes, each with
    // two legs that are leg long and meet at the corner point.
    DraftLine(draft, left + leg, top, left + chamfer, top);
    DraftLine(draft, left + chamfer, top, left, top + chamfer);
    DraftLine(draft, left, top + chamfer, left, top + leg);
    DraftLine(draft, left + leg, bottom, left, bottom);
    DraftLine(draft, left, bottom, left, bottom - leg);
    DraftLine(draft, right - leg, bottom, right, bottom);
    DraftLine(draft, right, bottom, right, bottom - leg);
    DraftLine(draft, right - leg, top, right, top);
    DraftLine(draft, right, top, right, top + leg);
}

// Drawing parameters of one two-row family for BuildTwoRow, in mils. They give the pad numbers for
// pin 1 and the other pins, the orientation passed to every DraftPin, and the body outline with
// its pin-1 notch.
struct TwoRowStyle {
    int32_t Pitch;
    int16_t FirstPad;
    int16_t OtherPad;
    int16_t PinOrientation;
    int32_t Inset;      // body narrower than the row spacing by this
    int32_t End;        // body beyond the first and last pin centres
    int32_t NotchHalf;  // half-width of the pin-1 notch
    int32_t NotchDepth;
    bool LabelAbove;  // the label above the body instead of across its middle
    // Also picks the side: BuildTwoRow adds a bottom-side copy only when this equals
    // kSmtTopLabelSize.
    int16_t LabelSize;
};

// DIPs mark pin 1 with a square pad on the 100 pitch. kSoic and kSsop give pin 1 the same pad as
// the rest, so on those only the notch marks it.
constexpr TwoRowStyle kDip = {100,   Square56Drill350,     Round56Drill350, 1, 130, 40, 25, 50,
                              false, kThroughHoleLabelSize};
constexpr TwoRowStyle kSoic = {50, SmtTop26x80, SmtTop26x80, 2, 138, 20, 13, 26, false, kSmtTopLabelSize};
constexpr TwoRowStyle kSsop = {25, SmtTop14x80, SmtTop14x80, 2, 138, 10, 13, 26, true, kSmtTopLabelSize};

// Pins run down the left row and back up the right row.
void BuildTwoRow(int32_t type, int32_t pins, int32_t rowSpacing, const TwoRowStyle& style) {
    LegacyFootprintDraft draft;
    const int32_t half = pins / 2;
    const int32_t p = style.Pitch;
    // Pins 1 to half run along the left row at x = 0, one pitch apart, starting with pin 1 at y =
    // 0. For an 8-pin DIP they land at (0,0), (0,100), (0,200) and (0,300).
    for (int32_t k = 1; k <= half; ++k) {
        DraftPin(draft, k == 1 ? style.FirstPad : style.OtherPad, 0, (k - 1) * p, style.PinOrientation);
    }
    // Pins half+1 to pins come back along the right row at x = rowSpacing, so the last pin sits
    // opposite pin 1. For the 8-pin DIP, pins 5 to 8 land at y = 300, 200, 100 and 0, with x =
    // 300.
    for (int32_t k = half + 1; k <= pins; ++k) {
        DraftPin(draft, style.OtherPad, rowSpacing, (pins - k) * p, style.PinOrientation);
    }
    // cx lies between the rows and cy halfway along a row; d is half the body width. For an 8-pin
    // DIP with 300 spacing: cx = 150, cy = 150, d = 85, top = -40 and bottom = 340, so the body
    // spans x 65 to 235.
    const int32_t cx = RoundRatio(rowSpacing, 2);
    const int32_t cy = RoundRatio((half - 1) * p, 2);
    const int32_t d = RoundRatio(rowSpacing - style.Inset, 2);
    const int32_t top = -style.End;
    const int32_t bottom = 2 * cy + style.End;
    const int32_t n = style.NotchHalf;
    const int32_t q = style.NotchDepth;
    // The top edge is drawn in two pieces with a gap from cx - n to cx + n. The last three lines
    // close that gap with a notch q deep into the body; for the DIP it runs from x 125 to 175,
    // down to y = 10.
    DraftLine(draft, cx - n, top, cx - d, top);
    DraftLine(draft, cx - d, top, cx - d, bottom);
    DraftLine(draft, cx - d, bottom, cx + d, bottom);
    DraftLine(draft, cx + d, bottom, cx + d, top);
    DraftLine(draft, cx + d, top, cx + n, top);
    DraftLine(draft, cx + n, top, cx + n, top + q);
    DraftLine(draft, cx + n, top + q, cx - n, top + q);
    DraftLine(draft, cx - n, top + q, cx - n, top);
    // SSOP labels sit 25 beyond the body's top edge; the others sit 50 past the row middle. Every
    // label starts 25 left of cx.
    const int32_t labelY = style.LabelAbove ? top - 25 : cy + 50;
    DefineDraftedFootprint(type, draft, 2, cx - 25, labelY, style.LabelSize);
    // Whether a bottom-side copy is made depends on the style's label size, not on a separate
    // flag.
    if (style.LabelSize == kSmtTopLabelSize) DefineBottomSideCopy(type);
}

// One catalogue row: footprint type number, pin count, and the distance in mils between the
// centres of opposite rows. BuildLegacyLccs reuses it, passing RowSpacing as the LCC's R.
struct TwoRowMember {
    int32_t Type;
    int32_t Pins;
    int32_t RowSpacing;
};

// One column of pins 100 apart at x = 0, with a square pad on pin 1. The rectangle runs 50 beyond
// every pin centre, and a cross line at y = 50 boxes off pin 1. Six pins give a rectangle from
// (-50,-50) to (50,550).
void BuildSip(int32_t type, int32_t pins) {
    LegacyFootprintDraft draft;
    for (int32_t k = 1; k <= pins; ++k)
        DraftPin(draft, k == 1 ? Square56Drill350 : Round56Drill350, 0, (k - 1) * 100);
    DraftRectangle(draft, -50, -50, 50, (pins - 1) * 100 + 50);
    DraftLine(draft, -50, 50, 50, 50);
    DefineDraftedFootprint(type, draft, 2, -25, -80, kThroughHoleLabelSize);
}

// The socket's pins on the 100-mil grid around two staggered rings, found by walking from pin 1: a
// straight step and a diagonal step alternate, and at each corner the walk turns a quarter.
void BuildPlcc(int32_t type, int32_t pins) {
    static const std::pair<int32_t, int32_t> kDiagonal[4] = {
        {-100, -100}, {-100, 100}, {100, 100}, {100, -100}};
    static const std::pair<int32_t, int32_t> kStraight[4] = {{0, 100}, {100, 0}, {0, -100}, {-100, 0}};
    // a is the number of pins per side. corner is the step at which the walk makes its first turn;
    // each later turn comes a steps after the previous one.
    const int32_t a = RoundRatio(pins, 4);
    int32_t corner = a / 2 + 1;
    int32_t direction = 0;
    // The parity of a / 2 decides whether the walk opens with a diagonal or a straight step. For
    // 20 pins: a = 5, turns fall at steps 3, 8, 13 and 18, and the walk starts straight through
    // (0,0), (0,100) and (-100,0), then turns to (-200,100).
    bool diagonalNext = (a / 2) % 2 == 1;
    std::vector<std::pair<int32_t, int32_t>> positions = {{0, 0}};
    for (int32_t i = 1; i <= pins - 1; ++i) {
        std::pair<int32_t, int32_t> move;
        // At a turn the direction advances a quarter and the step is the new direction's diagonal.
        // Clearing diagonalNext makes the following step straight unless that step is itself a
        // turn.
        if (i == corner) {
            direction = (direction + 1) % 4;
            move = kDiagonal[direction];
            corner += a;
            diagonalNext = false;
        } else if (diagonalNext) {
            move = kDiagonal[direction];
            diagonalNext = false;
        } else {
            move = kStraight[direction];
            diagonalNext = true;
        }
        // Each pin is the previous pin plus the move, so a pin's place depends on every earlier
        // step; pin 1 stays at the origin.
        positions.push_back({positions.back().first + move.first, positions.back().second + move.second});
    }
    LegacyFootprintDraft draft;
    // The bounding box starts at pin 1's (0,0). For 20 pins it grows to x -200 to 200 and y 0 to
    // 400.
    int32_t l = 0, t = 0, r = 0, b = 0;
    for (size_t k = 0; k < positions.size(); ++k) {
        auto [x, y] = positions[k];
        DraftPin(draft, k == 0 ? Square56Drill350 : Round56Drill350, x, y);
        l = std::min(l, x);
        t = std::min(t, y);
        r = std::max(r, x);
        b = std::max(b, y);
    }
    // The outline sits 92 outside the outermost pin centres on every side; for 20 pins it spans
    // -292 to 292 by -92 to 492.
    l -= 92;
    t -= 92;
    r += 92;
    b += 92;
    // Five lines close the outline, with the top-left corner cut off 70 along each edge.
    DraftLine(draft, l + 70, t, l, t + 70);
    DraftLine(draft, l, t + 70, l, b);
    DraftLine(draft, l, b, r, b);
    DraftLine(draft, r, b, r, t);
    DraftLine(draft, r, t, l + 70, t);
    // The label goes 25 left of the outline's horizontal middle and 50 past its vertical middle;
    // for 20 pins that is (-25, 250).
    DefineDraftedFootprint(type, draft, 2, RoundRatio(l + r - 50, 2), RoundRatio(t + b + 100, 2),
                           kThroughHoleLabelSize);
}

// Pitches in thousandths of a mil: 0.5 mm, 0.65 mm and 0.8 mm.
constexpr int32_t kPitch05mm = 19685;
constexpr int32_t kPitch065mm = 25591;
constexpr int32_t kPitch08mm = 31500;

// Pins anticlockwise from the top of the left side; R is the distance between the centres of opposite
// rows. Positions are worked out in 2000ths of a mil so that every rounding sees the exact value.
void BuildQfp(int32_t type, int32_t pins, int32_t pitchThousandths, int32_t rowSpacing, int16_t pad) {
    constexpr int64_t kUnit = 2000;
    const int32_t a = pins / 4;
    // p is the pitch in 2000ths of a mil. o, also in 2000ths, is R/2 less half a row's length: the
    // gap from a side row to the nearest pin of the crossing rows, which centres each row on its
    // side. For 32 pins at 0.5 mm with R 256: a = 8, p = 39370 and o = 118205, about 59.1 mils.
    const int64_t p = 2 * static_cast<int64_t>(pitchThousandths);
    const int64_t o =
        1000 * static_cast<int64_t>(rowSpacing) - (a - 1) * static_cast<int64_t>(pitchThousandths);
    LegacyFootprintDraft draft;
    // The left row runs from y = 0 at x = 0, the bottom row sits o past the left row's last pin,
    // the right row sits at x = R running back, and the top row sits at y = -o. Side rows pass
    // orientation 2; top and bottom rows pass 1. In the example, pin 9 lands at (59, 197) and the
    // right row at x = 256, so opposite rows are 256 apart.
    for (int32_t i = 1; i <= a; ++i) DraftPin(draft, pad, 0, RoundRatio((i - 1) * p, kUnit), 2);
    for (int32_t i = a + 1; i <= 2 * a; ++i) {
        DraftPin(draft, pad, RoundRatio(o + (i - a - 1) * p, kUnit), RoundRatio((a - 1) * p + o, kUnit), 1);
    }
    for (int32_t i = 2 * a + 1; i <= 3 * a; ++i) {
        DraftPin(draft, pad, RoundRatio((a - 1) * p + 2 * o, kUnit), RoundRatio((3 * a - i) * p, kUnit), 2);
    }
    for (int32_t i = 3 * a + 1; i <= 4 * a; ++i) {
        DraftPin(draft, pad, RoundRatio(o + (4 * a - i) * p, kUnit), RoundRatio(-o, kUnit), 1);
    }
    // h is half the pad's Size2. For the example's 10x70 pad, h = 35, giving left -10, top -69,
    // right 266 and bottom 207.
    const int32_t h = RoundRatio(GetLegacyPadTypeSize2(pad), 2);
    const int32_t left = 25 - h;
    // top is derived from -o in 2000ths, so it is rounded once instead of starting from an already
    // rounded pin position.
    const int32_t top = RoundRatio(kUnit * (25 - h) - o, kUnit);
    const int32_t right = rowSpacing + h - 25;
    const int32_t bottom = top + rowSpacing + 2 * h - 50;
    DraftCornerMarks(draft, left, top, right, bottom, 50, 20);
    // The label goes 25 left of the outline's horizontal middle and 25 past its vertical middle:
    // (103, 94) in the example.
    DefineDraftedFootprint(type, draft, 2, RoundRatio(rowSpacing - 50, 2), RoundRatio(top + bottom + 50, 2),
                           kSmtTopLabelSize);
    DefineBottomSideCopy(type);
}

// Pin 1 in the middle of the top side, numbering anticlockwise; half-mils keep the offsets exact.
void BuildLcc(int32_t type, int32_t pins, int32_t rowSpacing) {
    constexpr int32_t r = 50;
    const int16_t pad = SmtTop24x94;
    const int32_t a = pins / 4;
    // c is a / 2 rounded up. Pins 1 to c run along the top from pin 1 at (0,0) towards negative x,
    // and the last a - c pins fill the rest of the top row, so the top side holds a pins.
    const int32_t c = a / 2 + (a % 2 == 1 ? 1 : 0);
    const int32_t R = rowSpacing;
    // o2 is R - (a - 1) * 50, twice the gap from a row to the first pin of the crossing sides. m2
    // is twice the distance from pin 1 across to the left side. For 16 pins with R 300: a = 4, c =
    // 2, o2 = 150 and m2 = 250.
    const int64_t o2 = R - (a - 1) * r;
    const int64_t m2 = 2 * (c - 1) * r + o2;
    LegacyFootprintDraft draft;
    // Order of placement: top row from pin 1, left side at x = -m2/2, bottom row at y = R, right
    // side at x = R - m2/2, then the rest of the top row back towards pin 1. The example gives top
    // and bottom pins at x -50 to 100, sides at x -125 and 175, and side pins at y 75 to 225.
    for (int32_t i = 1; i <= c; ++i) DraftPin(draft, pad, (1 - i) * r, 0, 1);
    for (int32_t i = c + 1; i <= c + a; ++i) {
        DraftPin(draft, pad, RoundRatio(-m2, 2), RoundRatio(2 * (i - c - 1) * r + o2, 2), 2);
    }
    for (int32_t i = c + a + 1; i <= c + 2 * a; ++i)
        DraftPin(draft, pad, (i - a - c - 1) * r - (c - 1) * r, R, 1);
    for (int32_t i = c + 2 * a + 1; i <= c + 3 * a; ++i) {
        DraftPin(draft, pad, RoundRatio(2 * R - m2, 2), RoundRatio(2 * (3 * a - i + c) * r + o2, 2), 2);
    }
    for (int32_t i = c + 3 * a + 1; i <= pins; ++i) DraftPin(draft, pad, (4 * a - i + 1) * r, 0, 1);
    // h is half the pad's Size2 (94 gives 47), and each side of the box measures R + 2h - 50. Here
    // the box spans -147 to 197 by -22 to 322, and the label lands at (0, 175).
    const int32_t h = RoundRatio(GetLegacyPadTypeSize2(pad), 2);
    const int32_t left = RoundRatio(2 * (25 - h) - m2, 2);
    const int32_t top = 25 - h;
    const int32_t right = left + R + 2 * h - 50;
    const int32_t bottom = R + h - 25;
    DraftCornerMarks(draft, left, top, right, bottom, 60, 25);
    DefineDraftedFootprint(type, draft, 2, RoundRatio(left + right - 50, 2), RoundRatio(top + bottom + 50, 2),
                           kSmtTopLabelSize);
    DefineBottomSideCopy(type);
}

}  // namespace

void BuildLegacyDips() {
    const TwoRowMember dips[] = {
        {97, 4, 300},   {98, 6, 300},   {99, 8, 300},   {100, 14, 300}, {101, 16, 300}, {102, 18, 300},
        {103, 20, 300}, {104, 22, 300}, {105, 22, 400}, {106, 24, 600}, {107, 24, 300}, {108, 28, 300},
        {109, 28, 600}, {110, 28, 400}, {111, 32, 600}, {112, 40, 600}, {113, 48, 600}, {114, 52, 600},
    };
    for (const TwoRowMember& m : dips) BuildTwoRow(m.Type, m.Pins, m.RowSpacing, kDip);
}

void BuildLegacySoics() {
    const TwoRowMember soics[] = {
        {166, 8, 225},  {168, 14, 225}, {170, 14, 375}, {172, 16, 225}, {174, 16, 375},
        {176, 18, 375}, {178, 20, 375}, {180, 24, 375}, {242, 28, 375},
    };
    for (const TwoRowMember& m : soics) BuildTwoRow(m.Type, m.Pins, m.RowSpacing, kSoic);
}

void BuildLegacySsops() {
    const TwoRowMember ssops[] = {
        {228, 14, 210}, {230, 16, 210}, {232, 18, 210}, {190, 20, 210},
        {192, 24, 210}, {234, 28, 210}, {194, 48, 375}, {196, 56, 375},
    };
    for (const TwoRowMember& m : ssops) BuildTwoRow(m.Type, m.Pins, m.RowSpacing, kSsop);
}

void BuildLegacySips() {
    BuildSip(138, 6);
    BuildSip(139, 8);
    BuildSip(140, 10);
}

void BuildLegacyPlccSockets() {
    // Type numbers 154 to 159 follow these pin counts in order; the loop bound of 6 has to match
    // the array length.
    const int32_t pinCounts[] = {20, 28, 44, 52, 68, 84};
    for (int32_t i = 0; i < 6; ++i) BuildPlcc(154 + i, pinCounts[i]);
}

void BuildLegacyQfps() {
    // Arguments are type, pins, pitch in thousandths of a mil, R in mils and the top-side pad;
    // each call also defines the bottom-side copy.
    BuildQfp(252, 32, kPitch05mm, 256, SmtTop10x70);
    BuildQfp(244, 64, kPitch05mm, 455, SmtTop10x70);
    BuildQfp(246, 80, kPitch05mm, 528, SmtTop10x70);
    BuildQfp(248, 100, kPitch05mm, 610, SmtTop10x70);
    BuildQfp(254, 52, kPitch065mm, 499, SmtTop12x80);
    BuildQfp(250, 32, kPitch08mm, 346, SmtTop16x80);
    BuildQfp(198, 44, kPitch08mm, 450, SmtTop16x80);
    BuildQfp(200, 64, kPitch08mm, 653, SmtTop16x80);
}

void BuildLegacyLccs() {
    const TwoRowMember lccs[] = {
        {202, 16, 300}, {204, 20, 350}, {206, 24, 400},  {208, 28, 450},
        {210, 44, 650}, {212, 68, 950}, {214, 84, 1150},
    };
    for (const TwoRowMember& m : lccs) BuildLcc(m.Type, m.Pins, m.RowSpacing);
}
