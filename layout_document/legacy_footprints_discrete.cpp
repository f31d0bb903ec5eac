// Footprints of the catalogue placed one by one or from a small rule: crystals, potentiometers,
// semiconductor packages, the two-pad surface-mount chips and the SOT-23, with their bottom-side copies.
#include "layout_document/legacy_footprint_builders.h"
#include "layout_document/legacy_pad_types.h"

namespace {

using namespace LegacyPad;

// One silkscreen line in mils, with the arguments in the same order DraftLine takes them.
struct Segment {
    int32_t X1, Y1, X2, Y2;
};

// Templated on the array length, so callers pass a braced array without a count. The lines are
// drafted in array order.
template <size_t N>
void DraftLines(LegacyFootprintDraft& draft, const Segment (&lines)[N]) {
    for (const Segment& s : lines) DraftLine(draft, s.X1, s.Y1, s.X2, s.Y2);
}

// Pins 1 and 3 on one line with pin 2 off it, as several potentiometers and metal cans have them.
void DraftThreePins(LegacyFootprintDraft& draft, int16_t pad, int32_t x2, int32_t y2, int32_t x3) {
    // The calls go in pin order: pin 1 at the origin, pin 2 at (x2, y2), pin 3 on the x axis at
    // x3.
    DraftPin(draft, pad, 0, 0);
    DraftPin(draft, pad, x2, y2);
    DraftPin(draft, pad, x3, 0);
}

// The can of a crystal oscillator, chamfered at three corners; length is the distance between the pins
// of a row.
void BuildOscillator(int32_t type, int32_t length, int32_t top, int32_t bottom, int32_t labelY) {
    LegacyFootprintDraft draft;
    // Pin 1 takes the Square65Drill420 pad and the other three take Round65Drill420. The pins run
    // (0, 0), (0, length), (300, length), (300, 0).
    DraftPin(draft, Square65Drill420, 0, 0);
    DraftPin(draft, Round65Drill420, 0, length);
    DraftPin(draft, Round65Drill420, 300, length);
    DraftPin(draft, Round65Drill420, 300, 0);
    // The three 55-mil chamfers are at the top right, bottom right and bottom left, and the
    // top-left corner stays square. For type 84 (top -105, bottom 405), the can spans x -105 to
    // 405 and y -105 to 405, which is 105 mils beyond the outer pins on every side.
    const Segment outline[] = {
        {-105, top, 350, top},           {350, top, 405, top + 55},  {405, top + 55, 405, bottom - 55},
        {405, bottom - 55, 350, bottom}, {350, bottom, -50, bottom}, {-50, bottom, -105, bottom - 55},
        {-105, bottom - 55, -105, top},
    };
    DraftLines(draft, outline);
    DefineDraftedFootprint(type, draft, 2, 125, labelY, kThroughHoleLabelSize);
}

// Spacing is the y distance between the two pads, Length and Width are the body along y and x, and
// Gap is the break in each long side. Orientation goes to both pads.
struct ChipPart {
    int32_t Type;
    int16_t Pad;
    int16_t Orientation;
    int32_t Spacing;
    int32_t Length;
    int32_t Width;
    int32_t Gap;
    bool Chamfered;  // the tantalum capacitors have the corners of their pin-2 end cut
};

// Two pads and the body's outline broken where the pads are, top side; then the bottom-side copy.
void BuildChipPart(const ChipPart& part) {
    LegacyFootprintDraft draft;
    DraftPin(draft, part.Pad, 0, 0, part.Orientation);
    DraftPin(draft, part.Pad, 0, part.Spacing, part.Orientation);
    // All four values are halved and rounded by RoundRatio. For 0805 (100, 200, 96, 48) this gives
    // c 50, d 48, hl 100 and e 24.
    const int32_t c = RoundRatio(part.Spacing, 2);
    const int32_t d = RoundRatio(part.Width, 2);
    const int32_t hl = RoundRatio(part.Length, 2);
    const int32_t e = RoundRatio(part.Gap, 2);
    // The long sides stop e short of the centre line y = c. For 0805 they run from y 26 to -50 and
    // from 74 to 150, with the ends across x ±48 at y -50 and 150.
    DraftLine(draft, d, c - e, d, c - hl);
    DraftLine(draft, d, c - hl, -d, c - hl);
    DraftLine(draft, -d, c - hl, -d, c - e);
    if (part.Chamfered) {
        // Only the pin-2 end (y = c + hl) loses its corners, each cut 26 mils along both edges.
        DraftLine(draft, d, c + e, d, c + hl - 26);
        DraftLine(draft, d, c + hl - 26, d - 26, c + hl);
        DraftLine(draft, d - 26, c + hl, 26 - d, c + hl);
        DraftLine(draft, 26 - d, c + hl, -d, c + hl - 26);
        DraftLine(draft, -d, c + hl - 26, -d, c + e);
    } else {
        DraftLine(draft, d, c + e, d, c + hl);
        DraftLine(draft, d, c + hl, -d, c + hl);
        DraftLine(draft, -d, c + hl, -d, c + e);
    }
    // For 0805 the label sits at (-128, 75). The bottom-side copy is requested only after the
    // top-side type has been defined.
    DefineDraftedFootprint(part.Type, draft, 2, -d - 80, c + 25, kSmtTopLabelSize);
    DefineBottomSideCopy(part.Type);
}

// TO-220 standing with its tab: the leads, the tab's mounting hole and the body seen from above.
void BuildTo220WithHole(int32_t type, int16_t firstPad, int32_t leadPitch, int32_t leads, int32_t holeX,
                        int32_t holeY, int32_t left, int32_t top, int32_t right, int32_t tabLine,
                        int32_t legTop, int32_t labelX, int32_t labelY) {
    LegacyFootprintDraft draft;
    for (int32_t k = 1; k <= leads; ++k) {
        // The five-lead packages stagger their even leads 100 mils down. For type 136 the leads
        // sit at x 0, 75, 150, 225, 300, with leads 2 and 4 at y 100.
        int32_t y = (leads == 5 && k % 2 == 0) ? 100 : 0;
        DraftPin(draft, k == 1 ? firstPad : Round75Drill465, (k - 1) * leadPitch, y);
    }
    DraftPin(draft, Round180Drill1319, holeX, holeY);
    // For type 134: the body runs from (-100, -800) to (300, -200), the tab edge is at y -550, the
    // hole is at (100, -700), and each leg runs from y -200 to -70.
    DraftRectangle(draft, left, top, right, legTop);
    DraftLine(draft, left, tabLine, right, tabLine);
    for (int32_t k = 1; k <= leads; ++k)
        DraftLine(draft, (k - 1) * leadPitch, legTop, (k - 1) * leadPitch, -70);
    DefineDraftedFootprint(type, draft, 1, labelX, labelY, kThroughHoleLabelSize);
}

// TO-220 lying flat without its hole: the body and the two thin bars of the tab's edge.
void BuildTo220Flat(int32_t type, int16_t firstPad, int32_t leadPitch, int32_t leads, int32_t left,
                    int32_t top, int32_t right, int32_t bottom, int32_t labelX, int32_t labelY) {
    LegacyFootprintDraft draft;
    for (int32_t k = 1; k <= leads; ++k) {
        int32_t y = (leads == 5 && k % 2 == 0) ? 100 : 0;
        DraftPin(draft, k == 1 ? firstPad : Round75Drill465, (k - 1) * leadPitch, y);
    }
    DraftRectangle(draft, left, top, right, bottom);
    // The two bars are 6 mils thick, at top + 6 to 12 and top + 18 to 24.
    DraftRectangle(draft, left, top + 6, right, top + 12);
    DraftRectangle(draft, left, top + 18, right, top + 24);
    DefineDraftedFootprint(type, draft, 2, labelX, labelY, kThroughHoleLabelSize);
}

// TO-5, TO-18, TO-39: the can and its tab next to pin 1.
void BuildMetalCan(int32_t type, int32_t pitch, int32_t radius, const Segment (&tab)[3],
                   int16_t labelOrientation, int32_t labelX, int32_t labelY) {
    LegacyFootprintDraft draft;
    // Pins go at (0, 0), (pitch, pitch) and (2 pitch, 0), and the circle is centred on (pitch, 0).
    // Type 130 gets pins 100 apart under a circle of radius 160.
    DraftThreePins(draft, Round56Drill350, pitch, pitch, 2 * pitch);
    DraftCircle(draft, pitch, 0, radius);
    DraftLines(draft, tab);
    DefineDraftedFootprint(type, draft, labelOrientation, labelX, labelY, kThroughHoleLabelSize);
}

}  // namespace

