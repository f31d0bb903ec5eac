// Wiremill's start-up and its own lists and origin on a loaded window: the component and symbol bars
// filled from the schematic component files (".s") and favourites of a small custom-folder fixture,
// never from the layout program's; the coordinates and snapping measured from the schematic's user
// origin, which the View menu's four origin commands move.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <utility>

#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view.h"
#include "drawing_window/view_events.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "layout_document/units.h"
#include "shell_common/context_toolbars.h"
#include "platform/settings_store.h"
#include "schematic_document/schematic_table.h"
#include "schematic_editor/side_toolbar.h"
#include "schematic_editor/small_dialogs.h"
#include "schematic_editor/view_dispatch.h"
#include "modal_answer.h"
#include "wiremill_window.h"

namespace {

using namespace wiremill;

using Rows = std::vector<std::pair<std::string, int>>;

// Each row is its text and its item data read as an int; the header rows carry -1.
Rows ListRows(const QComboBox* list) {
    Rows rows;
    for (int i = 0; i < list->count(); ++i) rows.emplace_back(list->itemText(i).toStdString(), list->itemData(i).toInt());
    return rows;
}

// Parent folders are made first, so any fixture path can be written with one call.
void Touch(const std::string& path, const std::string& text = "x") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class WiremillListsAndOrigin : public WiremillWindowTest {
   protected:
    // The tests set Board().UserOrigin, so it is set back to (0, 0) here before the base TearDown.
    void TearDown() override {
        Board().UserOrigin = {0, 0};
        WiremillWindowTest::TearDown();
    }
};

TEST_F(WiremillListsAndOrigin, StartUpFillsTheBarsFromTheSchematicFilesAndFavourites) {
    // The custom folder both programs share, holding both programs' files.
    const std::string parts = folder_.File("parts");
    // The custom folder is stored as a setting before Open, because the bars are filled at
    // start-up.
    platform::SaveSetting("Tracemill", "Startup", "CustomComponentsPath", parts);
    // Only the schematic folders show. Notes.txt is not a .s file and is left out, GND.S counts
    // despite its upper-case extension, and neither Resistor.p nor the PCB favourites appear.
    // Names sort by byte value, so Bridge and Zener come before a.b and amp.
    for (const char* name : {"Zener", "amp", "Bridge", "a.b"}) Touch(parts + "/SchComponents_Custom/" + name + ".s");
    Touch(parts + "/SchComponents_Custom/Notes.txt");
    Touch(parts + "/SchSymbols_Custom/GND.S");
    Touch(parts + "/PCBComponents_Custom/Resistor.p");
    // Each favourite line is a source number and a name. The component bar indents favourites by
    // three spaces and lists those of sources 1 and 0, while GND, of source 3, goes to the symbol
    // bar. Op amp is listed even though no file was written for it.
    Touch(parts + "/FavoriteSchComponents.cfg", " 1 amp\r\n 3 GND\r\n 0 Op amp\r\n");
    Touch(parts + "/FavoritePCBComponents.cfg", " 1 Resistor\r\n");
    Open("");
    EXPECT_EQ(CountNullRoles(Roles()), 0) << "the start-up installs every role";

    wiremill::SideToolbarHandler(SchematicTool::PlaceComponent);
    EXPECT_EQ(ListRows(ToolbarControls().CompTypesLB),
              (Rows{{"Favorite Components:", -1}, {"   amp", 1},   {"   Op amp", 0}, {"Custom Components:", -1},
                    {"Bridge", 1},                 {"Zener", 1},    {"a.b", 1},       {"amp", 1},
                    {"Library Components:", -1}}));
    QComboBox* components = ToolbarControls().CompTypesLB;
    components->setCurrentIndex(components->findText("Zener"));
    EXPECT_EQ(wiremill::GetChosenComponentFile(), parts + "/SchComponents_Custom/Zener.s");

    wiremill::SideToolbarHandler(SchematicTool::PlaceSymbol);
    EXPECT_EQ(ListRows(ToolbarControls().SymbolTypesLB),
              (Rows{{"Favorite symbols:", -1}, {"   GND", 3}, {"Custom symbols:", -1}, {"   GND", 3},
                    {"Library symbols:", -1}}));

    // The component bar comes back with its choice.
    wiremill::SideToolbarHandler(SchematicTool::PlaceComponent);
    // Choosing the place-component tool again keeps the Zener chosen earlier.
    EXPECT_EQ(components->currentText().toStdString(), "Zener");
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(WiremillListsAndOrigin, CoordinatesAndSnappingMeasureFromTheSchematicsOrigin) {
    Open("");
    Board().UserOrigin = {-3000, -3000};  // the layout program's origin means nothing here
    UserOrigin() = {1010, 520};
    Settings().DisplayUnits = 0;
    Settings().SnapSpacing = 100;

    int32_t x = 1234;
    int32_t y = 777;
    // Snapping counts from the origin: x 1234 is 224 from 1010, which rounds to 200 and gives
    // 1210; y 777 is 257 from 520, which rounds to 300 and gives 820.
    SnapPointToGrid(&x, &y);
    EXPECT_EQ(x, 1210);
    EXPECT_EQ(y, 820);
    // The labels show the distance from the origin: 2010 - 1010 = 1000 mils shows as 1.000, and
    // 270 - 520 = -250 shows as -0.250.
    SetCoordinateLabels(2010, 270);
    EXPECT_EQ(StatusBar().XCoordText, "X: 1.000");
    EXPECT_EQ(StatusBar().YCoordText, "Y: -0.250");

    // The pointer's position on the status bar, snapped from the origin.
    Settings().SnapToGrid = kTrue;
    const Point window = MilsToWindow({2031, 1470});
    wiremill::ViewWndMouseMovingHandler(0, 0, window);
    const Point mils = WindowToMils(window);
    const auto shown = [](int32_t fromOrigin) { return FormatLength(fromOrigin); };
    // The expected text rounds the pointer's mils to the 100 grid counted from the origin, then
    // shows the distance from the origin.
    EXPECT_EQ(StatusBar().XCoordText, "X: " + shown(1010 + (mils.x - 1010 + 50) / 100 * 100 - 1010));
    EXPECT_EQ(StatusBar().YCoordText, "Y: " + shown(520 + (mils.y - 520 + 50) / 100 * 100 - 520));
}

TEST_F(WiremillListsAndOrigin, TheViewMenusOriginCommandsMoveTheSchematicsOrigin) {
    Open("");
    Board().UserOrigin = {-3000, -3000};
    Settings().DisplayUnits = 0;
    Settings().SnapToGrid = kTrue;
    Settings().SnapSpacing = 100;
    for (const char* item : {"ViewSetOriginWithMouseMnu", "ViewSetOriginCoordsMnu", "ViewShiftOriginMnu", "ViewResetOriginMnu"}) {
        SCOPED_TRACE(item);
        ASSERT_NE(frame_->MenuItem(item), nullptr);
        EXPECT_TRUE(frame_->MenuItem(item)->isEnabled());
    }
    // An answer is queued before each trigger because the dialog is modal, and trigger returns
    // only after it closes.
    const auto answer = [](const char* xText, const char* yText) {
        AnswerModal<OriginCoordsFrm>([xText, yText](OriginCoordsFrm* dialog) {
            dialog->findChild<QLineEdit*>("XTB")->setText(xText);
            dialog->findChild<QLineEdit*>("YTB")->setText(yText);
            dialog->findChild<QPushButton*>("OKBtn")->click();
        });
    };

    // Typed values count in thousands of mils: 0.5 and -0.25 become (500, -250), and the shift
    // then adds 0.1 and 0.2 to give (600, -50).
    answer("0.5", "-0.25");
    frame_->MenuItem("ViewSetOriginCoordsMnu")->trigger();
    EXPECT_EQ(UserOrigin(), (Point{500, -250}));
    answer("0.1", "0.2");
    frame_->MenuItem("ViewShiftOriginMnu")->trigger();
    EXPECT_EQ(UserOrigin(), (Point{600, -50}));

    // With the mouse: the drag moves it, the release puts it on the grid and the tool before returns.
    wiremill::SideToolbarHandler(SchematicTool::Wire);
    frame_->MenuItem("ViewSetOriginWithMouseMnu")->trigger();
    EXPECT_EQ(Editor().CurrentTool, SchematicTool::SetOrigin);
    const Point press = MilsToWindow({1500, 1500});
    const Point release = MilsToWindow({2449, 1751});
    wiremill::ViewWndMouseDownHandler(MouseButton::Left, 0, press);
    wiremill::ViewWndMouseMovingHandler(MouseButton::Left, 0, release);
    wiremill::ViewWndMouseUpHandler(MouseButton::Left, 0, release);
    const Point m = WindowToMils(release);
    // The release point is rounded to the nearest 100 mils counted from zero, not from the old
    // origin; an x of 2449 would give 2400.
    EXPECT_EQ(UserOrigin(), (Point{(m.x + 50) / 100 * 100, (m.y + 50) / 100 * 100}));
    EXPECT_EQ(Editor().CurrentTool, SchematicTool::Wire);

    frame_->MenuItem("ViewResetOriginMnu")->trigger();
    EXPECT_EQ(UserOrigin(), (Point{0, 0}));
    EXPECT_EQ(Board().UserOrigin, (Point{-3000, -3000})) << "only the schematic's origin moves";
    EXPECT_TRUE(boxes_.Calls().empty());
}

}  // namespace
