// A schematic of sheets built in code for the file and netlist tests: sheets start empty, seeds are
// held fixed, and a few helpers make components, port symbols and save or read files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "tests/support/temp_folder.h"

namespace schematic_fixture {

// Empties the bank and makes one empty sheet of that name live; saves use a fixed seed.
void StartSchematic(const std::string& firstSheet = "Sheet1");
// A component of pins {number, name} at (x, x + 200 * i), and its group slot; pins' slots out.
int32_t AddComponent(const std::string& partID, const std::string& partName,
                     const std::vector<std::pair<int16_t, std::string>>& pins, int32_t x,
                     std::vector<int32_t>* pinSlots);
// A port symbol with one pin carrying the NetName; the pin's slot.
int32_t AddPort(const std::string& netName, int32_t x, int32_t y);

// The live sheet's page border vertices in slot order.
std::vector<gdi::Point> PageBorderPoints();

class SchematicFileTest : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;
    std::string Save(const std::string& name = "a.sch");
    TempFolder folder_;
};

}  // namespace schematic_fixture