void BuildLegacyCrystals() {
    LegacyFootprintDraft hc49;
    DraftPin(hc49, Round65Drill420, 0, 0);
    // The two pins are 200 apart. The can reaches 115 mils beyond each pin in y and spans x ±88,
    // with 35-mil chamfers at all four corners.
    DraftPin(hc49, Round65Drill420, 0, 200);
    const Segment can[] = {
        {-53, -115, 53, -115}, {53, -115, 88, -80},  {88, -80, 88, 280},   {88, 280, 53, 315},
        {53, 315, -53, 315},   {-53, 315, -88, 280}, {-88, 280, -88, -80}, {-88, -80, -53, -115},
    };
    DraftLines(hc49, can);
    DefineDraftedFootprint(83, hc49, 2, -25, 150, kThroughHoleLabelSize);

    // Types 84 and 85 differ in pin row length (300 against 600) and in the can's ends and label.
    BuildOscillator(84, 300, -105, 405, 200);
    BuildOscillator(85, 600, -110, 710, 350);
}

void BuildLegacyPotentiometers() {
    // 3006P and 3009P share one geometry: a long body with its adjusting screw at the end.
    for (int32_t type : {117, 118}) {
        LegacyFootprintDraft draft;
        DraftPin(draft, Round56Drill350, 0, 0);
        DraftPin(draft, Round56Drill350, 300, 100);
        DraftPin(draft, Round56Drill350, 500, 0);
        DraftRectangle(draft, -130, -45, 620, 145);
        DraftRectangle(draft, 620, 5, 680, 95);
        DefineDraftedFootprint(type, draft, 2, -220, 100, kThroughHoleLabelSize);
    }

    LegacyFootprintDraft h3386;
    // Types 119 and 120 share the pins (0, 0), (100, 100), (200, 0) and differ in body and label.
    // Type 128 moves pin 2 to (100, 200).
    DraftThreePins(h3386, Round56Drill350, 100, 100, 200);
    DraftRectangle(h3386, -87, -50, 287, 140);
    DefineDraftedFootprint(119, h3386, 2, -175, 100, kThroughHoleLabelSize);

    LegacyFootprintDraft p3386;
    DraftThreePins(p3386, Round56Drill350, 100, 100, 200);
    DraftRectangle(p3386, -87, -177, 287, 197);
    DefineDraftedFootprint(120, p3386, 2, 75, 25, kThroughHoleLabelSize);

    LegacyFootprintDraft f3386;
    DraftThreePins(f3386, Round56Drill350, 100, 200, 200);
    DraftRectangle(f3386, -87, -87, 287, 287);
    DefineDraftedFootprint(128, f3386, 2, 75, 125, kThroughHoleLabelSize);
}

