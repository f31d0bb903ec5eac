// The drawing steps the schematic library and the sample schematics are built from, each through the
// schematic document's own entry operations as the program's tools use them: pins, body lines,
// rectangles, arcs and texts; a component or symbol group over them; a part read from the library,
// placed and given its Part ID and value; wire runs between pins and corners. Positions are in mils.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace schematic_library {

// The pin grid every component and symbol is drawn on: pin ends lie on multiples of it from pin 1.
constexpr int32_t kPinGrid = 100;
// Heights of the labels: pin names and numbers, and the Part ID and value of a part.
constexpr int32_t kPinLabelHeight = 50;
constexpr int32_t kPartLabelHeight = 60;

// Empties every table of the live sheet and installs the schematic document's roles.
void StartEmptySheet();

// How a pin's labels show: its name (inside a body) and its number (over the pin's lead).
enum class PinLabels { None, Number, NameAndNumber };
// A pin (orientation 1) whose lead runs to the right of its end (the default), or to the left (then
// its labels are placed on the left of the end), up or down. The name sits past the lead's end; the
// number beside the lead, centred on the lead's middle or on the given distance from the pin's end
// (where the lead runs into a body that would cross it).
enum class Lead { Right, Left, Up, Down };
struct PinPlan {
    int16_t Number = 0;
    std::string Name;
    gdi::Point End;
    Lead Direction = Lead::Right;
    int32_t LeadLength = 200;
    PinLabels Labels = PinLabels::None;
    int32_t NumberAlong = -1;  // -1: the lead's middle
};

// Items of the live sheet; each returns its entry.
int32_t AddPin(const PinPlan& pin);
int32_t AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Lines through the points in turn.
std::vector<int32_t> AddPolyline(const std::vector<gdi::Point>& points);
int32_t AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t AddArc(int32_t cx, int32_t cy, int32_t radius, int16_t arcType, int16_t orientation);
int32_t AddText(int32_t x, int32_t y, const std::string& text, int32_t height, int16_t weight = 1);
// Ink width of a text in mils.
int32_t TextWidth(const std::string& text, int32_t height);

// A group of the kind (component or symbol) over the members in order, with its value (or NetName)
// and Part ID labels at their anchors; a label with empty text is not shown.
struct PartLabels {
    std::string Value;
    gdi::Point ValueAt;
    std::string PartID;
    gdi::Point PartIDAt;
    bool ValueShown = true;
};
int32_t AddGroup(int16_t groupKind, const std::vector<int32_t>& members, const PartLabels& labels);

// Writes the group with its members into a component or symbol file; exits with a message on failure.
void WriteGroupToFile(int32_t group, const std::string& path);

// A part placed from a component or symbol file.
struct PlacedPart {
    int32_t Group = 0;                // the group's entry
    std::map<int16_t, int32_t> Pins;  // pin number -> pin entry (a symbol's pin has number 0)
};
// The file's part, turned by the orientation code (1 to 7, as the tool bar offers them), placed with
// its reference point (first pin) on the point; its Part ID and value (a symbol's NetName) replaced
// where not "". Exits with a message when the file cannot be read.
PlacedPart PlacePart(const std::string& path, int16_t orientation, gdi::Point at, const std::string& partID,
                     const std::string& value);
// Pin entry of a part's pin; exits with a message when there is no such pin.
int32_t PinOf(const PlacedPart& part, int16_t number);
// The position of an entry (pin or corner).
gdi::Point PositionOf(int32_t entry);

// A wire run from a pin or corner through corners at the bends to another pin or corner; returns the
// corners' entries, so that another run can join this one at one of them.
std::vector<int32_t> Wire(int32_t from, const std::vector<gdi::Point>& bends, int32_t to);
// A corner on its own (the start of a run that branches).
int32_t AddCorner(gdi::Point at);

[[noreturn]] void Fail(const std::string& message);

}  // namespace schematic_library
