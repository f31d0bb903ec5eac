// The shared pieces of the footprint catalogue's family builders: a draft that collects one footprint's
// pins and graphics as they are appended to the store, the exact rounding of the builders' fractions,
// and the family builders BuildLegacyComponentPrototypes calls. Only the catalogue files use this.
#pragma once

#include <cstdint>

#include "layout_document/legacy_footprints.h"

// Label heights of the catalogue, in mils.
constexpr int16_t kThroughHoleLabelSize = 100;
constexpr int16_t kSmtTopLabelSize = 10;

// One footprint while it is built: its pins and graphics are consecutive in their stores, and the box
// grows around each pad and graphic as it is appended.
struct LegacyFootprintDraft {
    int32_t FirstPin = 0;
    int16_t PinCount = 0;
    int32_t FirstGraphic = 0;
    int16_t GraphicCount = 0;
    bool HasBox = false;
    int32_t X1 = 0;
    int32_t Y1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
};

// Nearest whole number to numerator / denominator (denominator above 0), a half going to the even
// neighbour. The builders keep their fractions exact this way instead of in floating point.
int32_t RoundRatio(int64_t numerator, int64_t denominator);

void DraftPin(LegacyFootprintDraft& draft, int16_t padType, int32_t x, int32_t y, int16_t orientation = 1);
void DraftLine(LegacyFootprintDraft& draft, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void DraftRectangle(LegacyFootprintDraft& draft, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void DraftCircle(LegacyFootprintDraft& draft, int32_t cx, int32_t cy, int32_t radius);
// A round body with a flat: the 300-degree arc of the size code centred at (cx, cy), then the flat as a
// line from (code, flatY1) to (flatX2, flatY2). The arc record carries the flat's values as well.
void DraftRoundBodyWithFlat(LegacyFootprintDraft& draft, int32_t code, int32_t cx, int32_t cy, int32_t flatY1,
                            int32_t flatX2, int32_t flatY2);

// Stores the drafted footprint under its type number with the catalogue's description, the label and a
// bounding box around its pads and graphics.
void DefineDraftedFootprint(int32_t type, const LegacyFootprintDraft& draft, int16_t labelOrientation,
                            int32_t labelX, int32_t labelY, int16_t labelSize);
// The bottom-side copy of top-side surface-mount footprint: type + 1, the bottom twin of its pad type.
void DefineBottomSideCopy(int32_t topType);

// The family builders, in the order the catalogue is built.
void BuildLegacyCapacitors();
void BuildLegacyConnectors();
void BuildLegacyCrystals();
void BuildLegacyDiodes();
void BuildLegacyDips();
void BuildLegacyLeds();
void BuildLegacyPotentiometers();
void BuildLegacyPlccSockets();
void BuildLegacyResistors();
void BuildLegacySemiconductors();
void BuildLegacySips();
void BuildLegacySmtChipParts();
void BuildLegacySot23();
void BuildLegacyLccs();
void BuildLegacyQfps();
void BuildLegacySoics();
void BuildLegacySsops();
void BuildLegacyModules();
