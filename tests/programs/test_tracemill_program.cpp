// Tracemill's real start-up (the one main runs) on a fresh account, from a blank roles table as a new
// process has it: every role is the program's own, a person's edit of a sample board with the mouse
// survives a save and a reopen, and "Default" in Options works. (Help is run in the shipped program:
// test_program_runs.cpp.)
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <set>
#include <utility>

#include "drawing_window/editor_state.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/layout_types.h"
#include "layout_document/view_transform.h"
#include "shell_common/folders.h"
#include "layout_shell/main_frm.h"
#include "layout_shell/options_dialog.h"
#include "shell_common/side_toolbar.h"
#include "layout_shell/startup.h"
#include "platform/settings_store.h"
#include "tests/programs/program_fixture.h"
#include "tests/support/role_slots.h"

namespace {

namespace fs = std::filesystem;

std::set<std::pair<int32_t, int32_t>> PadPlaces() {
    std::set<std::pair<int32_t, int32_t>> places;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (!IsLayoutEntryInUse(i) || LayoutEntryAt(i).Kind != ItemKind::Pad) continue;
        const PadRecord& pad = PadRecordAt(LayoutEntryAt(i).RecordIndex);
        places.insert({pad.X, pad.Y});
    }
    return places;
}

int32_t PadEntryAt(std::pair<int32_t, int32_t> place) {
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (!IsLayoutEntryInUse(i) || LayoutEntryAt(i).Kind != ItemKind::Pad) continue;
        const PadRecord& pad = PadRecordAt(LayoutEntryAt(i).RecordIndex);
        if (pad.X == place.first && pad.Y == place.second) return i;
    }
    return 0;
}

int32_t CountEntries(int16_t kind) {
    int32_t count = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i)
        if (IsLayoutEntryInUse(i) && LayoutEntryAt(i).Kind == kind) ++count;
    return count;
}

// The traces that end on the entry.
int32_t TracesEndingOn(int32_t entry) {
    int32_t count = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (!IsLayoutEntryInUse(i) || LayoutEntryAt(i).Kind != ItemKind::Trace) continue;
        const TraceRecord& trace = TraceRecordAt(LayoutEntryAt(i).RecordIndex);
        if (trace.End1 == entry || trace.End2 == entry) ++count;
    }
    return count;
}

class TracemillProgramTest : public ProgramStartTest<MainFrm> {
   protected:
    TracemillProgramTest() : ProgramStartTest("Tracemill", StartLayoutProgram) {}
};

TEST_F(TracemillProgramTest, TheStartUpInstallsEveryRoleBeforeTheWindowAndLeavesNoneWithoutWork) {
    Start("");
    EXPECT_EQ(RolesWithoutProgramWork(Roles(), TEST_SOURCE_DIR "/layout_document/program_roles.h"),
              std::vector<std::string>{});
    // The custom folder was made with the documents folder above it, without a word.
    EXPECT_TRUE(fs::is_directory(account_.File("home/Documents/Tracemill/PCBComponents_Custom")));
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(TracemillProgramTest, APadAndATracePlacedWithTheMouseOnASampleSurviveASaveAndAReopen) {
    const std::string path = account_.File("flasher.pcb");
    fs::copy_file(PROGRAM_DIR "/Sample LED flasher.pcb", path);
    Start(path);
    ASSERT_NE(CountEntries(ItemKind::Pad), 0);
    const auto padsBefore = PadPlaces();
    const int32_t tracesBefore = CountEntries(ItemKind::Trace);

    // The pad tool, and a click a little inside the view's top-left corner.
    QTest::mouseClick(SideToolbarRB(ToolType::Pad), Qt::LeftButton);
    ASSERT_EQ(Editor().CurrentTool, ToolType::Pad);
    const QPoint padClick(View()->width() / 8, View()->height() / 8);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, padClick);
    auto pads = PadPlaces();
    ASSERT_EQ(pads.size(), padsBefore.size() + 1);
    std::pair<int32_t, int32_t> placed;
    for (const auto& p : pads)
        if (padsBefore.count(p) == 0) placed = p;

    // The trace tool: from the new pad to a point to its right, ended with Enter.
    QTest::mouseClick(SideToolbarRB(ToolType::Trace), Qt::LeftButton);
    ASSERT_EQ(Editor().CurrentTool, ToolType::Trace);
    const QPoint from = WindowPointOf(placed.first, placed.second);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(View(), from + QPoint(60, 0));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 0));
    QTest::keyClick(View(), Qt::Key_Return);
    EXPECT_GT(CountEntries(ItemKind::Trace), tracesBefore);
    EXPECT_EQ(TracesEndingOn(PadEntryAt(placed)), 1);

    frame_->MenuItem("FileSaveMnu")->trigger();
    EXPECT_EQ(Document().Modified, kFalse);
    const int32_t tracesSaved = CountEntries(ItemKind::Trace);
    Restart(path);
    EXPECT_EQ(frame_->windowTitle().toStdString(), "Tracemill - " + path);
    EXPECT_EQ(PadPlaces(), pads);
    EXPECT_EQ(CountEntries(ItemKind::Trace), tracesSaved);
    EXPECT_EQ(TracesEndingOn(PadEntryAt(placed)), 1);
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(TracemillProgramTest, DefaultInOptionsWorksOnAFreshAccount) {
    // The custom folder was chosen elsewhere, so the start-up made no folder in the documents folder.
    fs::create_directories(account_.File("elsewhere"));
    platform::SaveSetting("Tracemill", "Startup", "CustomComponentsPath", account_.File("elsewhere"));
    Start("");
    ASSERT_FALSE(fs::exists(account_.File("home/Documents")));
    OptionsFrm form(frame_.get());
    form.findChild<QPushButton*>("CustomComponentsPathDefaultBtn")->click();
    EXPECT_EQ(form.findChild<QLineEdit*>("CustomComponentsPathTB")->text().toStdString(),
              account_.File("home/Documents") + "/Tracemill/");
    form.findChild<QPushButton*>("OKBtn")->click();
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(Settings().CustomComponentsPath, account_.File("home/Documents") + "/Tracemill/");
    EXPECT_TRUE(fs::is_directory(account_.File("home/Documents/Tracemill")));
}

}  // namespace
