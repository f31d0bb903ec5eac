// Two-lead footprints of the catalogue: capacitors, diodes, LEDs and resistors. Pin 1 sits at (0, 0) and
// pin 2 at (0, s); the outline is an octagon, an axial body, a circle or an LED body around them.
#include <algorithm>

#include "layout_document/legacy_footprint_builders.h"
#include "layout_document/legacy_pad_types.h"

namespace {

using namespace LegacyPad;

// One catalogue part, lengths in mils: pad numbers for the two pins, pin spacing, body width and
// length, and lead-line length. Length is 0 and unread for the radial and LED parts, and only
// BuildAxialPart reads Lead.
struct TwoLeadPart {
    int32_t Type;
    int16_t PadA;  // pin 1
    int16_t PadB;  // pin 2
    int32_t Spacing;
    int32_t Width;   // body width, or the diameter of round bodies
    int32_t Length;  // body length
    int32_t Lead;    // lead lines of axial bodies
};

// What BuildAxialPart draws on the pin-1 side of the body: nothing, a band across it, or a plus
// sign.
enum class AxialMark { None, CathodeBand, PlusSign };

// Puts pin 1 at the origin and pin 2 at (0, Spacing); each builder adds its outline to the
// returned draft.
LegacyFootprintDraft DraftTwoPins(const TwoLeadPart& part) {
    LegacyFootprintDraft draft;
    DraftPin(draft, part.PadA, 0, 0);
    DraftPin(draft, part.PadB, 0, part.Spacing);
    return draft;
}

// round(s / 2 + 50), the label's y below the middle of most two-lead parts.
int32_t LabelYBelowMiddle(int32_t s) {
    return RoundRatio(s + 100, 2);
}

// Draws an octagon centred between the pins, Width across and Length along the pin axis, with each
// corner cut by a fifth of the width. Ceramic type 2 (spacing 100, body 100 by 200) spans x -50 to
// 50 and y -50 to 150, with cuts of 20.
void BuildOctagonPart(const TwoLeadPart& part, bool plusSign) {
    LegacyFootprintDraft draft = DraftTwoPins(part);
    int32_t s = part.Spacing;
    int32_t cy = RoundRatio(s, 2);
    int32_t hw = RoundRatio(part.Width, 2);
    int32_t hl = RoundRatio(part.Length, 2);
    int32_t k = RoundRatio(part.Width, 5);
    int32_t y1 = cy - hl;
    int32_t y2 = cy + hl;
    DraftLine(draft, k - hw, y1, hw - k, y1);
    DraftLine(draft, hw - k, y1, hw, y1 + k);
    DraftLine(draft, hw, y1 + k, hw, y2 - k);
    DraftLine(draft, hw, y2 - k, hw - k, y2);
    DraftLine(draft, hw - k, y2, k - hw, y2);
    DraftLine(draft, k - hw, y2, -hw, y2 - k);
    DraftLine(draft, -hw, y2 - k, -hw, y1 + k);
    DraftLine(draft, -hw, y1 + k, k - hw, y1);
    // The plus sign is centred on the octagon's corner point (-hw, y1), on pin 1's side, with arms
    // 16 long each way.
    if (plusSign) {
        DraftLine(draft, -hw - 16, y1, 16 - hw, y1);
        DraftLine(draft, -hw, y1 - 16, -hw, y1 + 16);
    }
    // Spacings under 200 push the label further left.
    int32_t labelX = s < 200 ? -145 : -25;
    DefineDraftedFootprint(part.Type, draft, 2, labelX, LabelYBelowMiddle(s), kThroughHoleLabelSize);
}

// Draws a rectangle body centred between the pins, with lead lines Lead long running from both
// ends along x = 0 towards the pins.
void BuildAxialPart(const TwoLeadPart& part, AxialMark mark) {
    LegacyFootprintDraft draft = DraftTwoPins(part);
    int32_t s = part.Spacing;
    int32_t w = part.Width;
    int32_t cy = RoundRatio(s, 2);
    int32_t hw = RoundRatio(w, 2);
    int32_t hl = RoundRatio(part.Length, 2);
    int32_t k = part.Lead;
    DraftRectangle(draft, -hw, cy - hl, hw, cy + hl);
    DraftLine(draft, 0, cy - hl, 0, cy - hl - k);
    DraftLine(draft, 0, cy + hl, 0, cy + hl + k);
    // The mark sits a tenth of 7 hl from the middle towards pin 1.
    int32_t m = 7 * hl;
    // Worked in tenths so that cy - 0.7 hl is rounded only once. Diode type 88 (spacing 300, body
    // 60 by 120) gives cy 150, hl 60, a body from 90 to 210 and the band at y = 108.
    int32_t markY = RoundRatio(10 * static_cast<int64_t>(cy) - m, 10);
    if (mark == AxialMark::CathodeBand) {
        DraftLine(draft, -hw, markY, hw, markY);
    } else if (mark == AxialMark::PlusSign) {
        // The plus arms are a seventh of the width: 21 for type 12, whose mark lands at y = 145.
        int32_t q = RoundRatio(w, 7);
        DraftLine(draft, -q, markY, q, markY);
        DraftLine(draft, 0, markY - q, 0, markY + q);
    }
    // round(-(W / 2 + 80)) for narrow bodies.
    int32_t labelX = w < 80 ? RoundRatio(-(w + 160), 2) : -25;
    DefineDraftedFootprint(part.Type, draft, 2, labelX, LabelYBelowMiddle(s), kThroughHoleLabelSize);
}

void BuildRadialElectrolytic(const TwoLeadPart& part) {
    LegacyFootprintDraft draft = DraftTwoPins(part);
    int32_t s = part.Spacing;
    int32_t cy = RoundRatio(s, 2);
    int32_t r = RoundRatio(part.Width, 2);
    DraftCircle(draft, 0, cy, r);
    int32_t d = std::min(RoundRatio(r, 7), 80);
    int32_t f = RoundRatio(9 * static_cast<int64_t>(r), 10);
    DraftLine(draft, -f - d, cy - f, d - f, cy - f);
    DraftLine(draft, -f, cy - f - d, -f, cy - f + d);
    // Below r 138 the label starts 75 left of the circle; otherwise it is fixed at -110. Type 20
    // gives -175.
    int32_t labelX = r < 138 ? -r - 75 : -110;
    DefineDraftedFootprint(part.Type, draft, 2, labelX, LabelYBelowMiddle(s), kThroughHoleLabelSize);
}

void BuildLed(const TwoLeadPart& part) {
    LegacyFootprintDraft draft = DraftTwoPins(part);
    int32_t cy = RoundRatio(part.Spacing, 2);
    int32_t b = RoundRatio(part.Width, 2);
    // b is half the Width. Type 115 (spacing 100, width 200) passes code -50, centre (0, 50),
    // flatX 50 and flatY -37, from cy - 86.6 = -36.6.
    int32_t code = RoundRatio(-b, 2);
    // yf = round(cy - 0.866 b), kept exact in thousandths.
    int32_t flatY = RoundRatio(1000 * static_cast<int64_t>(cy) - 866 * static_cast<int64_t>(b), 1000);
    int32_t flatX = RoundRatio(b, 2);
    DraftRoundBodyWithFlat(draft, code, 0, cy, flatY, flatX, flatY);
    // The label goes 75 left of -b and 50 past the middle.
    DefineDraftedFootprint(part.Type, draft, 2, -b - 75, cy + 50, kThroughHoleLabelSize);
}

}  // namespace

