// Connector footprints of the catalogue (D-sub, Molex KK, ribbon cable headers, BNC, power jack,
// modular jacks) and the plug-in modules, which share the ribbon headers' two pin columns.
#include "layout_document/legacy_footprint_builders.h"
#include "layout_document/legacy_pad_types.h"

namespace {

using namespace LegacyPad;

// Right-angle D-sub: the longer contact row along y (down for female, up for male), the shorter row
// between its contacts 112 mils to the right, then the two mounting pins.
void BuildDsub(int32_t type, int32_t contacts, bool female) {
    const int32_t g = female ? 109 : -109;
    const int32_t k = (contacts - 1) / 2 + 1;
    LegacyFootprintDraft draft;
    for (int32_t i = 1; i <= k; ++i) {
        DraftPin(draft, i == 1 ? Square65Drill420 : Round65Drill420, 0, (i - 1) * g);
    }
    for (int32_t j = k + 1; j <= contacts; ++j) {
        // round(g / 2 + (j - k - 1) g)
        DraftPin(draft, Round65Drill420, 112, RoundRatio(g + 2 * (j - k - 1) * g, 2));
    }
    const int32_t farMount = (k - 1) * 109 + 274;
    if (female) {
        DraftPin(draft, Round180Drill1319, 56, -274);
        DraftPin(draft, Round180Drill1319, 56, farMount);
    } else {
        DraftPin(draft, Round180Drill1319, 56, 274);
        DraftPin(draft, Round180Drill1319, 56, -farMount);
    }
    const int32_t c = RoundRatio((k - 1) * g, 2);
    const int32_t e = RoundRatio((k - 1) * 109 + 786, 2);
    const int32_t d = RoundRatio((k - 1) * 109 + 200, 2);
    DraftRectangle(draft, -65, c - e, 425, c + e);
    DraftRectangle(draft, 425, c - d, 665, c + d);
    DefineDraftedFootprint(type, draft, 2, 300, c - (e + 40), kThroughHoleLabelSize);
}

// The KK headers: one row of pins at the pitch; t and u are the ends of the housing.
struct MolexSeries {
    int32_t Pitch;
    int16_t FirstPad;
    int16_t OtherPad;
    int32_t EndAllowance;  // added to n times the pitch for the housing length
};

LegacyFootprintDraft DraftMolexPins(const MolexSeries& series, int32_t pins, int32_t* t, int32_t* u) {
    LegacyFootprintDraft draft;
    for (int32_t i = 1; i <= pins; ++i) {
        DraftPin(draft, i == 1 ? series.FirstPad : series.OtherPad, 0, (i - 1) * series.Pitch);
    }
    int32_t a = RoundRatio((pins - 1) * series.Pitch, 2);
    int32_t b = RoundRatio(series.Pitch * pins + series.EndAllowance, 2);
    *t = a - b;
    *u = a + b;
    return draft;
}

// Right angle: the housing's outline with the latch step, and the line of the housing's edge.
void BuildMolexRightAngle(int32_t type, const MolexSeries& series, int32_t pins, int32_t left, int32_t step,
                          int32_t right, int32_t inset, int32_t edge, int32_t labelX) {
    int32_t t = 0;
    int32_t u = 0;
    LegacyFootprintDraft draft = DraftMolexPins(series, pins, &t, &u);
    DraftLine(draft, left, t, left, u);
    DraftLine(draft, left, u, step, u);
    DraftLine(draft, step, u, step, u - inset);
    DraftLine(draft, step, u - inset, right, u - inset);
    DraftLine(draft, right, u - inset, right, t + inset);
    DraftLine(draft, right, t + inset, step, t + inset);
    DraftLine(draft, step, t + inset, step, t);
    DraftLine(draft, step, t, left, t);
    DraftLine(draft, edge, t, edge, u);
    DefineDraftedFootprint(type, draft, 2, labelX, 150, kThroughHoleLabelSize);
}

// Straight: the housing and the two thin rectangles of its polarising rib.
void BuildMolexStraight(int32_t type, const MolexSeries& series, int32_t pins, int32_t half, int32_t ribInset,
                        int32_t outerRib, int32_t innerRib, int32_t labelX) {
    int32_t t = 0;
    int32_t u = 0;
    LegacyFootprintDraft draft = DraftMolexPins(series, pins, &t, &u);
    DraftRectangle(draft, -half, t, half, u);
    DraftRectangle(draft, -outerRib, t + ribInset, -(outerRib - 18), u - ribInset);
    DraftRectangle(draft, -innerRib, t + ribInset, -(innerRib - 6), u - ribInset);
    DefineDraftedFootprint(type, draft, 2, labelX, 150, kThroughHoleLabelSize);
}

// Two columns 100 mils apart, odd pins on the left, even pins on the right.
void DraftTwoColumnPins(LegacyFootprintDraft& draft, int32_t pins) {
    for (int32_t k = 1; k <= pins; ++k) {
        DraftPin(draft, k == 1 ? Square65Drill420 : Round65Drill420, k % 2 == 1 ? 0 : 100, (k - 1) / 2 * 100);
    }
}

constexpr int32_t kRibbonPinCounts[] = {10, 14, 16, 20, 24, 26, 30, 34, 40, 50, 60};

void BuildRibbonStraight(int32_t type, int32_t pins) {
    LegacyFootprintDraft draft;
    DraftTwoColumnPins(draft, pins);
    DraftRectangle(draft, -120, -195, 220, (pins / 2 - 1) * 100 + 195);
    DefineDraftedFootprint(type, draft, 2, 0, -235, kThroughHoleLabelSize);
}

void BuildRibbonRightAngle(int32_t type, int32_t pins) {
    LegacyFootprintDraft draft;
    DraftTwoColumnPins(draft, pins);
    const int32_t e = (pins / 2 - 1) * 100;
    DraftLine(draft, -50, -450, -50, e + 450);
    DraftLine(draft, -50, e + 450, 300, e + 450);
    DraftLine(draft, 300, e + 450, 650, e + 350);
    DraftLine(draft, 650, e + 350, 650, e + 170);
    DraftLine(draft, 650, e + 170, 500, e + 110);
    DraftLine(draft, 500, e + 110, 500, -110);
    DraftLine(draft, 500, -110, 650, -170);
    DraftLine(draft, 650, -170, 650, -350);
    DraftLine(draft, 650, -350, 300, -450);
    DraftLine(draft, 300, -450, -50, -450);
    DefineDraftedFootprint(type, draft, 2, 0, -500, kThroughHoleLabelSize);
}

// The modular jacks: contacts in two staggered rows (the even ones at evenY), then two mounting pins.
void BuildModularJack(int32_t type, int32_t contacts, int32_t evenY, int32_t mountX1, int32_t mountX2,
                      int32_t mountY, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      int32_t labelX, int32_t labelY) {
    LegacyFootprintDraft draft;
    for (int32_t k = 1; k <= contacts; ++k) {
        DraftPin(draft, k == 1 ? Square62Drill350 : Round62Drill350, (k - 1) * 50, k % 2 == 1 ? 0 : evenY);
    }
    DraftPin(draft, Round160Drill1319, mountX1, mountY);
    DraftPin(draft, Round160Drill1319, mountX2, mountY);
    DraftLine(draft, left, top, right, top);
    DraftLine(draft, right, bottom, right, top);
    DraftLine(draft, right, bottom, left, bottom);
    DraftLine(draft, left, top, left, bottom);
    DefineDraftedFootprint(type, draft, 1, labelX, labelY, kThroughHoleLabelSize);
}

void BuildBnc() {
    LegacyFootprintDraft draft;
    DraftPin(draft, Round65Drill420, 0, 0);
    DraftPin(draft, Round65Drill420, -100, 0);
    DraftPin(draft, Round150Drill860, -200, -200);
    DraftPin(draft, Round150Drill860, 200, -200);
    DraftRectangle(draft, -286, -500, 286, 100);
    DraftRectangle(draft, -140, -750, 140, -500);
    DefineDraftedFootprint(30, draft, 1, -50, -400, kThroughHoleLabelSize);
}

void BuildPowerJack() {
    LegacyFootprintDraft draft;
    DraftPin(draft, Round180Drill1319, 0, 0);
    DraftPin(draft, Round180Drill1319, 0, 250);
    DraftPin(draft, Round180Drill1319, 200, 125);
    DraftLine(draft, -115, 0, -180, 0);
    DraftLine(draft, -180, 0, -180, 530);
    DraftLine(draft, -180, 530, 180, 530);
    DraftLine(draft, 180, 530, 180, 235);
    DraftLine(draft, 180, 16, 180, 0);
    DraftLine(draft, 180, 0, 115, 0);
    DraftLine(draft, -180, 420, 180, 420);
    DefineDraftedFootprint(216, draft, 2, 225, 475, kThroughHoleLabelSize);
}

}  // namespace

