/*
 * Builds the legacy footprint catalogue. Each family builder fills a LegacyFootprintDraft through
 * DraftPin and the Draft graphic calls, which append records to the prototype stores and widen the
 * draft's box as they go, then passes the draft to DefineDraftedFootprint. A draft keeps only its
 * first index and a count, so one footprint's pins and graphics must be appended with no other
 * footprint's in between. Bottom-surface copies are derived from a top type that is already
 * defined. RoundRatio gives the builders exact rounding of their fractions.
 */
#include "layout_document/legacy_footprint_catalogue.h"

#include <algorithm>

#include "layout_document/legacy_footprint_builders.h"
#include "layout_document/legacy_pad_types.h"

namespace {

// Radius of the round-body arc of each size code.
int32_t RoundBodyRadius(int32_t code) {
    // Codes other than the three listed give radius 0, so that body's box is only its centre
    // point.
    switch (code) {
        case -50:
            return 100;
        case -56:
            return 113;
        case -85:
            return 225;
        default:
            return 0;
    }
}

// Widens the draft's box to cover the rectangle, with the corners given in either order: (10, 5,
// -10, 20) is taken as x -10 to 10 and y 5 to 20. The first call sets the box outright, because
// growing the zero-filled box would pull in the origin.
void Include(LegacyFootprintDraft& draft, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (!draft.HasBox) {
        draft.HasBox = true;
        draft.X1 = x1;
        draft.Y1 = y1;
        draft.X2 = x2;
        draft.Y2 = y2;
        return;
    }
    draft.X1 = std::min(draft.X1, x1);
    draft.Y1 = std::min(draft.Y1, y1);
    draft.X2 = std::max(draft.X2, x2);
    draft.Y2 = std::max(draft.Y2, y2);
}

void DraftGraphic(LegacyFootprintDraft& draft, const LegacyPrototypeGraphic& graphic) {
    int32_t index = AddLegacyPrototypeGraphic(graphic);
    // Only the first graphic's store index is kept, and the later ones are taken to follow it
    // consecutively.
    if (draft.GraphicCount == 0) draft.FirstGraphic = index;
    ++draft.GraphicCount;
    const LegacyPrototypeGraphic& g = graphic;
    switch (g.Mode) {
        case LegacyGraphicMode::Line:
        case LegacyGraphicMode::Rectangle:
            Include(draft, g.A, g.B, g.C, g.D);
            break;
        case LegacyGraphicMode::Circle:
            // A circle's box is its centre plus and minus the radius held in E.
            Include(draft, g.A - g.E, g.B - g.E, g.A + g.E, g.B + g.E);
            break;
        case LegacyGraphicMode::RoundBody: {
            // For a round body, A holds the size code and E, F hold the centre. B to D carry the
            // flat's values and do not enter this box; the flat's own line record adds them.
            int32_t r = RoundBodyRadius(g.A);
            Include(draft, g.E - r, g.F - r, g.E + r, g.F + r);
            break;
        }
        default:
            break;
    }
}

int16_t FirstPinPadType(int32_t type) {
    // Gives pad type 0 when the footprint has no pin 1.
    const LegacyPrototypePin* pin = FindLegacyPrototypePin(type, 1);
    return pin == nullptr ? int16_t{0} : pin->PadType;
}

}  // namespace

int32_t RoundRatio(int64_t numerator, int64_t denominator) {
    // With a numerator of -7 and a denominator of 2, this first gives quotient -3 and remainder
    // -1, because C++ division truncates toward zero.
    int64_t quotient = numerator / denominator;
    int64_t remainder = numerator % denominator;
    // Turns truncation into floor division, so the remainder lies in 0 to denominator - 1. For -7
    // / 2 this gives -4 remainder 1.
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    // Rounds up past the half, and at exactly a half only when the quotient is odd. 7 / 2 gives 3
    // remainder 1, a half with odd 3, so the result is 4. 5 / 2 gives 2 and stays 2. -7 / 2 gives
    // -4, which is even, so -3.5 rounds to -4.
    if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0)) ++quotient;
    return static_cast<int32_t>(quotient);
}

