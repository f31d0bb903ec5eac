/*
 * Drives a whole Wiremill main window inside a test. SetUp points the program name, settings
 * folder and documents folder at the test's temp folders and turns the welcome note off. Open
 * splits a command line at blanks, starts the program with it and shows the frame. TearDown
 * destroys any window still open, with No queued for a prompt, and then resets the program name,
 * editor state, settings, status bar, origin, component lists and roles. WriteSchematic builds and
 * saves a file with the schematic roles installed, then puts the test roles back before returning,
 * so it can be called before Open.
 */
#include "wiremill_window.h"

#include <QApplication>
#include <filesystem>

#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "shell_common/program_start.h"
#include "platform/app_identity.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/timers.h"
#include "schematic_document/component_files.h"
#include "schematic_document/entry_operations.h"
#include "layout_document/undo.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_page_border.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/schematic_types.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_roles.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_operations.h"
#include "schematic_editor/settings.h"
#include "schematic_editor/startup.h"
#include "schematic_document/page_sizes.h"
#include "tests/support/test_roles.h"

void WiremillWindowTest::SetUp() {
    platform::SetProgramName("Wiremill");
    platform::SetSettingsFolder(settings_.Path());
    // The default custom folder, which the start-up lists, lies in the test's own folder.
    std::filesystem::create_directories(folder_.File("Documents"));
    platform::SetUserDocumentsFolderForTests(folder_.File("Documents"));
    // The welcome note is off, so that no timer outlives the window.
    platform::SaveSetting("Wiremill", "Startup", "DontShowAgainWelcomeDlg", "True");
}

void WiremillWindowTest::TearDown() {
    // The queued No answers a prompt raised while the window is destroyed, so teardown does not
    // wait on a message box.
    if (frame_) {
        boxes_.QueueAnswer(platform::Answer::No);
        frame_.reset();
    }
    // The folders are cleared and the program name restored first; the shared editor state and
    // settings are reset after the window is gone.
    platform::SetSettingsFolder("");
    platform::SetUserDocumentsFolderForTests("");
    platform::SetProgramName("Tracemill");
    ResetEditorState();
    ResetEditorSettings();
    // The start-up adds the snap entries to the list a test may have grown.
    ResetStatusBar();
    wiremill::SchematicSettings() = wiremill::SchematicEditorSettings{};
    wiremill::DefaultPageSize() = 1;
    // Dialogs and opened files move the schematic's origin; the tools' tests snap from 0, 0.
    wiremill::UserOrigin() = {0, 0};
    // The start-up read the name lists and favourites.
    wiremill::InitComponentLists();
    InstallTestProgramRoles();
}