void BuildLegacyCapacitors() {
    // The axial ceramic decoupling capacitor.
    BuildAxialPart({1, Round56Drill350, Round56Drill350, 300, 100, 180, 15}, AxialMark::None);

    // Fields in order: type, pad 1, pad 2, spacing, width, length, lead. Ceramics put round pads
    // on both pins and draw the plain octagon.
    const TwoLeadPart ceramics[] = {
        {2, Round56Drill350, Round56Drill350, 100, 100, 200, 0},
        {3, Round56Drill350, Round56Drill350, 177, 125, 277, 0},
        {4, Round56Drill350, Round56Drill350, 200, 150, 300, 0},
        {5, Round56Drill350, Round56Drill350, 250, 150, 350, 0},
        {6, Round56Drill350, Round56Drill350, 300, 180, 400, 0},
        {7, Round65Drill420, Round65Drill420, 375, 180, 500, 0},
        {8, Round65Drill420, Round65Drill420, 400, 200, 550, 0},
        {9, Round65Drill420, Round65Drill420, 500, 250, 650, 0},
        {10, Round80Drill420, Round80Drill420, 600, 250, 750, 0},
        {11, Round100Drill520, Round100Drill520, 800, 250, 950, 0},
    };
    for (const TwoLeadPart& part : ceramics) BuildOctagonPart(part, false);

    // A square pad on pin 1 and a plus sign on the body, on pin 1's side.
    const TwoLeadPart axialElectrolytics[] = {
        {12, Square65Drill420, Round65Drill420, 500, 150, 300, 40},
        {13, Square80Drill420, Round80Drill420, 600, 200, 370, 45},
        {14, Square80Drill420, Round80Drill420, 700, 200, 470, 45},
        {15, Square100Drill420, Round100Drill420, 800, 300, 560, 45},
        {16, Square100Drill420, Round100Drill420, 900, 400, 660, 45},
        {17, Square100Drill420, Round100Drill420, 1200, 500, 900, 65},
        {18, Square100Drill420, Round100Drill420, 1400, 600, 1060, 85},
        {19, Square100Drill520, Round100Drill520, 1800, 700, 1430, 95},
    };
    for (const TwoLeadPart& part : axialElectrolytics) BuildAxialPart(part, AxialMark::PlusSign);

    // Length and Lead are 0 here; the circle reads only Width.
    const TwoLeadPart radialElectrolytics[] = {
        {20, Square56Drill350, Round56Drill350, 79, 200, 0, 0},
        {21, Square56Drill350, Round56Drill350, 100, 250, 0, 0},
        {22, Square65Drill420, Round65Drill420, 138, 320, 0, 0},
        {23, Square80Drill420, Round80Drill420, 200, 400, 0, 0},
        {24, Square100Drill420, Round100Drill420, 300, 630, 0, 0},
    };
    for (const TwoLeadPart& part : radialElectrolytics) BuildRadialElectrolytic(part);

    // Tantalums draw the octagon with the plus sign on pin 1's corner.
    const TwoLeadPart tantalums[] = {
        {25, Square56Drill350, Round56Drill350, 100, 125, 200, 0},
        {26, Square56Drill350, Round56Drill350, 125, 135, 225, 0},
        {27, Square56Drill350, Round56Drill350, 150, 175, 250, 0},
        {28, Square56Drill350, Round56Drill350, 200, 300, 300, 0},
        {29, Square65Drill420, Round65Drill420, 250, 300, 350, 0},
    };
    for (const TwoLeadPart& part : tantalums) BuildOctagonPart(part, true);
}

