/*
 * Sets up the shared state the schematic tools' tests run on: a view where a window pixel is two
 * mils, program roles that send the tool bar, rotation and repaint to the tests' own fake bar and
 * a background fill, and freshly started record tables, sheet bank, net list and component lists.
 * SetUp must run before any helper here, because the helpers write into the live sheet's tables.
 * TearDown puts the roles, colours, snap spacing and tool number back for the next test.
 * WriteTestComponentFile builds a component on the live sheet and writes it out, and
 * WriteComponentFile then empties the sheet again.
 */
#include "tool_fixture.h"

#include <functional>

#include "components/component_files.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/view.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "schematic_document/component_files.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/netlist_tables.h"
#include "schematic_document/schematic_roles.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_editor/view_dispatch.h"
#include "tests/support/test_roles.h"

namespace wiremill {

// One bar for the whole process, made on first use; SetUp assigns a default FakeToolBar to it, so
// no choice carries over between tests.
FakeToolBar& TestToolBar() {
    static FakeToolBar bar;
    return bar;
}

// SetUp, TearDown and WriteComponentFile all use this; WriteComponentFile calls it after writing,
// so only the file keeps the component.
void ResetSheetTables() {
    InitLayoutTable();
    UserOrigin() = {0, 0};
    InitGroups();
    InitBoardEdges();
    InitPads();
    InitCorners();
    InitTraces();
    InitTexts();
    InitRects();
    InitLines();
    InitArcs();
    InitSelection();
    InitUndoList();
    ClearDirtyRect();
}

// The hash covers stride times height bytes, so any padding at the end of each row is included.
// Two calls give equal hashes when no byte has changed.
size_t WindowPixels() {
    const gdi::HBITMAP bitmap = ViewWindowBitmap();
    int stride = 0;
    const uint8_t* bits = gdi::BitmapBits(bitmap, &stride);
    return std::hash<std::string>{}(
        std::string(reinterpret_cast<const char*>(bits), static_cast<size_t>(stride) * gdi::BitmapHeight(bitmap)));
}

void WiremillToolTest::SetUp() {
    ResetViewTransform();
    // 4800 by 3200 mils on screen: no press of the tests reaches an edge, where auto-scroll would start.
    View().ViewWidth = 2400;
    View().ViewHeight = 1600;
    // At zoom 0.5, W(x, y) = (x / 2, y / 2) lands on the point in mils; for example W(1000, 1000)
    // is pixel (500, 500). With both scroll offsets at 0, the window origin and the sheet origin
    // coincide.
    SetZoom(0.5f, kFalse);
    View().ScrollX = 0;
    View().ScrollY = 0;
    ProgramRoles roles = TestProgramRoles();
    AddSchematicDocumentRoles(roles);
    roles.GetChosenComponentFile = [] { return TestToolBar().ChosenFile; };
    roles.GetToolbarRotation = [] { return TestToolBar().Orientation; };
    roles.SetToolbarRotation = [](int16_t o) { TestToolBar().Orientation = o; };
    // CurrentTool is set as well as recorded, so a tool that the code picks itself, such as Select
    // on a right click, both takes effect and shows up in ToolsChosen.
    roles.SideToolbarHandler = [](int16_t tool) {
        TestToolBar().ToolsChosen.push_back(tool);
        Editor().CurrentTool = tool;
    };
    // The repaint of an empty sheet: the dirty area back to the background.
    roles.RepaintDirtyRect = [] {
        const gdi::Rect d = DirtyRect();
        const gdi::HBRUSH black = gdi::CreateSolidBrush(ViewWnd().BackColor);
        gdi::FillRect(ViewWindowDC(), {d.left - View().ScrollX, d.top - View().ScrollY, d.right - View().ScrollX + 1,
                                       d.bottom - View().ScrollY + 1},
                      black);
        gdi::DeleteObject(black);
        ClearDirtyRect();
    };
    AddSchematicEditorRoles(roles);
    // This role is assigned after AddSchematicEditorRoles, so the fake bar's orientation is the
    // one used, whatever that call set.
    roles.GetToolbarComponentOrientation = [] { return TestToolBar().ComponentOrientation; };
    SetProgramRoles(roles);
    Editor().UIIdle = kTrue;
    ResetSheetTables();
    InitSheetBank();
    InitNetList();
    AddNewSheet("Sheet1");
    InitComponentLists();
    InitViewEventHandlers();
    Settings().SnapToGrid = kTrue;
    Settings().SnapSpacing = 50;
    // The roles above call TestToolBar() each time they run, so they see this fresh bar rather
    // than a copy.
    TestToolBar() = FakeToolBar{};
    // A fresh window in the background colour, the items drawn in a colour that shows on it.
    TheDrawingColors().WiresAndParts =
        ViewWnd().BackColor == gdi::Rgb(255, 255, 255) ? gdi::Rgb(0, 0, 0) : gdi::Rgb(255, 255, 255);
    // The window is released before ViewWindowDC is fetched, so the DC belongs to a window made
    // for this test.
    ReleaseViewWindow();
    ViewWindowDC();
}

void WiremillToolTest::TearDown() {
    // The auto-scroll timer is stopped before the tables are reset. Snap spacing goes back to 25,
    // not to SetUp's 50.
    SetAutoScrollTimerEnabled(kFalse);
    FreeViewBackground();
    ClearTempComponentList();
    InitSheetBank();
    ResetSheetTables();
    InitViewEventHandlers();
    Editor().CurrentTool = 0;
    InstallTestProgramRoles();
    ReleaseViewWindow();
    TheDrawingColors() = DrawingColors{};
    Settings().SnapSpacing = 25;
}

// The file is named name + ".s" in library_. A non-zero code from the writer fails the test
// through EXPECT only, so the path is returned even then.
std::string WiremillToolTest::WriteComponentFile(const std::string& name, const std::string& partID, int32_t pins) {
    const std::string path = library_.File(name + ".s");
    EXPECT_EQ(WriteTestComponentFile(path, name, partID, pins), 0);
    // The sheet is emptied again: only the file keeps the component.
    InitSheetBank();
    ResetSheetTables();
    AddNewSheet("Sheet1");
    ClearUndoList();
    return path;
}

// Pins take their slots first, then the body, then the group. With pins = 2, the pins sit at
// (1000, 1000) and (1000, 1200), and the body spans x 1000 to 1300 and y 950 to 1450.
int16_t WriteTestComponentFile(const std::string& path, const std::string& name, const std::string& partID,
                               int32_t pins) {
    ClearSelection();
    std::vector<int32_t> members;
    for (int32_t i = 0; i < pins; ++i) {
        PinRecord p;
        p.X = 1000;
        p.Y = 1000 + 200 * i;
        p.PinNumber = static_cast<int16_t>(i + 1);
        p.Number = {1, 40, -120, -50, 0, 0, -1};
        members.push_back(AddPadToLayout(p));
    }
    SchematicRectRecord body;
    body.Left = 1000;
    body.Top = 950;
    body.Right = 1300;
    body.Bottom = 1050 + 200 * pins;
    members.push_back(AddRectToLayout(body));
    SchematicGroupRecord g;
    g.Kind = SchematicGroupKind::Component;
    g.FirstMember = members[0];
    g.Label1 = {name, 1, 60, 1000, 850, 0, 0, -1};
    g.Label2 = {partID, 1, 60, 1000, 750, 0, 0, -1};
    const int32_t group = AddGroupToLayout(g, 0);
    // Each member is linked to the group and to the next member, and the last to 0. With three
    // members the chain is pin 1 → pin 2 → body → 0, starting from FirstMember.
    for (size_t i = 0; i < members.size(); ++i)
        SetItemGroupLinks(members[i], group, i + 1 < members.size() ? members[i + 1] : 0);
    // The group and every member are selected because the writer saves the selection. The returned
    // code is the writer's.
    for (int32_t slot : members) AddEntryToSelection(slot);
    AddEntryToSelection(group);
    return WriteSelectionToComponentFile(path);
}

// Slots are scanned from 1 through LayoutHighestUsed inclusive, so slot 0 is never visited.
std::vector<Point> WiremillToolTest::PinPositions() {
    std::vector<Point> pins;
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot)
        if (EntryAt(slot).Kind == SchematicItemKind::Pin) pins.push_back(GetItemAPos(slot));
    return pins;
}

// Counts over the same slot range as PinPositions.
int32_t WiremillToolTest::CountOfKind(int16_t kind) {
    int32_t n = 0;
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) n += EntryAt(slot).Kind == kind ? 1 : 0;
    return n;
}

}  // namespace wiremill
