// The View menu's origin commands and their two dialogs, in inches and millimetres at the range edges.
#include <QApplication>
#include <QTimer>

#include "drawing_window/repaint.h"
#include "drawing_window/status_bar.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "shell_common/origin_dialogs.h"
#include "shell_common/view_commands.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/no_clipped_text.h"

namespace {

// Each test forgets the remembered origin shift on setup and returns to inches on teardown.
class ViewCommandsTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
        ResetLastOriginShift();
    }
    void TearDown() override {
        Settings().DisplayUnits = 0;
        ShellTest::TearDown();
    }
    // Types the values into the dialog and presses OK (or Cancel); true when it closed accepted.
    bool Enter(bool shift, const char* x, const char* y, bool ok = true) {
        OriginCoordsFrm dialog(shift);
        dialog.show();
        ExpectNoClippedText(&dialog);
        dialog.XTB()->setText(x);
        dialog.YTB()->setText(y);
        (ok ? dialog.OKBtn() : dialog.CancelBtn())->click();
        // It counts as accepted only if the result is Accepted and the dialog has also closed,
        // because a rejected value keeps the dialog open.
        return dialog.result() == QDialog::Accepted && !dialog.isVisible();
    }
};

TEST_F(ViewCommandsTest, OriginEntriesAtTheRangeEdges) {
    const struct {
        const char* name;
        int16_t units;
        bool shift;
        Point start;
        const char* x;
        const char* y;
        const char* message;  // "" accepted
        Point origin;
    } cases[] = {
        {"inches at both ends", 0, false, {0, 0}, "24", "-10", "", {24000, -10000}},
        {"x beyond", 0, false, {0, 0}, "24.001", "0", "X", {0, 0}},
        {"y below", 0, false, {0, 0}, "0", "-10.001", "Y", {0, 0}},
        {"not a number", 0, false, {0, 0}, "1", "abc", "Y", {0, 0}},
        {"mm at both ends", 1, false, {0, 0}, "609.6", "-254", "", {24000, -10000}},
        {"mm beyond", 1, false, {0, 0}, "609.7", "0", "X", {0, 0}},
        {"shift within", 0, true, {20000, 0}, "4", "-1", "", {24000, -1000}},
        {"shift past the end", 0, true, {20000, 0}, "5", "0", "X", {20000, 0}},
        {"shift y past", 0, true, {0, -9000}, "0", "-1.5", "Y", {0, -9000}},
        {"shift in mm", 1, true, {0, 0}, "25.4", "-25.4", "", {1000, -1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().DisplayUnits = c.units;
        Board().UserOrigin = c.start;
        boxes_.Clear();
        // The entry is accepted exactly when no message is expected. A rejected entry leaves the
        // origin unchanged and shows one box naming the field.
        EXPECT_EQ(Enter(c.shift, c.x, c.y), *c.message == '\0');
        EXPECT_EQ(Board().UserOrigin, c.origin);
        if (*c.message != '\0') {
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            EXPECT_EQ(boxes_.Calls()[0].text, std::string("The value set in the \"") + c.message + "\" field is not valid.");
        } else {
            EXPECT_TRUE(boxes_.Calls().empty());
        }
    }
}

TEST_F(ViewCommandsTest, ShiftDialogRemembersTheLastShift) {
    Board().UserOrigin = {0, 0};
    {
        // A fresh shift dialog opens with "0.000" in X and has a DistanceTxt label, while the set
        // dialog has a PositionTxt label instead.
        OriginCoordsFrm dialog(true);
        EXPECT_EQ(dialog.XTB()->text().toStdString(), "0.000");
        EXPECT_NE(dialog.findChild<QWidget*>("DistanceTxt"), nullptr);
    }
    ASSERT_TRUE(Enter(true, "1.5", "-0.25"));
    ASSERT_FALSE(Enter(true, "2", "2", false));  // Cancel keeps the remembered shift
    OriginCoordsFrm dialog(true);
    EXPECT_EQ(dialog.XTB()->text().toStdString(), "1.500");
    EXPECT_EQ(dialog.YTB()->text().toStdString(), "-0.250");
    // Only the accepted shift of 1.5 and -0.25 inches moved the origin, from 0,0 to 1500,-250.
    EXPECT_EQ(Board().UserOrigin, (Point{1500, -250}));
    OriginCoordsFrm set(false);
    EXPECT_EQ(set.XTB()->text().toStdString(), "1.500");
    EXPECT_NE(set.findChild<QWidget*>("PositionTxt"), nullptr);
}

TEST_F(ViewCommandsTest, CommandsNeverMarkTheLayoutModified) {
    // Answers the next modal dialog: the values and OK, or Cancel.
    auto answer = [](const char* x, bool ok) {
        // The zero-delay timer fires inside the modal dialog's event loop, so the dialog is
        // already the active modal widget when it runs.
        QTimer::singleShot(0, [x, ok] {
            auto* dialog = dynamic_cast<OriginCoordsFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->XTB()->setText(x);
            (ok ? dialog->OKBtn() : dialog->CancelBtn())->click();
        });
    };
    Document().Modified = kFalse;
    SetInfoLine("keep");
    answer("1", true);
    // Setting X to 1 inch gives 1000 mils, and shifting by 1 inch more gives 2000. The info line
    // survives both, and a cancelled shift leaves the origin as it was.
    SetOriginWithCoordinates();
    EXPECT_EQ(Board().UserOrigin.x, 1000);
    answer("1", true);
    ShiftOrigin();
    EXPECT_EQ(Board().UserOrigin.x, 2000);
    EXPECT_EQ(StatusBar().InfoLineText, "keep");
    answer("5", false);
    ShiftOrigin();
    EXPECT_EQ(Board().UserOrigin.x, 2000);
    // Resetting to the upper left moves the origin to 0,0 and empties the info line. None of the
    // commands marks the layout modified.
    ResetOriginToUpperLeft();
    EXPECT_EQ(Board().UserOrigin, (Point{0, 0}));
    EXPECT_EQ(StatusBar().InfoLineText, "");
    EXPECT_EQ(Document().Modified, kFalse);
}

// Counts redraws through the RedrawView role that the redraw test installs.
int g_redraws = 0;

TEST_F(ViewCommandsTest, CancelLeavesTheViewUndrawnAndOkRedrawsOnce) {
    // The original roles are kept and put back at the end, so the counting redraw does not outlive
    // this test.
    const ProgramRoles saved = Roles();
    ProgramRoles counting = saved;
    counting.RedrawView = [] { ++g_redraws; };
    SetProgramRoles(counting);
    const struct {
        const char* name;
        void (*command)();
        bool ok;
        int redraws;
    } cases[] = {
        {"set, Cancel", SetOriginWithCoordinates, false, 0},
        {"shift, Cancel", ShiftOrigin, false, 0},
        {"set, OK", SetOriginWithCoordinates, true, 1},
        {"shift, OK", ShiftOrigin, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_redraws = 0;
        const bool ok = c.ok;
        // Answers the dialog that c.command() opens, typing 0.5 in X and pressing OK or Cancel.
        QTimer::singleShot(0, [ok] {
            auto* dialog = dynamic_cast<OriginCoordsFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->XTB()->setText("0.5");
            (ok ? dialog->OKBtn() : dialog->CancelBtn())->click();
        });
        c.command();
        // Cancel causes no redraw and OK causes exactly one, for both commands.
        EXPECT_EQ(g_redraws, c.redraws);
    }
    SetProgramRoles(saved);
}

}  // namespace
