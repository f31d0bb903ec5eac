// Writes the sample layouts of the program folder at build time: small two-layer boards built from
// the program folder's component library, routed by hand on a 50-mil grid, with a ground plane on the
// bottom layer that the ground pads join with thermal spokes.
// Usage: make_sample_boards LIBRARY_FOLDER OUTPUT_FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "apps/sample_boards/sample_board_parts.h"
#include "layout_document/document_tables.h"
#include "layout_document/layout_roles.h"
#include "layout_document/new_layout.h"

namespace {

// Catalogue footprints used by the samples.
constexpr int32_t kCap02 = 4;               // ceramic capacitor, 0.2 inch lead spacing
constexpr int32_t kRadialCap01 = 21;        // radial electrolytic, 0.1 inch
constexpr int32_t kRadialCap02 = 23;        // radial electrolytic, 0.2 inch
constexpr int32_t kMolex01TwoPin = 50;      // 0.1 inch header, straight, 2 pins
constexpr int32_t kMolex0156TwoPin = 72;    // 0.156 inch header, straight, 2 pins
constexpr int32_t kBridge = 95;             // bridge rectifier, 1.5 A
constexpr int32_t kDip8 = 99;
constexpr int32_t kLedT1 = 115;
constexpr int32_t kLedT175 = 116;
constexpr int32_t kResistorQuarterWatt = 123;  // 0.4 inch lead spacing
constexpr int32_t kTo220 = 134;                // with its mounting hole

constexpr int16_t kVertical = 1;    // pins downwards from pin 1
constexpr int16_t kHorizontal = 2;  // pins to the right of pin 1

constexpr int16_t kTop = Layer::TopCopper;
constexpr int16_t kBottom = Layer::BottomCopper;

// The board as a rectangle from the origin, with the ground plane 50 mils inside its edge.
void StartBoard(int32_t width, int32_t height) {
    NewLayout();
    SetBoardOutline({{0, 0}, {width, 0}, {width, height}, {0, height}});
    PlaceFilledPlane({{50, 50}, {width - 50, 50}, {width - 50, height - 50}, {50, height - 50}}, kBottom);
}

void Ground(int32_t pad) {
    ConnectPadToPlane(pad, kBottom);
}

// A 555 timer flashing an LED, with a power LED; 9 V from a two-pin header.
void LedFlasher(const std::string& path) {
    StartBoard(2600, 1850);
    const PlacedPart j1 = PlacePart(kMolex01TwoPin, "J1", {300, 400}, kVertical, {250, 230});
    const PlacedPart c3 = PlacePart(kCap02, "C3", {700, 400}, kVertical, {770, 470});
    const PlacedPart u1 = PlacePart(kDip8, "U1", {1000, 600}, kVertical, {1080, 480});
    const PlacedPart r1 = PlacePart(kResistorQuarterWatt, "R1", {1600, 300}, kVertical, {1680, 470});
    const PlacedPart r2 = PlacePart(kResistorQuarterWatt, "R2", {1600, 800}, kVertical, {1680, 970});
    const PlacedPart c1 = PlacePart(kRadialCap01, "C1", {1850, 1200}, kVertical, {1990, 1150});
    const PlacedPart c2 = PlacePart(kCap02, "C2", {1100, 1050}, kHorizontal, {900, 960});
    const PlacedPart r3 = PlacePart(kResistorQuarterWatt, "R3", {550, 1400}, kHorizontal, {700, 1290});
    const PlacedPart d1 = PlacePart(kLedT175, "D1", {1150, 1400}, kHorizontal, {1350, 1290});
    const PlacedPart r4 = PlacePart(kResistorQuarterWatt, "R4", {550, 1600}, kHorizontal, {700, 1680});
    const PlacedPart d2 = PlacePart(kLedT1, "D2", {1150, 1600}, kHorizontal, {1350, 1680});

    // Supply: the header, the decoupling capacitor, the timer, the timing resistor and the power LED.
    Route(Pin(j1, 1), {}, Pin(c3, 1), kTop, 25);
    Route(Pin(c3, 1), {{1300, 400}}, Pin(u1, 8), kTop, 25);
    Route(Pin(u1, 8), {{1450, 600}, {1450, 300}}, Pin(r1, 1), kTop, 15);
    Route(Pin(j1, 1), {{150, 400}, {150, 1600}}, Pin(r4, 1), kTop, 15);
    Route(Pin(u1, 4), {{1150, 900}, {1150, 600}}, Pin(u1, 8), kBottom, 15);  // reset held high
    // Timing: discharge, threshold and trigger with the timing capacitor.
    Route(Pin(u1, 7), {}, Pin(r1, 2), kTop, 12);
    Route(Pin(r1, 2), {}, Pin(r2, 1), kTop, 12);
    const std::vector<int32_t> threshold =
        Route(Pin(u1, 6), {{1450, 800}, {1450, 1150}, {1450, 1200}}, Pin(r2, 2), kTop, 12);
    Route(Pin(r2, 2), {}, Pin(c1, 1), kTop, 12);
    Route(Pin(u1, 2), {{850, 700}, {850, 1150}}, threshold[1], kTop, 12);
    Route(Pin(u1, 5), {}, Pin(c2, 2), kTop, 12);
    // Output: under the timer on the bottom, up through a via to the LED's resistor.
    const int32_t via = PlaceVia({550, 1200});
    Route(Pin(u1, 3), {{550, 800}}, via, kBottom, 15);
    Route(via, {}, Pin(r3, 1), kTop, 15);
    Route(Pin(r3, 2), {}, Pin(d1, 1), kTop, 15);
    Route(Pin(r4, 2), {}, Pin(d2, 1), kTop, 15);

    for (const int32_t pad : {Pin(j1, 2), Pin(c3, 2), Pin(u1, 1), Pin(c1, 2), Pin(c2, 1), Pin(d1, 2), Pin(d2, 2)})
        Ground(pad);

    PlaceText({1450, 1470}, "555 LED FLASHER", Layer::Silkscreen, 64, 2);
    PlaceText({1450, 1600}, "Tracemill sample board", Layer::Silkscreen, 50);
    PlaceText({200, 620}, "+9V DC", Layer::Silkscreen, 50);
    PlaceText({2150, 1700}, "REV A", kBottom, 50);
    SaveSample(path);
}

// A regulated 5 V supply from a low-voltage AC adapter: bridge, reservoir capacitor, 7805 regulator
// on its mounting hole, output capacitors and a power LED.
void PowerSupply(const std::string& path) {
    StartBoard(2850, 1850);
    const PlacedPart j1 = PlacePart(kMolex0156TwoPin, "J1", {300, 514}, kVertical, {180, 300});
    const PlacedPart br1 = PlacePart(kBridge, "BR1", {700, 450}, kVertical, {740, 180});
    const PlacedPart c1 = PlacePart(kRadialCap02, "C1", {1400, 450}, kVertical, {1330, 790});
    const PlacedPart u1 = PlacePart(kTo220, "U1", {1750, 1000}, kVertical, {2030, 640});
    const PlacedPart c3 = PlacePart(kCap02, "C3", {1950, 1250}, kHorizontal, {2000, 1310});
    const PlacedPart c4 = PlacePart(kRadialCap01, "C4", {2250, 1000}, kVertical, {2200, 1175});
    const PlacedPart j2 = PlacePart(kMolex0156TwoPin, "J2", {2550, 1000}, kVertical, {2480, 830});
    const PlacedPart r1 = PlacePart(kResistorQuarterWatt, "R1", {1650, 1500}, kHorizontal, {1800, 1580});
    const PlacedPart d1 = PlacePart(kLedT1, "D1", {2250, 1500}, kHorizontal, {2250, 1580});

    // The AC input into the bridge: one side under the bridge on the bottom layer.
    Route(Pin(j1, 2), {}, Pin(br1, 4), kTop, 25);
    Route(Pin(j1, 1), {{450, 514}, {450, 820}, {1050, 820}, {1050, 450}}, Pin(br1, 2), kBottom, 25);
    // The rectified supply to the reservoir capacitor and, through a via, into the regulator.
    Route(Pin(br1, 1), {{700, 300}, {1400, 300}}, Pin(c1, 1), kTop, 25);
    const int32_t via = PlaceVia({1600, 700});
    Route(Pin(c1, 1), {{1600, 450}}, via, kTop, 25);
    Route(via, {{1600, 1000}}, Pin(u1, 1), kBottom, 25);
    // The 5 V output, its capacitors, the header and the power LED.
    Route(Pin(u1, 3), {}, Pin(c4, 1), kTop, 25);
    Route(Pin(c4, 1), {}, Pin(j2, 1), kTop, 25);
    Route(Pin(u1, 3), {}, Pin(c3, 1), kTop, 25);
    Route(Pin(c3, 1), {{1650, 1250}}, Pin(r1, 1), kTop, 15);
    Route(Pin(r1, 2), {}, Pin(d1, 1), kTop, 15);

    for (const int32_t pad : {Pin(j2, 2), Pin(br1, 3), Pin(c1, 2), Pin(u1, 2), Pin(u1, 4), Pin(c3, 2),
                              Pin(c4, 2), Pin(d1, 2)})
        Ground(pad);

    PlaceText({250, 1450}, "5V POWER SUPPLY", Layer::Silkscreen, 80, 2);
    PlaceText({250, 1600}, "9-12V AC in, 5V 1A out", Layer::Silkscreen, 50);
    PlaceText({150, 850}, "AC IN", Layer::Silkscreen, 50);
    PlaceText({2470, 1290}, "5V OUT", Layer::Silkscreen, 50);
    PlaceText({2500, 1720}, "REV A", kBottom, 50);
    SaveSample(path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sample_boards LIBRARY_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    std::string library = argv[1];
    std::string output = argv[2];
    if (library.empty() || library.back() != '/') library += '/';
    if (output.empty() || output.back() != '/') output += '/';
    InitLayoutDocumentTables();
    InstallLayoutProgramRoles();
    SetSampleLibraryFolder(library);
    LedFlasher(output + "Sample LED flasher.pcb");
    PowerSupply(output + "Sample 5V power supply.pcb");
    return 0;
}
