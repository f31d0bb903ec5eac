#include "wiremill_window.h"

#include <QApplication>

#include "drawing_window/editor_state.h"
#include "layout_document/program_roles.h"
#include "layout_shell/startup.h"
#include "platform/app_identity.h"
#include "platform/settings_store.h"
#include "platform/timers.h"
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
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_roles.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_operations.h"
#include "schematic_editor/startup.h"
#include "tests/support/test_roles.h"

void WiremillWindowTest::SetUp() {
    platform::SetProgramName("Wiremill");
    platform::SetSettingsFolder(settings_.Path());
    // The welcome note is off, so that no timer outlives the window.
    platform::SaveSetting("Wiremill", "Startup", "DontShowAgainWelcomeDlg", "True");
}

void WiremillWindowTest::TearDown() {
    if (frame_) {
        boxes_.QueueAnswer(platform::Answer::No);
        frame_.reset();
    }
    platform::SetSettingsFolder("");
    platform::SetProgramName("Tracemill");
    ResetEditorState();
    InstallTestProgramRoles();
}

void WiremillWindowTest::Open(const std::string& commandLine) {
    // The system hands the command line over split at the blanks.
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start <= commandLine.size() && !commandLine.empty()) {
        const size_t blank = commandLine.find(' ', start);
        arguments.push_back(commandLine.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    frame_ = std::make_unique<wiremill::MainFrm>();
    frame_->Load(GetCommandLinePath(arguments));
    frame_->resize(1000, 700);
    frame_->show();
    QApplication::processEvents();
}

bool WiremillWindowTest::Close() {
    const bool closed = frame_->close();
    QApplication::processEvents();
    return closed;
}

std::string WiremillWindowTest::WriteSchematic(const std::string& fileName, const std::vector<std::string>& sheets) {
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
    SwitchToSheet(sheets.front());
    const std::string path = folder_.File(fileName);
    EXPECT_EQ(SaveSchematicFile(path), 0);
    InstallTestProgramRoles();
    return path;
}
