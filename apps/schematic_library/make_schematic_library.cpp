// Writes Wiremill's library at build time: one component file per ready-made component and one symbol
// file per ready-made symbol, all drawn to one style on a 100-mil pin grid (pin 1, the reference
// point, at the origin). Pin numbers are those of the pads of the matching layout footprints.
// Usage: make_schematic_library COMPONENTS_FOLDER SYMBOLS_FOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apps/schematic_library/sheet_items.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"

namespace schematic_library {
namespace {

using wiremill::SchematicArcType::Arc180;
using wiremill::SchematicArcType::Arc90;
using wiremill::SchematicArcType::Circle;

std::string g_components;
std::string g_symbols;

// Every entry of the live sheet as the group's members: the pins first, in the order they were
// added (the first is the part's reference point), then the drawing.
std::vector<int32_t> AllMembers() {
    std::vector<int32_t> pins;
    std::vector<int32_t> others;
    for (int32_t slot = 1; slot <= wiremill::LayoutHighestUsed(); ++slot) {
        const int16_t kind = wiremill::EntryAt(slot).Kind;
        if (kind == wiremill::SchematicItemKind::Free) continue;
        (kind == wiremill::SchematicItemKind::Pin ? pins : others).push_back(slot);
    }
    pins.insert(pins.end(), others.begin(), others.end());
    return pins;
}

void Write(const std::string& folder, const std::string& name, int16_t groupKind, const PartLabels& labels) {
    WriteGroupToFile(AddGroup(groupKind, AllMembers(), labels), folder + name + ".s");
}

// A component drawn by the function on an empty sheet, its Part ID above and its value below.
void Component(const std::string& name, const std::string& prefix, const std::string& value,
               gdi::Point partIDAt, gdi::Point valueAt, const std::function<void()>& draw) {
    StartEmptySheet();
    draw();
    Write(g_components, name, wiremill::SchematicGroupKind::Component, {value, valueAt, prefix, partIDAt});
}

// --- Two-terminal parts: pin ends 400 mils apart on a horizontal line, the body between them.

constexpr gdi::Point kTwoPinPartID{100, -210};
constexpr gdi::Point kTwoPinValue{100, 120};

void TwoPins(int16_t left, int16_t right, int32_t leftLead, int32_t rightLead) {
    AddPin({left, "", {0, 0}, Lead::Right, leftLead});
    AddPin({right, "", {400, 0}, Lead::Left, rightLead});
}

void TwoTerminal(const std::string& name, const std::string& prefix, const std::string& value, int16_t left,
                 int16_t right, int32_t lead, const std::function<void()>& body) {
    Component(name, prefix, value, kTwoPinPartID, kTwoPinValue, [&] {
        TwoPins(left, right, lead, lead);
        body();
    });
}

void Zigzag() {
    AddPolyline({{100, 0}, {117, -40}, {150, 40}, {183, -40}, {217, 40}, {250, -40}, {283, 40}, {300, 0}});
}

// A diode's triangle pointing right to its bar, between the leads ending at x 150 and 250.
void DiodeBody() {
    AddPolyline({{150, -60}, {150, 60}, {250, 0}, {150, -60}});
    AddLine(250, -60, 250, 60);
}

// An arrow from the point in the direction (dx, dy) given in tenths, 60 mils long, head 20 mils.
void Arrow(gdi::Point from, int32_t dx, int32_t dy) {
    const gdi::Point tip{from.x + 6 * dx, from.y + 6 * dy};
    AddLine(from.x, from.y, tip.x, tip.y);
    AddLine(tip.x, tip.y, tip.x - 2 * dx - dy, tip.y - 2 * dy + dx);
    AddLine(tip.x, tip.y, tip.x - 2 * dx + dy, tip.y - 2 * dy - dx);
}

void TwoTerminalParts() {
    TwoTerminal("Resistor", "R", "10k", 1, 2, 100, Zigzag);
    TwoTerminal("Capacitor", "C", "100nF", 1, 2, 170, [] {
        AddLine(170, -80, 170, 80);
        AddLine(230, -80, 230, 80);
    });
    // Pin 1 is the positive lead, as the footprints mark it, with its "+" by the straight plate on the
    // value's side: stood upright with pin 1 above, the "+" lies left of the lead, away from labels
    // put on the right. The negative plate is curved.
    TwoTerminal("Capacitor polarised", "C", "10uF", 1, 2, 170, [] {
        AddLine(170, -80, 170, 80);
        AddArc(343, 0, 113, Arc90, 2);
        AddText(110, 40, "+", kPinLabelHeight);
    });
    TwoTerminal("Inductor", "L", "10uH", 1, 2, 100, [] {
        for (int32_t x = 125; x <= 275; x += 50) AddArc(x, 0, 25, Arc180, 1);
    });
    // Axial diodes: pin 1 is the cathode, at the footprint's band.
    TwoTerminal("Diode", "D", "1N4148", 2, 1, 150, DiodeBody);
    TwoTerminal("Diode Zener", "D", "5V1", 2, 1, 150, [] {
        DiodeBody();
        AddLine(250, -60, 220, -80);
        AddLine(250, 60, 280, 80);
    });
    // LEDs: pin 1 is the anode, as the sample boards wire them.
    TwoTerminal("LED", "D", "LED", 1, 2, 150, [] {
        DiodeBody();
        Arrow({190, -70}, 7, -7);
        Arrow({240, -50}, 7, -7);
    });
    TwoTerminal("Crystal", "Y", "16MHz", 1, 2, 150, [] {
        AddLine(150, -70, 150, 70);
        AddLine(250, -70, 250, 70);
        AddRect(170, -90, 230, 90);
    });
    TwoTerminal("Fuse", "F", "1A", 1, 2, 100, [] {
        AddRect(100, -40, 300, 40);
        AddLine(100, 0, 300, 0);
    });
    TwoTerminal("Switch pushbutton", "SW", "Pushbutton", 1, 2, 100, [] {
        AddArc(115, 0, 15, Circle, 1);
        AddArc(285, 0, 15, Circle, 1);
        AddLine(100, -60, 300, -60);
        AddLine(200, -60, 200, -120);
        AddLine(160, -120, 240, -120);
    });
    TwoTerminal("Switch SPST", "SW", "SPST", 1, 2, 100, [] {
        AddArc(115, 0, 15, Circle, 1);
        AddArc(285, 0, 15, Circle, 1);
        AddLine(127, -9, 290, -100);
    });
    // A trimmer or panel potentiometer: the track's ends 1 and 3, the wiper 2 from above.
    Component("Potentiometer", "RV", "10k", {320, -230}, kTwoPinValue, [] {
        TwoPins(1, 3, 100, 100);
        AddPin({2, "", {200, -200}, Lead::Down, 100});
        Zigzag();
        Arrow({200, -100}, 0, 6);
    });
}

// --- Transistors: the base or gate at the origin, its lead running 200 mils into the body circle; the
// other two leads 300 mils to the right, ending 200 mils above and below. Each pin number sits by the
// pin's end, clear of the circle.

constexpr gdi::Point kTransistorPartID{420, -70};
constexpr gdi::Point kTransistorValue{420, 10};
constexpr int32_t kTransistorNumberAlong = 50;

void BipolarTransistor(const std::string& name, const std::string& value, bool npn) {
    // TO-92 as the 2N3904 and 2N3906 have it: 1 emitter, 2 base, 3 collector.
    Component(name, "Q", value, kTransistorPartID, kTransistorValue, [&] {
        const int32_t e = npn ? 1 : -1;  // the emitter below (NPN) or above (PNP)
        AddPin({2, "", {0, 0}, Lead::Right, 200, PinLabels::Number, kTransistorNumberAlong});
        const Lead collectorLead = npn ? Lead::Down : Lead::Up;
        const Lead emitterLead = npn ? Lead::Up : Lead::Down;
        AddPin({3, "", {300, -200 * e}, collectorLead, 100, PinLabels::Number, kTransistorNumberAlong});
        AddPin({1, "", {300, 200 * e}, emitterLead, 100, PinLabels::Number, kTransistorNumberAlong});
        AddLine(200, -80, 200, 80);
        AddLine(200, -40 * e, 300, -100 * e);
        AddLine(200, 40 * e, 300, 100 * e);
        AddArc(250, 0, 120, Circle, 1);
        if (npn) {
            AddPolyline({{266, 79}, {300, 100}, {274, 66}});
        } else {
            AddPolyline({{251, -89}, {225, -55}, {267, -63}});
        }
    });
}

void Mosfet(const std::string& name, const std::string& value, bool nChannel) {
    // TO-92: the 2N7000 is 1 source, 2 gate, 3 drain; the BS250 1 drain, 2 gate, 3 source. The
    // source lies below (N) or above (P).
    Component(name, "Q", value, kTransistorPartID, kTransistorValue, [&] {
        const int32_t s = nChannel ? 1 : -1;
        const int16_t source = nChannel ? 1 : 3;
        const int16_t drain = nChannel ? 3 : 1;
        AddPin({2, "", {0, 0}, Lead::Right, 200, PinLabels::Number, kTransistorNumberAlong});
        const Lead drainLead = nChannel ? Lead::Down : Lead::Up;
        const Lead sourceLead = nChannel ? Lead::Up : Lead::Down;
        AddPin({drain, "", {300, -200 * s}, drainLead, 140, PinLabels::Number, kTransistorNumberAlong});
        AddPin({source, "", {300, 200 * s}, sourceLead, 140, PinLabels::Number, kTransistorNumberAlong});
        AddLine(200, -80, 200, 80);
        for (int32_t y : {-80, -20, 40}) AddLine(230, y, 230, y + 40);
        AddLine(230, -60, 300, -60);
        AddLine(230, 60, 300, 60);
        AddPolyline({{230, 0}, {300, 0}, {300, 60 * s}});
        if (nChannel) {
            AddPolyline({{265, -15}, {235, 0}, {265, 15}});
        } else {
            AddPolyline({{265, -15}, {295, 0}, {265, 15}});
        }
        AddArc(250, 0, 120, Circle, 1);
    });
}

// --- Parts drawn as a box: pins on the left and on the right, listed from the top.

struct BoxPin {
    int16_t Number;
    std::string Name;
};

int32_t NamesWidth(const std::vector<BoxPin>& pins) {
    int32_t widest = 0;
    for (const BoxPin& p : pins) widest = std::max(widest, TextWidth(p.Name, kPinLabelHeight));
    return widest;
}

// The box is as wide as the names need (pin ends on the grid) and as tall as the longer side, with
// room above and below for pins on its top and bottom edges (spread evenly over its width); a notch
// marks the top of a DIP package. The first left pin, the reference point, is at the origin.
struct BoxSides {
    std::vector<BoxPin> Left;
    std::vector<BoxPin> Right;
    std::vector<BoxPin> Top;
    std::vector<BoxPin> Bottom;
};

void Box(const std::string& name, const std::string& prefix, const std::string& value, const BoxSides& sides,
         bool notch) {
    // Wide enough for the names of the side pins facing each other, and for the names of the pins of
    // the top or bottom edge side by side.
    int32_t inner = 50 + NamesWidth(sides.Left) + 100 + NamesWidth(sides.Right) + 50;
    for (const std::vector<BoxPin>* edge : {&sides.Top, &sides.Bottom}) {
        int32_t names = 100;
        for (const BoxPin& p : *edge) names += TextWidth(p.Name, kPinLabelHeight) + 200;
        inner = std::max(inner, names);
    }
    const int32_t width = 400 + (inner + kPinGrid - 1) / kPinGrid * kPinGrid;
    const int32_t rows = static_cast<int32_t>(std::max(sides.Left.size(), sides.Right.size()));
    const int32_t top = sides.Top.empty() ? -100 : -400;
    const int32_t bottom = kPinGrid * (rows - 1) + (sides.Bottom.empty() ? 100 : 400);
    Component(name, prefix, value, {200, top - 100}, {200, bottom + 60}, [&] {
        for (size_t i = 0; i < sides.Left.size(); ++i) {
            AddPin({sides.Left[i].Number, sides.Left[i].Name, {0, kPinGrid * static_cast<int32_t>(i)}, Lead::Right,
                    200, PinLabels::NameAndNumber});
        }
        for (size_t i = 0; i < sides.Right.size(); ++i) {
            AddPin({sides.Right[i].Number, sides.Right[i].Name, {width, kPinGrid * static_cast<int32_t>(i)},
                    Lead::Left, 200, PinLabels::NameAndNumber});
        }
        // Pins on the top and bottom edges, spread evenly between the side leads.
        const auto spread = [&](const std::vector<BoxPin>& pins, int32_t y, Lead lead) {
            const int32_t k = static_cast<int32_t>(pins.size());
            for (int32_t i = 0; i < k; ++i) {
                const int32_t x = 200 + ((width - 400) * (i + 1) / (k + 1) + kPinGrid / 2) / kPinGrid * kPinGrid;
                AddPin({pins[i].Number, pins[i].Name, {x, y}, lead, 200, PinLabels::NameAndNumber});
            }
        };
        spread(sides.Top, top - 200, Lead::Down);
        spread(sides.Bottom, bottom + 200, Lead::Up);
        AddRect(200, top, width - 200, bottom);
        if (notch) AddArc(width / 2, top, 40, Arc180, 3);
    });
}

// A DIP package: pins 1 to n/2 down the left side, n/2 + 1 to n up the right side.
void Dip(const std::string& name, const std::string& value, const std::vector<std::string>& names) {
    const size_t n = names.size();
    std::vector<BoxPin> left;
    std::vector<BoxPin> right;
    for (size_t i = 0; i < n / 2; ++i) left.push_back({static_cast<int16_t>(i + 1), names[i]});
    for (size_t i = n; i > n / 2; --i) right.push_back({static_cast<int16_t>(i), names[i - 1]});
    Box(name, "U", value, {left, right, {}, {}}, true);
}

void Ics() {
    // The timer drawn by function: inputs on the left, outputs on the right, supply above, ground below.
    Box("555 timer", "U", "NE555", {{{5, "CTRL"}, {2, "TRIG"}, {6, "THR"}}, {{7, "DIS"}, {3, "OUT"}},
                                   {{8, "VCC"}, {4, "RESET"}}, {{1, "GND"}}}, false);
    Dip("74HC00 quad NAND", "74HC00",
        {"1A", "1B", "1Y", "2A", "2B", "2Y", "GND", "3Y", "3A", "3B", "4Y", "4A", "4B", "VCC"});
    Dip("74HC04 hex inverter", "74HC04",
        {"1A", "1Y", "2A", "2Y", "3A", "3Y", "GND", "4Y", "4A", "5Y", "5A", "6Y", "6A", "VCC"});
    Dip("LM358 dual op amp", "LM358", {"OUT1", "IN1-", "IN1+", "GND", "IN2+", "IN2-", "OUT2", "VCC"});
    Dip("ATtiny85 (DIP-8)", "ATtiny85", {"PB5/RST", "PB3", "PB4", "GND", "PB0", "PB1", "PB2", "VCC"});
    Dip("ATtiny84 (DIP-14)", "ATtiny84",
        {"VCC", "PB0", "PB1", "PB3/RST", "PB2", "PA7", "PA6", "PA5", "PA4", "PA3", "PA2", "PA1", "PA0", "GND"});
    Dip("ATtiny2313 (DIP-20)", "ATtiny2313",
        {"PA2/RST", "PD0", "PD1", "PA1", "PA0", "PD2", "PD3", "PD4", "PD5", "GND",
         "PD6", "PB0", "PB1", "PB2", "PB3", "PB4", "PB5", "PB6", "PB7", "VCC"});
    Dip("ATmega328P (DIP-28)", "ATmega328P",
        {"PC6/RST", "PD0", "PD1", "PD2", "PD3", "PD4", "VCC", "GND", "PB6/XT1", "PB7/XT2",
         "PD5", "PD6", "PD7", "PB0", "PB1", "PB2", "PB3", "PB4", "PB5", "AVCC",
         "AREF", "GND", "PC0", "PC1", "PC2", "PC3", "PC4", "PC5"});
    // The bridge's footprints: 1 +, 2 and 4 the AC inputs, 3 -.
    Box("Bridge rectifier", "BR", "W04G", {{{2, "AC"}, {4, "AC"}}, {{1, "+"}, {3, "-"}}, {}, {}}, false);
}

// Three-terminal regulators in TO-220: input on the left, output on the right, ground or adjust below;
// the Part ID above the body, the value beside it under the output lead.
void Regulator(const std::string& name, const std::string& value, int16_t in, int16_t out, int16_t common,
               const std::string& commonName) {
    Component(name, "U", value, {200, -200}, {640, 60}, [&] {
        AddPin({in, "IN", {0, 0}, Lead::Right, 200, PinLabels::NameAndNumber});
        AddPin({out, "OUT", {800, 0}, Lead::Left, 200, PinLabels::NameAndNumber});
        AddPin({common, commonName, {400, 400}, Lead::Up, 200, PinLabels::NameAndNumber});
        AddRect(200, -100, 600, 200);
    });
}

void Relay() {
    // Coil 1 and 2; common 3 with its normally-closed 4 and normally-open 5 contact.
    Component("Relay SPDT", "K", "5V SPDT", {100, -200}, {100, 470}, [] {
        AddPin({1, "", {0, 0}, Lead::Down, 100, PinLabels::Number});
        AddPin({2, "", {0, 400}, Lead::Up, 100, PinLabels::Number});
        AddPin({3, "", {400, 400}, Lead::Up, 150, PinLabels::Number});
        AddPin({4, "", {300, 0}, Lead::Down, 150, PinLabels::Number});
        AddPin({5, "", {500, 0}, Lead::Down, 150, PinLabels::Number});
        AddRect(-60, 100, 60, 300);
        AddLine(-60, 300, 60, 100);
        AddLine(400, 250, 310, 150);
        AddLine(60, 200, 350, 200);
    });
}

void Headers() {
    for (int32_t n = 1; n <= 10; ++n) {
        const std::string size = std::string("1x") + (n < 10 ? "0" : "") + std::to_string(n);
        Component("Header " + size, "J", size, {200, -200}, {200, kPinGrid * (n - 1) + 90}, [n] {
            for (int32_t i = 0; i < n; ++i)
                AddPin({static_cast<int16_t>(i + 1), "", {0, kPinGrid * i}, Lead::Right, 200, PinLabels::Number});
            AddRect(200, -50, 300, kPinGrid * (n - 1) + 50);
        });
    }
}

// --- Symbols: one pin, whose NetName joins every wire it touches to the net of that name.

void Symbol(const std::string& name, const std::string& netName, bool nameShown, gdi::Point nameAt,
            Lead lead, int32_t leadLength, const std::function<void()>& draw) {
    StartEmptySheet();
    const int32_t pin = AddPin({0, "", {0, 0}, lead, leadLength});
    wiremill::PinRecord record = wiremill::PadRecordAt(wiremill::EntryAt(pin).RecordIndex);
    record.SymbolNetName = netName;
    wiremill::ReplacePad(pin, record);
    draw();
    PartLabels labels{netName, nameAt, "", {0, 0}, nameShown};
    Write(g_symbols, name, wiremill::SchematicGroupKind::Symbol, labels);
}

void Rail(const std::string& netName) {
    Symbol(netName, netName, true, {-TextWidth(netName, kPartLabelHeight) / 2, -200}, Lead::Up, 100,
           [] { AddLine(-80, -100, 80, -100); });
}

void Symbols() {
    Symbol("GND", "GND", false, {130, 90}, Lead::Down, 100, [] {
        AddLine(-100, 100, 100, 100);
        AddLine(-60, 140, 60, 140);
        AddLine(-20, 180, 20, 180);
    });
    for (const char* rail : {"VCC", "+5V", "+3V3"}) Rail(rail);
    Symbol("Signal label", "SIGNAL", true, {60, -90}, Lead::Right, 400, [] {});
    Symbol("Port", "PORT", true, {110, -30}, Lead::Right, 0,
           [] { AddPolyline({{0, 0}, {80, -60}, {400, -60}, {400, 60}, {80, 60}, {0, 0}}); });
    // A mark for a pin left open on purpose: no pin of its own, so it joins nothing; its reference
    // point is the centre of the cross (the first end of its last line).
    StartEmptySheet();
    for (const gdi::Point& arm : {gdi::Point{-50, -50}, gdi::Point{50, 50}, gdi::Point{50, -50}, gdi::Point{-50, 50}})
        AddLine(0, 0, arm.x, arm.y);
    Write(g_symbols, "No connect", wiremill::SchematicGroupKind::Symbol, {});
}

}  // namespace
}  // namespace schematic_library

int main(int argc, char** argv) {
    using namespace schematic_library;
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_schematic_library COMPONENTS_FOLDER SYMBOLS_FOLDER\n");
        return 2;
    }
    g_components = argv[1];
    g_symbols = argv[2];
    for (std::string* folder : {&g_components, &g_symbols}) {
        if (folder->empty() || folder->back() != '/') *folder += '/';
        std::error_code ec;
        std::filesystem::create_directories(*folder, ec);
    }
    // The same bytes from every build.
    wiremill::SetFixedSaveSeed(2026);
    TwoTerminalParts();
    BipolarTransistor("Transistor NPN", "2N3904", true);
    BipolarTransistor("Transistor PNP", "2N3906", false);
    Mosfet("MOSFET N-channel", "2N7000", true);
    Mosfet("MOSFET P-channel", "BS250", false);
    Regulator("Regulator 7805", "7805", 1, 3, 2, "GND");
    Regulator("Regulator LM317", "LM317", 3, 2, 1, "ADJ");
    Relay();
    Ics();
    Headers();
    Symbols();
    return 0;
}
