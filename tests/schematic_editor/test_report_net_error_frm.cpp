// The netlist report dialog under QTest: what an error and a warning show, the results of Continue,
// Cancel and Esc with the check box, and no clipped text for the longest message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "schematic_editor/report_net_error_frm.h"
#include "tests/support/no_clipped_text.h"
#include "modal_answer.h"

namespace wiremill {
namespace {

const char kLongest[] =
    "The selected component includes one or more pins that do not have pin numbers.\r\n\r\nTo correct the "
    "problem, the component must be first ungrouped.  Then assign pin numbers by double clicking on each pin "
    "and filling in the \"Pin number\" field.  Finally rebuild the component using the \"Group to make "
    "component\" command.  Be sure to select the pin number for each lead of the schematic component so that "
    "it matches the pin number of the PCB component footprint.";

TEST(ReportNetErrorFrm, AnErrorOffersOnlyCancel) {
    ReportNetErrorFrm dialog(kLongest, false);
    dialog.show();
    ExpectNoClippedText(&dialog);
    EXPECT_EQ(dialog.windowTitle(), "Wiremill - Checking schematic for netlist errors");
    EXPECT_EQ(dialog.ErrorTypeMsg()->text(), "Netlist Error!");
    EXPECT_EQ(dialog.ErrorMsg()->text(), QString(kLongest));
    EXPECT_FALSE(dialog.ContinueBtn()->isVisible());
    EXPECT_FALSE(dialog.DontShowWarningsCB()->isVisible());
    EXPECT_TRUE(dialog.CancelBtn()->isDefault());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.Cancelled(), -1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ReportNetErrorFrm, AWarningCanContinueAndSilenceTheRest) {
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
        ReportNetErrorFrm dialog("\r\nThe selected corner is connected to two different nets.", true);
        dialog.show();
        ExpectNoClippedText(&dialog);
        EXPECT_EQ(dialog.ErrorTypeMsg()->text(), "Netlist Warning!");
        EXPECT_TRUE(dialog.ContinueBtn()->isVisible());
        EXPECT_TRUE(dialog.DontShowWarningsCB()->isVisible());
        EXPECT_FALSE(dialog.DontShowWarningsCB()->isChecked());
        if (c.tick) QTest::mouseClick(dialog.DontShowWarningsCB(), Qt::LeftButton);
        QTest::mouseClick(c.cont ? dialog.ContinueBtn() : dialog.CancelBtn(), Qt::LeftButton);
        EXPECT_EQ(dialog.Cancelled(), c.cancelled);
        EXPECT_EQ(dialog.DoNotShow(), c.doNotShow);
    }
}

TEST(ReportNetErrorFrm, TheRoleRunsTheDialogModally) {
    AnswerModal<ReportNetErrorFrm>([](ReportNetErrorFrm* dialog) {
        dialog->DontShowWarningsCB()->setChecked(true);
        dialog->ContinueBtn()->click();
    });
    int16_t doNotShow = 0;
    EXPECT_EQ(ShowNetlistReport("warning", -1, &doNotShow), 0);
    EXPECT_EQ(doNotShow, -1);
}

}  // namespace
}  // namespace wiremill