void BuildLegacySemiconductors() {
    // TO-3: two leads, two mounting holes and the diamond-shaped flange around the can.
    LegacyFootprintDraft to3;
    // The leads are 430 apart, and both mounting holes sit at y 215, halfway between them. The
    // can's circle is also centred at y 215.
    DraftPin(to3, Round100Drill520, 0, 0);
    DraftPin(to3, Round100Drill520, 0, 430);
    DraftPin(to3, Round250Drill1570, 665, 215);
    DraftPin(to3, Round250Drill1570, -522, 215);
    const Segment flange[] = {
        {-64, -275, -709, 150}, {-709, 150, -709, 280}, {-709, 280, -64, 705}, {-64, 705, 176, 705},
        {176, 705, 821, 280},   {821, 280, 821, 150},   {821, 150, 176, -275}, {176, -275, -64, -275},
    };
    DraftLines(to3, flange);
    DraftCircle(to3, 56, 215, 384);
    DefineDraftedFootprint(129, to3, 2, 100, 265, kThroughHoleLabelSize);

    // Each tab is three lines next to pin 1. largeTab serves types 130 and 132.
    const Segment largeTab[3] = {{-33, -93, -63, -123}, {-63, -123, -23, -163}, {-23, -163, 7, -133}};
    BuildMetalCan(130, 100, 160, largeTab, 1, 50, -100);
    const Segment smallTab[3] = {{-36, -56, -61, -81}, {-61, -81, -31, -111}, {-31, -111, -6, -86}};
    BuildMetalCan(131, 50, 100, smallTab, 2, -125, 50);
    // Defines the same footprint as type 130 under a second number.
    BuildMetalCan(132, 100, 160, largeTab, 1, 50, -100);

    LegacyFootprintDraft to92;
    DraftPin(to92, Round56Drill350, 0, 0);
    DraftPin(to92, Round56Drill350, 100, 0);
    DraftPin(to92, Round56Drill350, 200, 0);
    // The flat side of the body is at y -50, and the chamfered side is at y 90.
    const Segment body[] = {
        {-46, -50, -46, 45}, {-46, 45, -1, 90},   {-1, 90, 201, 90},
        {201, 90, 246, 45},  {246, 45, 246, -50}, {246, -50, -46, -50},
    };
    DraftLines(to92, body);
    DefineDraftedFootprint(133, to92, 1, 75, -125, kThroughHoleLabelSize);

    // The two with-hole calls and the two flat calls differ only in lead pitch, lead count, first
    // pad and coordinates.
    BuildTo220WithHole(134, Round75Drill465, 100, 3, 100, -700, -100, -800, 300, -550, -200, 75, -400);
    BuildTo220Flat(135, Round75Drill465, 100, 3, -100, -105, 300, 75, -180, 25);
    BuildTo220WithHole(136, Square75Drill465, 75, 5, 150, -650, -50, -750, 350, -500, -150, 125, -350);
    BuildTo220Flat(137, Square75Drill465, 75, 5, -50, -90, 350, 170, -130, 75);
}

