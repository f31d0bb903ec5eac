// The Wiremill tools' tests: the shared view of 2400 by 1600 pixels at zoom 0.5 (a window pixel is two mils) with the scroll
// offsets at 0 and snapping to 50 mils, empty schematic tables on one sheet, the schematic roles over
// the drawing window's, a tool bar of the tests' own (chosen component file, orientation, tools
// chosen), every message box recorded, and component files written into a library folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_document/layout_types.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

namespace wiremill {

struct FakeToolBar {
    std::string ChosenFile;
    int16_t Orientation = 1;
    int16_t ComponentOrientation = 1;  // the component bar's placing orientation (1 to 7)
    std::vector<int16_t> ToolsChosen;
};
FakeToolBar& TestToolBar();

class WiremillToolTest : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;

    // A component file in the library folder: a group (Part ID, value) over pins numbered 1, 2, ... at
    // (1000, 1000 + 200 i) and a body rectangle; the file's path.
    std::string WriteComponentFile(const std::string& name, const std::string& partID, int32_t pins);

    // Window pixels of a point in mils.
    static Point W(int32_t x, int32_t y) { return {x / 2, y / 2}; }
    // Positions of the sheet's pins in slot order.
    static std::vector<Point> PinPositions();
    static int32_t CountOfKind(int16_t kind);

    TempFolder library_;
    MessageBoxRecorder boxes_;
};

// Builds the component of WriteComponentFile on the live sheet, selected, and writes it to the path: the
// writer's code. The items stay on the sheet.
int16_t WriteTestComponentFile(const std::string& path, const std::string& name, const std::string& partID,
                               int32_t pins);
// Empties every record array, the table, the selection and the undo list; the user origin back at 0, 0.
void ResetSheetTables();
// A hash of the window's pixels.
size_t WindowPixels();

}  // namespace wiremill
