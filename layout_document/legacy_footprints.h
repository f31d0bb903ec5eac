// The store of legacy footprints that layout files of format 7 and older name by type number: the
// prototypes (1-based by type number), their pins and their silkscreen graphics. Emptied at start-up,
// filled once per run by the footprint catalogue before the first old file is read, read-only after.
// The old-file reader expands legacy components from it; its lookups refuse numbers outside the store.
#pragma once

#include <cstdint>
#include <string>

struct LegacyPrototypePin {
    int16_t PadType = 0;  // legacy pad type number
    int32_t X = 0;        // mils, relative to the footprint's pin 1
    int32_t Y = 0;
    int16_t Orientation = 1;  // 1 to 4
};

namespace LegacyGraphicMode {
constexpr int16_t Line = 1;       // (A, B) to (C, D)
constexpr int16_t Rectangle = 2;  // corners (A, B) and (C, D), drawn as four lines
constexpr int16_t Circle = 3;     // centre (A, B), radius E
constexpr int16_t RoundBody = 4;  // 300-degree arc: size code A, centre (E, F); a line draws its flat
}  // namespace LegacyGraphicMode

struct LegacyPrototypeGraphic {
    int16_t Mode = 0;
    int32_t A = 0;
    int32_t B = 0;
    int32_t C = 0;
    int32_t D = 0;
    int32_t E = 0;
    int32_t F = 0;
};

struct LegacyPrototype {
    std::string Description;  // also the component's name, after GetLegacyComponentName
    int16_t PinCount = -1;    // -1: no footprint has this type number
    int32_t FirstPin = 0;     // index into the pin store; the pins are consecutive
    int16_t GraphicCount = 0;
    int32_t FirstGraphic = 0;      // index into the graphic store; consecutive
    int16_t LabelOrientation = 1;  // of the Part-ID label when the component has no label text
    int32_t LabelX = 0;
    int32_t LabelY = 0;
    int32_t X1 = 0;  // bounding box, mils
    int32_t Y1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
    int16_t LabelSize = 100;  // label height, mils
};

// Start-up: all three stores empty, next pin and next graphic 1, the silkscreen colours reset, and the
// built flag clear.
void InitLegacyComponents();
// Whether the built-in footprints are in the store: the reader of old layouts builds them once, before
// the first file that names them.
int16_t LegacyPrototypesBuilt();
void SetLegacyPrototypesBuilt(int16_t flag);

// Stores the prototype under its type number (1 to 32767), growing the store by 100 as needed. A type
// already defined shows "Component type N is multiply defined." and the new prototype wins. Returns
// false (and stores nothing) for a type number outside 1 to 32767.
bool DefineLegacyPrototype(int32_t type, const LegacyPrototype& prototype);
// Append a pin or a graphic and return its index.
int32_t AddLegacyPrototypePin(const LegacyPrototypePin& pin);
int32_t AddLegacyPrototypePinAt(LegacyPrototypePin pin, int32_t x, int32_t y);
int32_t AddLegacyPrototypeGraphic(const LegacyPrototypeGraphic& graphic);
// The bottom-side copy of a surface-mount footprint: the source's pins again, with the given pad type
// and x negated, no graphics, label orientation 2 at (0, 0), the bounding box mirrored left to right and
// label size 20. Returns false (and defines nothing) when the source type is not defined.
bool DeriveLegacyPrototype(int32_t newType, int32_t sourceType, int16_t padType,
                           const std::string& description);

// Lookups for the old-file reader. Each returns nullptr for a number that names nothing: a type outside
// the store or never defined, a pin or graphic number outside 1 to the prototype's count.
const LegacyPrototype* FindLegacyPrototype(int32_t type);
const LegacyPrototypePin* FindLegacyPrototypePin(int32_t type, int32_t pinNumber);
const LegacyPrototypeGraphic* FindLegacyPrototypeGraphic(int32_t type, int32_t graphicNumber);

// The component name made of a prototype's description: "/", "\", "?", "<" and ">" become a blank,
// ":" becomes " - ", a double quote " inch", "|" becomes "~", and "*" is dropped.
std::string GetLegacyComponentName(const LegacyPrototype& prototype);

// Store sizes: the highest type number the store can hold, and the pins and graphics appended so far.
int32_t LegacyPrototypeCapacity();
int32_t LegacyPrototypePinCount();
int32_t LegacyPrototypeGraphicCount();