void BuildLegacyConnectors() {
    BuildBnc();

    BuildDsub(31, 9, true);
    BuildDsub(32, 9, false);
    BuildDsub(33, 15, true);
    BuildDsub(34, 15, false);
    BuildDsub(35, 25, true);
    BuildDsub(36, 25, false);
    BuildDsub(37, 37, true);
    BuildDsub(38, 37, false);

    // Each group holds the headers of 2 to 12 pins in order.
    const MolexSeries tenth = {100, Square65Drill420, Round65Drill420, 20};
    const MolexSeries wide = {156, Square130Drill860, Round130Drill860, 24};
    for (int32_t pins = 2; pins <= 12; ++pins)
        BuildMolexRightAngle(37 + pins, tenth, pins, -80, 230, 430, 40, 100, -200);
    for (int32_t pins = 2; pins <= 12; ++pins)
        BuildMolexStraight(48 + pins, tenth, pins, 125, 60, 119, 113, -225);
    for (int32_t pins = 2; pins <= 12; ++pins)
        BuildMolexRightAngle(59 + pins, wide, pins, -156, 290, 560, 75, 156, -275);
    for (int32_t pins = 2; pins <= 12; ++pins)
        BuildMolexStraight(70 + pins, wide, pins, 200, 75, 194, 188, -300);

    for (int32_t i = 0; i < 11; ++i) BuildRibbonStraight(143 + i, kRibbonPinCounts[i]);

    BuildPowerJack();

    for (int32_t i = 0; i < 11; ++i) BuildRibbonRightAngle(217 + i, kRibbonPinCounts[i]);

    BuildModularJack(256, 4, -100, -125, 275, 250, -225, -150, 375, 650, 400, 600);
    BuildModularJack(257, 6, 100, -75, 325, 350, -175, -50, 425, 750, 450, 700);
    BuildModularJack(258, 8, -100, -50, 400, 250, -150, -150, 500, 650, 525, 600);
}

void BuildLegacyModules() {
    // The two plug-in module footprints share one geometry: the 40-pin header and a mounting pin.
    for (int32_t type : {141, 142}) {
        LegacyFootprintDraft draft;
        DraftTwoColumnPins(draft, 40);
        DraftPin(draft, Round180Drill1319, -1320, 890);
        DraftRectangle(draft, -60, -60, 160, 1960);
        DraftRectangle(draft, -1550, -75, 250, 1975);
        DefineDraftedFootprint(type, draft, 1, -200, 0, kThroughHoleLabelSize);
    }
}
