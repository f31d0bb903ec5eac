/*
 * Keeps the legacy footprints in three growable process-wide arrays: prototypes indexed by type
 * number, and pin and graphic stores that only ever grow at the end. A prototype points into those
 * stores by its first index and its count. A builder therefore appends its pins and graphics
 * first, reading g_nextPin and g_nextGraphic beforehand, and then defines the prototype. Lookups
 * check the type, then the number against the count, then that the index falls below the next free
 * slot. InitLegacyComponents empties everything.
 */
#include "layout_document/legacy_footprints.h"

#include <vector>

#include "layout_document/item_legacy_component.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"

namespace {

// Growth steps for the three stores. A resize may move a vector's elements, so pointers from the
// Find functions go stale once a later add or define grows that store.
constexpr int32_t kPrototypeGrowth = 100;
constexpr int32_t kPinGrowth = 250;
constexpr int32_t kGraphicGrowth = 200;
// The type number is a 16-bit field of the old files.
constexpr int32_t kHighestType = 32767;

// All three are 1-based; element 0 is unused.
std::vector<LegacyPrototype> g_prototypes(1);
std::vector<LegacyPrototypePin> g_pins(1);
std::vector<LegacyPrototypeGraphic> g_graphics(1);
// g_nextPin and g_nextGraphic are the indices the next append will use. The stored count is always
// one less.
int32_t g_nextPin = 1;
int32_t g_nextGraphic = 1;
int16_t g_built = 0;

// Gives the highest usable index, because element 0 is held back. A vector of size 1 gives 0.
int32_t Capacity(size_t size) {
    return static_cast<int32_t>(size) - 1;
}

// The range check comes first, so the vector is never indexed out of bounds. For example, type 150
// with a store of size 101 (capacity 100) is false at once.
bool IsDefined(int32_t type) {
    return type >= 1 && type <= Capacity(g_prototypes.size()) &&
           g_prototypes[static_cast<size_t>(type)].PinCount >= 0;
}

}  // namespace

// assign(1, ...) keeps the unused element 0, so every index stays 1-based after a reset.
void InitLegacyComponents() {
    g_prototypes.assign(1, LegacyPrototype{});
    g_pins.assign(1, LegacyPrototypePin{});
    g_graphics.assign(1, LegacyPrototypeGraphic{});
    g_nextPin = 1;
    g_nextGraphic = 1;
    SetLegacyComponentColors(0, 0);
    g_built = 0;
}

int16_t LegacyPrototypesBuilt() {
    return g_built;
}

void SetLegacyPrototypesBuilt(int16_t flag) {
    g_built = flag;
}

