/*
 * Sets up the schematic that the file and netlist tests start from and adds small builders on top
 * of sheet_builder. StartSchematic resets the test sheet, the sheet bank and the net list, then
 * makes one live sheet and fixes the save seed. SchematicFileTest runs StartSchematic in SetUp,
 * and TearDown puts the seed and the user origin back. Components and ports are groups of test
 * pins, and Save writes into the test's temporary folder.
 */
#include "schematic_file_fixture.h"

#include "layout_document/file_errors.h"
#include "layout_document/item_board_edge.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/netlist_tables.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "sheet_builder.h"

namespace schematic_fixture {

using namespace wiremill;

void StartSchematic(const std::string& firstSheet) {
    sheet_builder::ResetTestSheet();
    InitSheetBank();
    InitNetList();
    AddNewSheet(firstSheet);
    // The seed stays fixed for the whole test; TearDown sets it back to 0.
    SetFixedSaveSeed(77);
}

int32_t AddComponent(const std::string& partID, const std::string& partName,
                     const std::vector<std::pair<int16_t, std::string>>& pins, int32_t x,
                     std::vector<int32_t>* pinSlots) {
    std::vector<int32_t> slots;
    for (size_t i = 0; i < pins.size(); ++i) {
        // Pins stack downward from y 1000 in steps of 200, all with orientation 1, so the third
        // pin (i = 2) sits at (x, 1400).
        slots.push_back(sheet_builder::AddTestPin(x, 1000 + 200 * static_cast<int32_t>(i), 1, pins[i].second,
                                                  pins[i].first));
    }
    if (pinSlots != nullptr) *pinSlots = slots;
    // The first pin is the group's first member, so the group's labels are placed relative to it.
    return sheet_builder::AddTestGroup(slots, SchematicGroupKind::Component, partName, partID);
}

int32_t AddPort(const std::string& netName, int32_t x, int32_t y) {
    const int32_t pin = sheet_builder::AddTestPin(x, y);
    // The net name goes on the pin's record before grouping, and the symbol's first label repeats
    // it.
    PadRecordAt(EntryAt(pin).RecordIndex).SymbolNetName = netName;
    sheet_builder::AddTestGroup({pin}, SchematicGroupKind::Symbol, netName, "");
    return pin;
}

std::vector<gdi::Point> PageBorderPoints() {
    std::vector<gdi::Point> points;
    // Slots are numbered from 1 up to the highest used slot, so the border points come out in slot
    // order.
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        if (EntryAt(slot).Kind != SchematicItemKind::PageEdge) continue;
        const BoardEdgeRecord& b = BoardEdgeRecordAt(EntryAt(slot).RecordIndex);
        points.push_back({b.X, b.Y});
    }
    return points;
}

void SchematicFileTest::SetUp() { StartSchematic(); }

void SchematicFileTest::TearDown() {
    SetFixedSaveSeed(0);
    // A file read sets the user origin it holds; later tests start from the origin of a new sheet.
    UserOrigin() = {0, 0};
}

std::string SchematicFileTest::Save(const std::string& name) {
    const std::string path = folder_.File(name);
    // A failed save is recorded, but the test goes on and the path is still returned.
    EXPECT_EQ(SaveSchematicFile(path), FileError::Ok);
    return path;
}

}  // namespace schematic_fixture