void BuildLegacySmtChipParts() {
    // Each row gives type, pad, orientation, spacing, length, width, gap and chamfer. Orientation
    // 2 appears only in the larger rows.
    const ChipPart chips[] = {
        {236, SmtTop20x25, 1, 50, 118, 60, 34, false},      // 0402
        {238, SmtTop30x30, 1, 55, 124, 70, 36, false},      // 0603
        {160, SmtTop55x60, 1, 100, 200, 96, 48, false},     // 0805
        {162, SmtTop64x64, 1, 125, 230, 106, 72, false},    // 1206
        {164, SmtTop70x100, 2, 150, 262, 142, 84, false},   // 1210
        {259, SmtTop65x130, 2, 186, 300, 180, 110, false},  // 1812
        {261, SmtTop80x200, 2, 250, 380, 250, 160, false},  // 2220
        {263, SmtTop80x250, 2, 250, 380, 300, 160, false},  // 2225
        {184, SmtTop55x60, 1, 110, 220, 98, 60, true},      // tantalum size A
        {186, SmtTop75x90, 2, 136, 260, 134, 70, true},     // size B
        {188, SmtTop90x120, 1, 240, 414, 140, 126, true},   // size C
        {240, SmtTop100x100, 1, 250, 418, 160, 126, true},  // size D
    };
    // Each row defines its top-side type and then that type's bottom-side copy, in table order.
    for (const ChipPart& part : chips) BuildChipPart(part);
}

void BuildLegacySot23() {
    LegacyFootprintDraft draft;
    // Two pads sit 80 apart on y 0, and the third is centred between them at x 40, 90 mils toward
    // negative y.
    DraftPin(draft, SmtTop40x50, 0, 0);
    DraftPin(draft, SmtTop40x50, 80, 0);
    DraftPin(draft, SmtTop40x50, 40, -90);
    // The first four lines form two corner brackets from y -42 to -92 at x -18 and 98. The last
    // one is a 10-mil dash at y 6.
    const Segment marks[] = {
        {-18, -42, -18, -92}, {-18, -92, 3, -92}, {98, -42, 98, -92}, {98, -92, 77, -92}, {35, 6, 45, 6},
    };
    DraftLines(draft, marks);
    DefineDraftedFootprint(182, draft, 2, -110, 0, kSmtTopLabelSize);
    // As with the chip parts, the bottom-side copy follows the top-side definition.
    DefineBottomSideCopy(182);
}