bool DefineLegacyPrototype(int32_t type, const LegacyPrototype& prototype) {
    if (type < 1 || type > kHighestType) return false;
    // For type 150 on an empty store: size 1 (capacity 0) becomes 101 (capacity 100), then 201
    // (capacity 200), and the loop stops.
    while (Capacity(g_prototypes.size()) < type) {
        // New slots come default-made, which marks them not defined (pin count -1).
        g_prototypes.resize(g_prototypes.size() + kPrototypeGrowth);
    }
    if (IsDefined(type)) {
        platform::MessageBox("Component type " + std::to_string(type) + " is multiply defined.",
                             platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
    }
    g_prototypes[static_cast<size_t>(type)] = prototype;
    return true;
}

int32_t AddLegacyPrototypePin(const LegacyPrototypePin& pin) {
    // Grows by 250 as soon as the next index passes the end. The first call stores at 1 and
    // returns 1.
    if (g_nextPin > Capacity(g_pins.size())) g_pins.resize(g_pins.size() + kPinGrowth);
    g_pins[static_cast<size_t>(g_nextPin)] = pin;
    return g_nextPin++;
}

// The pin is taken by value, so the caller's pin keeps its own coordinates.
int32_t AddLegacyPrototypePinAt(LegacyPrototypePin pin, int32_t x, int32_t y) {
    pin.X = x;
    pin.Y = y;
    return AddLegacyPrototypePin(pin);
}

int32_t AddLegacyPrototypeGraphic(const LegacyPrototypeGraphic& graphic) {
    if (g_nextGraphic > Capacity(g_graphics.size())) g_graphics.resize(g_graphics.size() + kGraphicGrowth);
    g_graphics[static_cast<size_t>(g_nextGraphic)] = graphic;
    return g_nextGraphic++;
}

bool DeriveLegacyPrototype(int32_t newType, int32_t sourceType, int16_t padType,
                           const std::string& description) {
    if (!IsDefined(sourceType)) return false;
    // A copy: appending pins may move the store.
    const LegacyPrototype source = g_prototypes[static_cast<size_t>(sourceType)];
    LegacyPrototype derived;
    derived.Description = description;
    derived.PinCount = 0;
    // Captured before the loop, so the mirrored pins form one consecutive run starting at this
    // index.
    derived.FirstPin = g_nextPin;
    for (int32_t k = 1; k <= source.PinCount; ++k) {
        const LegacyPrototypePin* pin = FindLegacyPrototypePin(sourceType, k);
        // Ends the copy early, and PinCount then counts only the pins actually appended.
        if (pin == nullptr) break;
        // The pin is copied before AddLegacyPrototypePin runs, because that call may resize g_pins
        // and leave pin pointing at freed memory.
        LegacyPrototypePin mirrored = *pin;
        mirrored.PadType = padType;
        mirrored.X = -mirrored.X;
        AddLegacyPrototypePin(mirrored);
        ++derived.PinCount;
    }
    derived.GraphicCount = 0;
    // No graphics: the count is 0, so FirstGraphic only marks the next free slot.
    derived.FirstGraphic = g_nextGraphic;
    derived.LabelOrientation = 2;
    derived.LabelX = 0;
    derived.LabelY = 0;
    // The x bounds are swapped as well as negated, so X1 stays at or below X2. For example, X1 -50
    // and X2 200 become -200 and 50.
    derived.X1 = -source.X2;
    derived.Y1 = source.Y1;
    derived.X2 = -source.X1;
    derived.Y2 = source.Y2;
    derived.LabelSize = 20;
    return DefineLegacyPrototype(newType, derived);
}

const LegacyPrototype* FindLegacyPrototype(int32_t type) {
    if (!IsDefined(type)) return nullptr;
    return &g_prototypes[static_cast<size_t>(type)];
}

const LegacyPrototypePin* FindLegacyPrototypePin(int32_t type, int32_t pinNumber) {
    const LegacyPrototype* prototype = FindLegacyPrototype(type);
    if (prototype == nullptr || pinNumber < 1 || pinNumber > prototype->PinCount) return nullptr;
    // Computed in 64 bits so that FirstPin + pinNumber - 1 cannot overflow. For example, FirstPin
    // 10 and pin 3 give index 12, which must be below g_nextPin.
    int64_t index = static_cast<int64_t>(prototype->FirstPin) + pinNumber - 1;
    if (prototype->FirstPin < 1 || index >= g_nextPin) return nullptr;
    return &g_pins[static_cast<size_t>(index)];
}

const LegacyPrototypeGraphic* FindLegacyPrototypeGraphic(int32_t type, int32_t graphicNumber) {
    const LegacyPrototype* prototype = FindLegacyPrototype(type);
    if (prototype == nullptr || graphicNumber < 1 || graphicNumber > prototype->GraphicCount) return nullptr;
    int64_t index = static_cast<int64_t>(prototype->FirstGraphic) + graphicNumber - 1;
    if (prototype->FirstGraphic < 1 || index >= g_nextGraphic) return nullptr;
    return &g_graphics[static_cast<size_t>(index)];
}

std::string GetLegacyComponentName(const LegacyPrototype& prototype) {
    std::string name;
    // Each character is mapped on its own. For example, `A/B:C"*` becomes "A B - C inch".
    for (char c : prototype.Description) {
        switch (c) {
            case '/':
            case '\\':
            case '?':
            case '<':
            case '>':
                name += ' ';
                break;
            case ':':
                name += " - ";
                break;
            case '*':
                break;
            case '"':
                name += " inch";
                break;
            case '|':
                name += '~';
                break;
            default:
                name += c;
        }
    }
    return name;
}

int32_t LegacyPrototypeCapacity() {
    return Capacity(g_prototypes.size());
}
// Counts of appended entries: the next free index minus the unused element 0.
int32_t LegacyPrototypePinCount() {
    return g_nextPin - 1;
}
int32_t LegacyPrototypeGraphicCount() {
    return g_nextGraphic - 1;
}
