/*
 * Points the program's settings store, documents folder and custom folder at the fixture's
 * temporary folder, and starts or discards the real main window. Start always discards any earlier
 * frame first, so at most one main window lives at a time. TearDown discards it before clearing
 * the folder paths and resetting editor settings and state. WriteBoardFile builds a small board
 * through a frame of its own, saves it, then drops that frame and the boxes it raised, so a later
 * Start can load the file.
 */
#include "tests/layout_shell/shell_fixture.h"

#include "layout_shell/startup.h"

#include "components/pad_library.h"
#include "drawing_window/editor_state.h"
#include "layout_document/edit_operations.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/trace_widths.h"
#include "platform/files.h"
#include "platform/settings_store.h"

// This must run before any Start, since the folders and settings stored here are what the start-up
// reads.
void ShellTest::SetUp() {
    platform::SetSettingsFolder(folder_.Path());
    platform::SetUserDocumentsFolderForTests(folder_.File("Documents"));
    Store("CustomComponentsPath", folder_.File("Custom"));
    Store("DontShowAgainWelcomeDlg", "True");
    Store("DontShowAgainFilledPlaneInfo", "True");
}

void ShellTest::TearDown() {
    // The frame goes first, while the settings folder still points at the temporary one.
    Discard();
    platform::SetSettingsFolder("");
    platform::SetUserDocumentsFolderForTests("");
    ResetEditorSettings();
    ResetEditorState();
}

void ShellTest::Store(const std::string& key, const std::string& value) {
    platform::SaveSetting("Tracemill", "Startup", key, value);
}

std::string ShellTest::Stored(const std::string& key) {
    // The default "<missing>" tells an unset key apart from any stored value, an empty one
    // included.
    return platform::GetSetting("Tracemill", "Startup", key, "<missing>");
}

MainFrm& ShellTest::Start(const std::string& commandLinePath) {
    Discard();
    frame_ = StartLayoutProgram(commandLinePath);
    return *frame_;
}

void ShellTest::Discard() {
    frame_.reset();
}

void ShellTest::WriteBoardFile(const std::string& path) {
    // A fresh start gives an open layout to add the items to.
    Start();
    PadRecord pad;
    pad.Shape = PadShape::Round;
    pad.Layer = Layer::AllCopper;
    pad.Size1 = pad.Size2 = 60;
    pad.Hole = 350;
    pad.X = 500;
    pad.Y = 500;
    // One record serves both pads; only X changes between the two adds, so the second pad is the
    // first moved 1000 right, at 1500,500.
    const int32_t first = AddPadToLayout(pad);
    pad.X = 1500;
    const int32_t second = AddPadToLayout(pad);
    TraceRecord trace;
    trace.WidthRow = GetTraceWidthRow(10);
    trace.Layer = Layer::TopCopper;
    trace.End1 = first;
    trace.End2 = second;
    AddTraceToLayout(trace);
    CornerRecord corner;
    corner.X = 1500;
    corner.Y = 1500;
    corner.Layer = Layer::BottomCopper;
    // The trace record from the top trace is reused; layer, width row and both ends are
    // overwritten, so nothing of the first trace carries over.
    trace.Layer = Layer::BottomCopper;
    trace.WidthRow = GetTraceWidthRow(25);
    trace.End1 = second;
    trace.End2 = AddCornerToLayout(corner);
    AddTraceToLayout(trace);
    TextRecord text;
    text.Text = "TRACEMILL";
    text.Layer = Layer::Silkscreen;
    text.Height = 150;
    text.X = 500;
    text.Y = 1900;
    AddTextToLayout(text);
    RectRecord frame;
    frame.Kind = 1;
    frame.Layer = Layer::Silkscreen;
    frame.X1 = 2400;
    frame.Y1 = 1200;
    frame.X2 = 3200;
    frame.Y2 = 1300;
    AddRectToLayout(frame);
    // ASSERT_EQ in a void helper returns only from this function. On a failed save the frame is
    // left for TearDown to discard.
    ASSERT_EQ(SaveLayoutFile(path), 0);
    Discard();
    // Boxes raised while building are dropped, so the test sees only those of its own steps.
    boxes_.Clear();
}

int32_t ShellTest::CountPads() {
    int32_t pads = 0;
    // Entries are numbered from 1 up to the highest used; IsLayoutEntryInUse skips freed numbers
    // in between.
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (IsLayoutEntryInUse(i) && LayoutEntryAt(i).Kind == ItemKind::Pad) ++pads;
    }
    return pads;
}

int32_t ShellTest::AddCustomLibraryPad(int16_t shape, int32_t size, int32_t drill) {
    PadLibraryEntry pad;
    pad.SlotType = PadSlot::Custom;
    pad.Shape = shape;
    pad.Layer = 100;
    pad.Size1 = pad.Size2 = size;
    pad.Drill = drill;
    return AddPadToLibrary(pad);
}