void BuildLegacyDiodes() {
    // Three body sizes, each under three names.
    const TwoLeadPart diodes[] = {
        {86, Square65Drill420, Round65Drill420, 400, 100, 230, 35},
        {87, Square150Drill860, Round150Drill860, 650, 150, 340, 50},
        {88, Square56Drill350, Round56Drill350, 300, 60, 120, 30},
        {89, Square150Drill860, Round150Drill860, 650, 150, 340, 50},
        {90, Square56Drill350, Round56Drill350, 300, 60, 120, 30},
        {91, Square65Drill420, Round65Drill420, 400, 100, 230, 35},
        {92, Square150Drill860, Round150Drill860, 650, 150, 340, 50},
        {93, Square56Drill350, Round56Drill350, 300, 60, 120, 30},
        {94, Square65Drill420, Round65Drill420, 400, 100, 230, 35},
    };
    // A square pin-1 pad, with the band drawn between the body's middle and pin 1.
    for (const TwoLeadPart& part : diodes) BuildAxialPart(part, AxialMark::CathodeBand);

    // Bridge rectifiers, placed by hand.
    LegacyFootprintDraft round;
    // Four pins on a 220 square with a square pad on pin 1; the round body is centred on (110,
    // 110), the square's middle.
    DraftPin(round, Square100Drill420, 0, 0);
    DraftPin(round, Round100Drill420, 220, 0);
    DraftPin(round, Round100Drill420, 220, 220);
    DraftPin(round, Round100Drill420, 0, 220);
    DraftRoundBodyWithFlat(round, -85, 110, 110, 222, -85, -2);
    DefineDraftedFootprint(95, round, 2, 75, 175, kThroughHoleLabelSize);

    LegacyFootprintDraft inLine;
    // Four pins in a column 220 apart, with pin 1 square and one rectangle drawn around all four.
    DraftPin(inLine, Square150Drill860, 0, 0);
    DraftPin(inLine, Round150Drill860, 0, 220);
    DraftPin(inLine, Round150Drill860, 0, 440);
    DraftPin(inLine, Round150Drill860, 0, 660);
    DraftRectangle(inLine, -102, -105, 162, 765);
    DefineDraftedFootprint(96, inLine, 2, -225, 100, kThroughHoleLabelSize);
}

void BuildLegacyLeds() {
    BuildLed({115, Square56Drill350, Round56Drill350, 100, 200, 0, 0});
    BuildLed({116, Square65Drill420, Round65Drill420, 100, 225, 0, 0});
}

void BuildLegacyResistors() {
    // Round pads on both pins and no mark, so resistors carry no polarity.
    const TwoLeadPart resistors[] = {
        {121, Round56Drill350, Round56Drill350, 250, 60, 110, 25},
        {122, Round56Drill350, Round56Drill350, 350, 100, 220, 15},
        {123, Round56Drill350, Round56Drill350, 400, 100, 230, 35},
        {124, Round65Drill420, Round65Drill420, 500, 135, 300, 40},
        {125, Round65Drill420, Round65Drill420, 600, 135, 370, 60},
        {126, Round100Drill520, Round100Drill520, 700, 164, 410, 70},
        {127, Round100Drill520, Round100Drill520, 900, 200, 580, 80},
    };
    for (const TwoLeadPart& part : resistors) BuildAxialPart(part, AxialMark::None);
}
