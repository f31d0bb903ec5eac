// Writes the sample schematics of the program folder at build time: the circuits of the two sample
// layouts, drawn from the library's components and symbols with the same Part IDs and pin numbers,
// so that each sample layout links to its schematic. Supply and ground are joined through symbols.
// Usage: make_sample_schematics COMPONENTS_FOLDER SYMBOLS_FOLDER OUTPUT_FOLDER
#include <algorithm>
#include <cstdio>
#include <string>

#include "apps/schematic_library/sheet_items.h"
#include "layout_document/file_errors.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/netlist_tables.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_operations.h"

namespace schematic_library {
namespace {

std::string g_components;
std::string g_symbols;

// Orientation codes of the placing tool bar.
constexpr int16_t kAsDrawn = 1;
constexpr int16_t kUpward = 2;    // a quarter turn to the left: pin 2 of a two-pin part above pin 1
constexpr int16_t kDownward = 5;  // a quarter turn to the right: pin 2 below pin 1
constexpr int16_t kMirrored = 7;

PlacedPart Part(const std::string& name, int16_t orientation, gdi::Point at, const std::string& partID,
                const std::string& value) {
    return PlacePart(g_components + name + ".s", orientation, at, partID, value);
}

// A symbol's pin entry.
int32_t Symbol(const std::string& name, int16_t orientation, gdi::Point at, const std::string& netName = "") {
    return PinOf(PlacePart(g_symbols + name + ".s", orientation, at, "", netName), 0);
}

int32_t Ground(gdi::Point at) {
    return Symbol("GND", kAsDrawn, at);
}

// Every pin must land where the wires are drawn to.
void ExpectAt(const PlacedPart& part, int16_t pin, gdi::Point at) {
    const gdi::Point p = PositionOf(PinOf(part, pin));
    if (p.x != at.x || p.y != at.y) {
        Fail("pin " + std::to_string(pin) + " lies at " + std::to_string(p.x) + ", " + std::to_string(p.y) +
             " instead of " + std::to_string(at.x) + ", " + std::to_string(at.y));
    }
}

void StartSchematic() {
    StartEmptySheet();
    wiremill::InitSheetBank();
    wiremill::InitNetList();
    wiremill::SetFixedTitleBlockDate(" ");
    wiremill::NewSchematic();
    // The same bytes from every build.
    wiremill::SetFixedSaveSeed(2026);
}

void Save(const std::string& path) {
    const int16_t code = wiremill::SaveSchematicFile(path);
    if (code != FileError::Ok) Fail("cannot write \"" + path + "\" (" + std::to_string(code) + ")");
}

// A two-pin part standing upright has its Part ID and value moved beside its body, level with its
// middle, on the right or on the left, as a user drags them clear of the wires and of the symbols
// above and below.
void LabelBeside(const PlacedPart& part, bool right) {
    wiremill::SchematicGroupRecord group = wiremill::GroupRecordAt(wiremill::EntryAt(part.Group).RecordIndex);
    const gdi::Point pin1 = PositionOf(PinOf(part, 1));
    const int32_t top = std::min(pin1.y, PositionOf(PinOf(part, 2)).y);
    const auto place = [&](wiremill::GroupLabel& label, int32_t dy) {
        label.X = right ? pin1.x + 120 : pin1.x - 120 - TextWidth(label.Text, label.Height);
        label.Y = top + dy;
    };
    place(group.Label2, 150);
    place(group.Label1, 240);
    wiremill::ReplaceGroup(part.Group, group);
}

PlacedPart Upright(const std::string& name, int16_t orientation, gdi::Point at, const std::string& partID,
                   const std::string& value, bool labelsRight = true) {
    const PlacedPart part = Part(name, orientation, at, partID, value);
    LabelBeside(part, labelsRight);
    return part;
}

// A 555 timer flashing an LED, with a power LED; 9 V from a two-pin header.
void LedFlasher(const std::string& path) {
    StartSchematic();
    // Supply input with its decoupling capacitor.
    const PlacedPart j1 = Part("Header 1x02", kMirrored, {1500, 3000}, "J1", "9V DC");
    const PlacedPart c3 = Upright("Capacitor", kDownward, {2600, 3000}, "C3", "100nF");
    ExpectAt(c3, 2, {2600, 3400});
    const int32_t k = Wire(PinOf(j1, 1), {{2100, 3000}}, PinOf(c3, 1))[0];
    Wire(k, {}, Symbol("VCC", kAsDrawn, {2100, 2800}, "+9V"));
    Wire(PinOf(j1, 2), {{1700, 3100}}, Ground({1700, 3300}));
    Wire(PinOf(c3, 2), {}, Ground({2600, 3500}));

    // The timer: supply and reset from above, ground below.
    const PlacedPart u1 = Part("555 timer", kAsDrawn, {4000, 3000}, "U1", "NE555");
    ExpectAt(u1, 8, {4500, 2400});
    ExpectAt(u1, 4, {4800, 2400});
    ExpectAt(u1, 1, {4700, 3800});
    ExpectAt(u1, 3, {5300, 3100});
    const std::vector<int32_t> top = Wire(PinOf(u1, 8), {{4500, 2200}, {4600, 2200}, {4800, 2200}}, PinOf(u1, 4));
    Wire(top[1], {}, Symbol("VCC", kAsDrawn, {4600, 2000}, "+9V"));
    Wire(PinOf(u1, 1), {}, Ground({4700, 3900}));

    // Control voltage capacitor.
    const PlacedPart c2 = Part("Capacitor", kUpward, {3400, 3600}, "C2", "10nF");
    ExpectAt(c2, 2, {3400, 3200});
    LabelBeside(c2, false);
    Wire(PinOf(u1, 5), {{3400, 3000}}, PinOf(c2, 2));
    Wire(PinOf(c2, 1), {}, Ground({3400, 3700}));

    // Timing: R1 and R2 from the supply to the capacitor, discharge between them.
    const PlacedPart r1 = Upright("Resistor", kDownward, {6000, 2100}, "R1", "1k");
    const PlacedPart r2 = Upright("Resistor", kDownward, {6000, 2700}, "R2", "470k");
    const PlacedPart c1 = Upright("Capacitor polarised", kDownward, {6000, 3500}, "C1", "1uF");
    Wire(Symbol("VCC", kAsDrawn, {6000, 1900}, "+9V"), {}, PinOf(r1, 1));
    const int32_t discharge = Wire(PinOf(r1, 2), {{6000, 2600}}, PinOf(r2, 1))[0];
    Wire(PinOf(u1, 7), {{5600, 3000}, {5600, 2600}}, discharge);
    const int32_t threshold = Wire(PinOf(r2, 2), {{6000, 3300}}, PinOf(c1, 1))[0];
    Wire(PinOf(c1, 2), {}, Ground({6000, 4000}));
    // Trigger and threshold tied together and round the bottom to the capacitor.
    const int32_t tie = Wire(PinOf(u1, 2), {{3800, 3100}, {3800, 3200}}, PinOf(u1, 6))[1];
    Wire(tie, {{3800, 4800}, {6400, 4800}, {6400, 3300}}, threshold);

    // Output: the flashing LED through its resistor.
    const PlacedPart r3 = Upright("Resistor", kDownward, {5400, 3300}, "R3", "470");
    const PlacedPart d1 = Upright("LED", kDownward, {5400, 3900}, "D1", "LED red", false);
    ExpectAt(d1, 2, {5400, 4300});
    Wire(PinOf(u1, 3), {{5400, 3100}}, PinOf(r3, 1));
    Wire(PinOf(r3, 2), {}, PinOf(d1, 1));
    Wire(PinOf(d1, 2), {}, Ground({5400, 4400}));

    // Power indicator; the LED's labels on the left, clear of its light arrows.
    const PlacedPart r4 = Upright("Resistor", kDownward, {7300, 2100}, "R4", "1k");
    const PlacedPart d2 = Upright("LED", kDownward, {7300, 2700}, "D2", "LED green", false);
    Wire(Symbol("VCC", kAsDrawn, {7300, 1900}, "+9V"), {}, PinOf(r4, 1));
    Wire(PinOf(r4, 2), {}, PinOf(d2, 1));
    Wire(PinOf(d2, 2), {}, Ground({7300, 3200}));
    Save(path);
}

// A regulated 5 V supply from a low-voltage AC adapter: bridge, reservoir capacitor, 7805 regulator,
// output capacitors, the output header and a power LED.
void PowerSupply(const std::string& path) {
    StartSchematic();
    const PlacedPart j1 = Part("Header 1x02", kMirrored, {1800, 3000}, "J1", "AC IN");
    const PlacedPart br1 = Part("Bridge rectifier", kAsDrawn, {2400, 3000}, "BR1", "W04G");
    ExpectAt(br1, 1, {3200, 3000});
    ExpectAt(br1, 3, {3200, 3100});
    Wire(PinOf(j1, 1), {}, PinOf(br1, 2));
    Wire(PinOf(j1, 2), {}, PinOf(br1, 4));
    Wire(PinOf(br1, 3), {{3400, 3100}}, Ground({3400, 3300}));

    // The rectified supply, its reservoir capacitor and the regulator.
    const PlacedPart u1 = Part("Regulator 7805", kAsDrawn, {4400, 3000}, "U1", "7805");
    ExpectAt(u1, 3, {5200, 3000});
    ExpectAt(u1, 2, {4800, 3400});
    const PlacedPart c1 = Upright("Capacitor polarised", kDownward, {3800, 3200}, "C1", "1000uF");
    const int32_t input = Wire(PinOf(br1, 1), {{3800, 3000}}, PinOf(u1, 1))[0];
    Wire(input, {}, PinOf(c1, 1));
    Wire(PinOf(c1, 2), {}, Ground({3800, 3700}));
    Wire(PinOf(u1, 2), {}, Ground({4800, 3500}));

    // The 5 V output: capacitors, the power LED and the output header, far enough apart for each
    // part's labels on its right.
    const PlacedPart c3 = Upright("Capacitor", kDownward, {5600, 3200}, "C3", "100nF");
    const PlacedPart c4 = Upright("Capacitor polarised", kDownward, {6300, 3200}, "C4", "10uF");
    const PlacedPart r1 = Upright("Resistor", kDownward, {7000, 3200}, "R1", "330");
    const PlacedPart d1 = Upright("LED", kDownward, {7000, 3800}, "D1", "LED", false);
    const PlacedPart j2 = Part("Header 1x02", kAsDrawn, {7700, 3000}, "J2", "5V OUT");
    const std::vector<int32_t> rail =
        Wire(PinOf(u1, 3), {{5600, 3000}, {6300, 3000}, {7000, 3000}}, PinOf(j2, 1));
    Wire(rail[0], {}, PinOf(c3, 1));
    Wire(rail[1], {}, PinOf(c4, 1));
    Wire(rail[2], {}, PinOf(r1, 1));
    Wire(rail[1], {}, Symbol("+5V", kAsDrawn, {6300, 2800}));
    Wire(PinOf(c3, 2), {}, Ground({5600, 3700}));
    Wire(PinOf(c4, 2), {}, Ground({6300, 3700}));
    Wire(PinOf(r1, 2), {}, PinOf(d1, 1));
    Wire(PinOf(d1, 2), {}, Ground({7000, 4300}));
    Wire(PinOf(j2, 2), {{7600, 3100}}, Ground({7600, 3300}));
    Save(path);
}

}  // namespace
}  // namespace schematic_library

int main(int argc, char** argv) {
    using namespace schematic_library;
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_sample_schematics COMPONENTS_FOLDER SYMBOLS_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    g_components = argv[1];
    g_symbols = argv[2];
    std::string output = argv[3];
    for (std::string* folder : {&g_components, &g_symbols, &output}) {
        if (folder->empty() || folder->back() != '/') *folder += '/';
    }
    LedFlasher(output + "Sample LED flasher.sch");
    PowerSupply(output + "Sample 5V power supply.sch");
    return 0;
}