void WiremillWindowTest::Open(const std::string& commandLine) {
    // The system hands the command line over split at the blanks.
    std::vector<std::string> arguments;
    size_t start = 0;
    // Each blank ends one argument. An empty line gives none, "a b" gives {"a", "b"}, "a  b" gives
    // {"a", "", "b"}, and a trailing blank adds a final empty argument.
    while (start <= commandLine.size() && !commandLine.empty()) {
        const size_t blank = commandLine.find(' ', start);
        arguments.push_back(commandLine.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    // The split arguments go through GetCommandLinePath first, and its result is what the program
    // starts with.
    frame_ = wiremill::StartSchematicProgram(GetCommandLinePath(arguments));
    frame_->resize(1000, 700);
    frame_->show();
    // Running processEvents after show lets the queued show and start-up events run before the
    // test looks at the window.
    QApplication::processEvents();
}

// Only the layout table and the rectangle array are reset here; the other record arrays stay as
// the start-up made them.
void WiremillWindowTest::EmptySheet() {
    Open("");
    wiremill::InitLayoutTable();
    wiremill::InitRects();
}

// InUse is set to 1 by hand, and the slot that AddRectToLayout returns is not kept.
void WiremillWindowTest::AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    wiremill::SchematicRectRecord r;
    r.InUse = 1;
    r.Left = left;
    r.Top = top;
    r.Right = right;
    r.Bottom = bottom;
    wiremill::AddRectToLayout(r);
}

// Returns what QWidget::close reports, which is false when the window refused to close.
// processEvents then runs the close's queued events.
bool WiremillWindowTest::Close() {
    const bool closed = frame_->close();
    QApplication::processEvents();
    return closed;
}

namespace {

using namespace wiremill;

// Returns the slot that AddPadToLayout gives; AddComponent chains these slots into the group
// links.
int32_t AddPin(int32_t x, int32_t y, int16_t orientation, const std::string& name, int16_t number) {
    PinRecord pin;
    pin.InUse = 1;
    pin.X = x;
    pin.Y = y;
    pin.Orientation = orientation;
    pin.PinName = name;
    pin.Name = {1, 60, 120, 30, 0, 0, kTrue};
    pin.PinNumber = number;
    pin.Number = {1, 50, 30, -60, 0, 0, kTrue};
    return AddPadToLayout(pin);
}

// A component: its body and two pins, left and right, with its value and Part ID shown.
void AddComponent(int32_t left, int32_t top, const std::string& value, const std::string& partId,
                  int32_t* in, int32_t* out) {
    // The body is 800 by 500 mils. The input pin sits 200 mils left of it and the output 200 mils
    // right of its right edge, both at mid-height. For left 2200 and top 3000, the body spans 2200
    // to 3000 by 3000 to 3500, and the pins are at (2000, 3250) and (3200, 3250). The chain runs
    // body → in → out → 0, all linked to the group.
    SchematicRectRecord body;
    body.InUse = 1;
    body.Left = left;
    body.Top = top;
    body.Right = left + 800;
    body.Bottom = top + 500;
    const int32_t bodySlot = AddRectToLayout(body);
    *in = AddPin(left - 200, top + 250, 1, "A", 1);
    *out = AddPin(left + 1000, top + 250, 3, "Y", 2);
    SchematicGroupRecord group;
    group.Kind = SchematicGroupKind::Component;
    group.FirstMember = bodySlot;
    group.Label1 = {value, 1, 80, left, top - 150, 0, 0, kTrue};
    group.Label2 = {partId, 1, 80, left, top + 620, 0, 0, kTrue};
    const int32_t groupSlot = AddGroupToLayout(group, kFalse);
    SetItemGroupLinks(bodySlot, groupSlot, *in);
    SetItemGroupLinks(*in, groupSlot, *out);
    SetItemGroupLinks(*out, groupSlot, 0);
}

void AddWire(int32_t from, int32_t to) {
    WireRecord w;
    w.InUse = 1;
    w.EndA = from;
    w.EndB = to;
    AddTraceToLayout(w);
}

int32_t AddCorner(int32_t x, int32_t y) {
    WireCornerRecord c;
    c.InUse = 1;
    c.X = x;
    c.Y = y;
    return AddCornerToLayout(c);
}

// Three inverters in a row, wired output to input, with a feedback wire and a caption.
void AddDemoCircuit() {
    // The components sit at left 2200, 4400 and 6600. The feedback wire leaves U3's output at
    // (7600, 3250), runs through corners at x 8400 and x 1600 down to y 4400, and returns into
    // U1's input at (2000, 3250).
    int32_t in[3] = {};
    int32_t out[3] = {};
    const char* ids[3] = {"U1", "U2", "U3"};
    for (int i = 0; i < 3; ++i) AddComponent(2200 + 2200 * i, 3000, "74HC04", ids[i], &in[i], &out[i]);
    AddWire(out[0], in[1]);
    AddWire(out[1], in[2]);
    const int32_t a = AddCorner(8400, 3250);
    const int32_t b = AddCorner(8400, 4400);
    const int32_t c = AddCorner(1600, 4400);
    const int32_t d = AddCorner(1600, 3250);
    AddWire(out[2], a);
    AddWire(a, b);
    AddWire(b, c);
    AddWire(c, d);
    AddWire(d, in[0]);
    SchematicTextRecord caption;
    caption.InUse = 1;
    caption.Text = "Ring oscillator";
    caption.Height = 160;
    caption.Weight = 2;
    caption.X = 2200;
    caption.Y = 2200;
    AddTextToLayout(caption);
}

}  // namespace

// Every table is reset and a new schematic started, and sheets must hold at least one name because
// front() is read. Each later sheet is added with page 1. A sheet without the circuit gets one
// wire between two corners, shifted 500 mils right per sheet index; for i = 1 that runs from
// (1500, 1000) to (3500, 2500).
std::string WiremillWindowTest::WriteSchematic(const std::string& fileName, const std::vector<std::string>& sheets,
                                               bool demoCircuit) {
    using namespace wiremill;
    InstallSchematicProgramRoles();
    InitLayoutTable();
    InitSheetBank();
    wiremill::InitBoardEdges();
    InitPads();
    InitTraces();
    InitCorners();
    InitTexts();
    InitRects();
    InitLines();
    InitArcs();
    InitGroups();
    wiremill::InitSelection();
    InitUndoList();
    NewSchematic();
    RenameCurrentSheet(sheets.front());
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (i > 0) AddNewSheetWithPage(sheets[i], 1);
        if (demoCircuit && i == 0) {
            AddDemoCircuit();
            continue;
        }
        WireCornerRecord a;
        a.InUse = 1;
        a.X = 1000 + 500 * static_cast<int32_t>(i);
        a.Y = 1000;
        WireCornerRecord b = a;
        b.X += 2000;
        b.Y += 1500;
        const int32_t start = AddCornerToLayout(a);
        const int32_t end = AddCornerToLayout(b);
        WireRecord w;
        w.InUse = 1;
        w.EndA = start;
        w.EndB = end;
        AddTraceToLayout(w);
    }
    // The first sheet is made current again before saving. A non-zero save code fails the test
    // through EXPECT only, so the path is still returned.
    SwitchToSheet(sheets.front());
    const std::string path = folder_.File(fileName);
    EXPECT_EQ(SaveSchematicFile(path), 0);
    InstallTestProgramRoles();
    return path;
}
