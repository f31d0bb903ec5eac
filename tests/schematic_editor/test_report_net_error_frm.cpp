// The netlist report dialog under QTest: what an error and a warning show, the results of Continue,
// Cancel and Esc with the check box, and no clipped text for the longest message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "schematic_editor/report_net_error_frm.h"
#include "tests/support/no_clipped_text.h"
#include "modal_answer.h"
#include "wiremill_window.h"

namespace wiremill {
namespace {

const char kLongest[] =
    "The selected component includes one or more pins that do not have pin numbers.\r\n\r\nTo correct the "
    "problem, the component must be first ungrouped.  Then assign pin numbers by double clicking on each pin "
    "and filling in the \"Pin number\" field.  Finally rebuild the component using the \"Group to make "
    "component\" command.  Be sure to select the pin number for each lead of the schematic component so that "
    "it matches the pin number of the PCB component footprint.";

// An error is built with false as the second argument and shows only Cancel; the warning tests
// pass true and get Continue and the check box as well.
TEST(ReportNetErrorFrm, AnErrorOffersOnlyCancel) {
    ReportNetErrorFrm dialog(kLongest, false);
    dialog.show();
    // Checked after show(), so the layout has given each label its final size before the texts are
    // measured against it.
    ExpectNoClippedText(&dialog);
    EXPECT_EQ(dialog.windowTitle(), "Wiremill - Checking schematic for netlist errors");
    EXPECT_EQ(dialog.ErrorTypeMsg()->text(), "Netlist Error!");
    EXPECT_EQ(dialog.ErrorMsg()->text(), QString(kLongest));
    EXPECT_FALSE(dialog.ContinueBtn()->isVisible());
    EXPECT_FALSE(dialog.DontShowWarningsCB()->isVisible());
    EXPECT_TRUE(dialog.CancelBtn()->isDefault());
    // Esc is sent to the dialog itself, not to a button; it must close it and set Cancelled to -1,
    // the same value the Cancel button gives in the warning cases.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.Cancelled(), -1);
    EXPECT_FALSE(dialog.isVisible());
}

// The longest message, two NetNames on one net, shows every line: its last one too.
TEST(ReportNetErrorFrm, TheTwoNetNamesMessageShowsWhole) {
    // Two long net names make this the longest message, and its blank-line breaks (\r\n\r\n) add
    // height, so the last sentence is the one most likely to fall below the dialog.
    const std::string message =
        "The selected symbol is connected to a net with two different NetNames.  Only one NetName is "
        "allowed.\r\n\r\nThis symbol has the NetName \"ANALOG_SUPPLY_FILTERED_3V3\".  However it is attached to a "
        "net with the name \"DIGITAL_SUPPLY_FILTERED_3V3\".\r\n\r\nEither remove this symbol from the net or make "
        "sure that all symbols attached to the net have the same name.\r\n\r\nTo change a symbol's NetName, "
        "double click on it.";
    ReportNetErrorFrm dialog(message, false);
    dialog.show();
    ExpectNoClippedText(&dialog);
    EXPECT_TRUE(dialog.ErrorMsg()->text().endsWith("To change a symbol's NetName, double click on it."));
    // The label's bottom edge, in the dialog's coordinates, must lie inside the dialog's height,
    // or its last line would be cut off.
    EXPECT_LE(dialog.ErrorMsg()->geometry().bottom(), dialog.height());
}

TEST(ReportNetErrorFrm, AWarningCanContinueAndSilenceTheRest) {
    // Each row gives the clicks to make (tick the box, then Continue or Cancel) and the Cancelled
    // and DoNotShow values expected afterwards; -1 means set and 0 means not set.
    const struct {
        const char* name;
        bool tick;
        bool cont;
        int16_t cancelled;
        int16_t doNotShow;
    } cases[] = {{"continue", false, true, 0, 0},
                 {"continue, quiet", true, true, 0, -1},
                 {"cancel, quiet", true, false, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each row, so the box starts unticked and no earlier click carries
        // over.
        ReportNetErrorFrm dialog("\r\nThe selected corner is connected to two different nets.", true);
        dialog.show();
        ExpectNoClippedText(&dialog);
        EXPECT_EQ(dialog.ErrorTypeMsg()->text(), "Netlist Warning!");
        EXPECT_TRUE(dialog.ContinueBtn()->isVisible());
        EXPECT_TRUE(dialog.DontShowWarningsCB()->isVisible());
        EXPECT_FALSE(dialog.DontShowWarningsCB()->isChecked());
        // A real mouse click, so the box's own toggling sets the state rather than a direct
        // setChecked.
        if (c.tick) QTest::mouseClick(dialog.DontShowWarningsCB(), Qt::LeftButton);
        QTest::mouseClick(c.cont ? dialog.ContinueBtn() : dialog.CancelBtn(), Qt::LeftButton);
        EXPECT_EQ(dialog.Cancelled(), c.cancelled);
        EXPECT_EQ(dialog.DoNotShow(), c.doNotShow);
    }
}

TEST(ReportNetErrorFrm, TheRoleRunsTheDialogModally) {
    // The lambda runs on the dialog that ShowNetlistReport opens modally; it ticks the box and
    // presses Continue, much as a user would.
    AnswerModal<ReportNetErrorFrm>([](ReportNetErrorFrm* dialog) {
        dialog->DontShowWarningsCB()->setChecked(true);
        dialog->ContinueBtn()->click();
    });
    int16_t doNotShow = 0;
    // A second argument of -1 asks for a warning; the return value 0 matches Continue's Cancelled
    // value, and the box's state comes back through the pointer as -1.
    EXPECT_EQ(ShowNetlistReport("warning", -1, &doNotShow), 0);
    EXPECT_EQ(doNotShow, -1);
}

// An error and a warning alike open across the main window's middle, near its top, wherever the
// window is: never at the screen's corner.
class ReportNetErrorPlace : public WiremillWindowTest {};

TEST_F(ReportNetErrorPlace, AcrossTheMainWindowNearItsTop) {
    Open("");
    // The window is moved away from the screen's origin, so a dialog placed at the screen's corner
    // cannot pass by chance.
    frame_->move(150, 120);
    // 0 opens an error and -1 a warning; both must be placed the same way.
    for (const int16_t warning : {int16_t{0}, int16_t{-1}}) {
        SCOPED_TRACE(warning);
        QRect shown;
        AnswerModal<ReportNetErrorFrm>([&shown](ReportNetErrorFrm* dialog) {
            // The geometry is taken while the dialog is still open; the Cancel click below closes
            // it.
            shown = dialog->geometry();
            dialog->CancelBtn()->click();
        });
        int16_t doNotShow = 0;
        ShowNetlistReport("\r\nThe selected corner is connected to two different nets.", warning, &doNotShow);
        const QRect main = frame_->geometry();
        // (within the few pixels a window frame may take)
        EXPECT_NEAR(shown.center().x(), main.center().x(), 4);
        // The expected top sits one twentieth of the window's height below its top: for a window
        // 600 high at y 120, that is 120 + 30 = 150.
        EXPECT_NEAR(shown.top(), main.top() + main.height() / 20, 4);
    }
}

}  // namespace
}  // namespace wiremill
