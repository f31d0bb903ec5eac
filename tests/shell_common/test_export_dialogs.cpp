// The two export option dialogs on real widgets: what they show for the caller's choices and what OK
// and Cancel hand back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "shell_common/export_dialogs.h"
#include "tests/support/no_clipped_text.h"

namespace {

// A missing child is reported under its name, but the null pointer is still returned to the
// caller.
template <class W>
W* Child(QWidget& parent, const char* name) {
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// TopPads -1 shows as checked, and Holes, left unset, as unchecked. After OK each box comes back
// as -1 when checked and 0 when not, and Units comes back as the index of the chosen radio button.
TEST(ExportDialogs, DxfShowsTheChoicesAndOkHandsThemBack) {
    DxfExportChoice choice;
    choice.TopPads = -1;
    choice.Units = 1;
    ExportDxfFrm dialog(nullptr, &choice);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Export DXF mechanical drawing");
    EXPECT_TRUE(Child<QCheckBox>(dialog, "ExportPadsOnTopLayerCB")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(dialog, "ExportHolesCB")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "DisplayUnitsRB1")->isChecked());
    Child<QCheckBox>(dialog, "ExportHolesCB")->setChecked(true);
    Child<QRadioButton>(dialog, "DisplayUnitsRB0")->setChecked(true);
    Child<QPushButton>(dialog, "OKBtn")->click();
    EXPECT_FALSE(choice.Cancelled);
    EXPECT_EQ(choice.Holes, -1);
    EXPECT_EQ(choice.TopPads, -1);
    EXPECT_EQ(choice.Silkscreen, 0);
    EXPECT_EQ(choice.Units, 0);
}

// Units 7 checks neither radio button, and OK then hands back 1.
TEST(ExportDialogs, DxfUnitsOutsideTheTwoSelectNeitherAndOkGivesMillimetres) {
    DxfExportChoice choice;
    choice.Units = 7;
    ExportDxfFrm dialog(nullptr, &choice);
    EXPECT_FALSE(Child<QRadioButton>(dialog, "DisplayUnitsRB0")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(dialog, "DisplayUnitsRB1")->isChecked());
    Child<QPushButton>(dialog, "OKBtn")->click();
    EXPECT_EQ(choice.Units, 1);
}

// Each listed resolution checks its own button and comes back unchanged, except 150, which checks
// the third button and comes back as 200. A fresh choice cancelled through CancelBtnl sets
// Cancelled.
TEST(ExportDialogs, ImageResolutions) {
    const struct {
        int32_t option;
        const char* selected;
        int32_t returned;
    } cases[] = {{100, "ResolutionRB0", 100}, {165, "ResolutionRB1", 165}, {150, "ResolutionRB2", 200},
                 {300, "ResolutionRB3", 300}, {0, "ResolutionRB4", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        ImageExportChoice choice;
        choice.Resolution = c.option;
        ExportBmpFrm dialog(nullptr, "Export component placement image", &choice);
        EXPECT_TRUE(Child<QRadioButton>(dialog, c.selected)->isChecked());
        Child<QPushButton>(dialog, "OKBtn")->click();
        EXPECT_EQ(choice.Resolution, c.returned);
        EXPECT_FALSE(choice.Cancelled);
    }
    ImageExportChoice cancelled;
    ExportBmpFrm dialog(nullptr, "Export component placement image", &cancelled);
    Child<QPushButton>(dialog, "CancelBtnl")->click();
    EXPECT_TRUE(cancelled.Cancelled);
}

// Each dialog is shown before the check, so its layout has run and clipped text can be measured.
TEST(ExportDialogs, BothShowTheirTextAndTitleWhole) {
    DxfExportChoice dxf;
    ExportDxfFrm dxfDialog(nullptr, &dxf);
    ImageExportChoice image;
    ExportBmpFrm imageDialog(nullptr, "Export component placement image", &image);
    for (QDialog* dialog : {static_cast<QDialog*>(&dxfDialog), static_cast<QDialog*>(&imageDialog)}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        ExpectNoClippedText(dialog);
    }
}

}  // namespace