void DraftPin(LegacyFootprintDraft& draft, int16_t padType, int32_t x, int32_t y, int16_t orientation) {
    LegacyPrototypePin pin;
    pin.PadType = padType;
    pin.Orientation = orientation;
    int32_t index = AddLegacyPrototypePinAt(pin, x, y);
    if (draft.PinCount == 0) draft.FirstPin = index;
    ++draft.PinCount;
    // The pad's extent: orientations 2 and 4 turn it a quarter.
    const LegacyPadType* pad = FindLegacyPadType(padType);
    // An unknown pad type counts as size 0, so only the pin's centre widens the box.
    int32_t w = pad == nullptr ? 0 : pad->Size1;
    int32_t h = pad == nullptr ? 0 : pad->Size2;
    if (orientation == 2 || orientation == 4) std::swap(w, h);
    // (w + 1) / 2 rounds the half size up for odd sizes, so a pad 61 wide reaches 31 on each side
    // of x.
    Include(draft, x - (w + 1) / 2, y - (h + 1) / 2, x + (w + 1) / 2, y + (h + 1) / 2);
}

void DraftLine(LegacyFootprintDraft& draft, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    DraftGraphic(draft, {LegacyGraphicMode::Line, x1, y1, x2, y2, 0, 0});
}

void DraftRectangle(LegacyFootprintDraft& draft, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    DraftGraphic(draft, {LegacyGraphicMode::Rectangle, x1, y1, x2, y2, 0, 0});
}

void DraftCircle(LegacyFootprintDraft& draft, int32_t cx, int32_t cy, int32_t radius) {
    DraftGraphic(draft, {LegacyGraphicMode::Circle, cx, cy, 0, 0, radius, 0});
}

void DraftRoundBodyWithFlat(LegacyFootprintDraft& draft, int32_t code, int32_t cx, int32_t cy, int32_t flatY1,
                            int32_t flatX2, int32_t flatY2) {
    DraftGraphic(draft, {LegacyGraphicMode::RoundBody, code, flatY1, flatX2, flatY2, cx, cy});
    // The flat line takes A to D as its ends, from (code, flatY1) to (flatX2, flatY2), and the box
    // grows around those two points too.
    DraftGraphic(draft, {LegacyGraphicMode::Line, code, flatY1, flatX2, flatY2, cx, cy});
}

void DefineDraftedFootprint(int32_t type, const LegacyFootprintDraft& draft, int16_t labelOrientation,
                            int32_t labelX, int32_t labelY, int16_t labelSize) {
    // A draft with no pads or graphics never sets HasBox, so it passes on a box of 0, 0, 0, 0.
    LegacyPrototype prototype;
    prototype.Description = LegacyFootprintDescription(type);
    prototype.PinCount = draft.PinCount;
    prototype.FirstPin = draft.FirstPin;
    prototype.GraphicCount = draft.GraphicCount;
    prototype.FirstGraphic = draft.FirstGraphic;
    prototype.LabelOrientation = labelOrientation;
    prototype.LabelX = labelX;
    prototype.LabelY = labelY;
    prototype.LabelSize = labelSize;
    prototype.X1 = draft.X1;
    prototype.Y1 = draft.Y1;
    prototype.X2 = draft.X2;
    prototype.Y2 = draft.Y2;
    DefineLegacyPrototype(type, prototype);
}

void DefineBottomSideCopy(int32_t topType) {
    // Pin 1's pad type is looked up in the store, so the top type must be defined before this
    // call. A top type with no pin 1 gives the bottom copy pad type 1.
    int16_t bottomPad = static_cast<int16_t>(FirstPinPadType(topType) + 1);
    DeriveLegacyPrototype(topType + 1, topType, bottomPad, LegacyFootprintDescription(topType + 1));
}

void BuildLegacyComponentPrototypes() {
    // The order fixes where each family's pins and graphics land in the stores.
    BuildLegacyCapacitors();
    BuildLegacyConnectors();
    BuildLegacyCrystals();
    BuildLegacyDiodes();
    BuildLegacyDips();
    BuildLegacyLeds();
    BuildLegacyPotentiometers();
    BuildLegacyPlccSockets();
    BuildLegacyResistors();
    BuildLegacySemiconductors();
    BuildLegacySips();
    BuildLegacySmtChipParts();
    BuildLegacySot23();
    BuildLegacyLccs();
    BuildLegacyQfps();
    BuildLegacySoics();
    BuildLegacySsops();
    BuildLegacyModules();
}
