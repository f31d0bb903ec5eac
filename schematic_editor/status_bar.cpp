/*
 * Sets the status bar's start-up state and builds the info-line texts that describe a pin.
 * InitStatusBar reads ShowStatusBar from the settings, zeroes the coordinates, empties the info
 * line and turns sorting on before FillSnapList adds the seven fixed snap rows, so they land in
 * text order. GetPinDescription looks up a slot's entry and its pad record, and the three
 * Show...PinMessage calls put a lead word in front of that description.
 */
#include "schematic_editor/status_bar.h"

#include "drawing_window/status_bar.h"
#include "layout_document/layout_types.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/schematic_table.h"
#include "schematic_editor/settings.h"

namespace wiremill {

namespace {

struct SnapRow {
    const char* Text;
    int32_t ItemData;
};

const SnapRow kFixedSnaps[] = {
    {"Snap:  Disabled", 0},      {"Snap:  0.025\"", 25000}, {"Snap:  0.050\"", 50000}, {"Snap:  0.100\"", 100000},
    {"Snap:  0.50mm", 19690},    {"Snap:  1.0mm", 39370},   {"Snap:  2.0mm", 78740},
};

// An empty description empties the info line instead of showing the lead word alone; a slot
// holding a wire, or a pin whose number is 0, clears the line.
void SetPinMessage(const std::string& lead, int32_t slot) {
    const std::string description = GetPinDescription(slot);
    SetInfoLine(description.empty() ? std::string() : lead + description);
}

}  // namespace

void InitStatusBar() {
    ShowCoordinateFields(SchematicSettings().ShowStatusBar != 0 ? kTrue : kFalse);
    SetCoordinateLabels(0, 0);
    SetInfoLine("");
    // The snap list control keeps its entries sorted by text.
    SetSnapListSorted(true);
    FillSnapList();
}

void FillSnapList() {
    for (const SnapRow& row : kFixedSnaps) SelectOrAddSnapListItem(row.Text, row.ItemData, kFalse);
}

// Builds the text in two steps: "pin 3", then " of U1" only when the item's group kind is
// Component and its Part ID is not empty. Anything else keeps the bare "pin 3".
std::string GetPinDescription(int32_t slot) {
    const SchematicEntry& entry = EntryAt(slot);
    if (entry.Kind != SchematicItemKind::Pin) return "";
    const int16_t number = PadRecordAt(entry.RecordIndex).PinNumber;
    if (number == 0) return "";
    std::string text = "pin " + std::to_string(number);
    int16_t groupKind = 0;
    std::string partId;
    GetComponentPartIDOfItem(slot, &groupKind, &partId);
    if (groupKind == SchematicGroupKind::Component && !partId.empty()) text += " of " + partId;
    return text;
}

void ShowClickedOnPinMessage(int32_t slot) {
    SetPinMessage("Clicked on ", slot);
}

void ShowConnectingToPinMessage(int32_t slot) {
    SetPinMessage("Connecting to ", slot);
}

void ShowDisconnectingFromPinMessage(int32_t slot) {
    SetPinMessage("Disconnecting from ", slot);
}

}  // namespace wiremill
