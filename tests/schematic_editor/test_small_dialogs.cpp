// The origin dialogs at the sheet's limits (a shift judged by where it leads), the shift remembered,
// Cancel changing nothing; the welcome note's "don't show again" written only when ticked; the
// component information note's folder and help topic.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "layout_document/program_roles.h"
#include "platform/settings_store.h"
#include "schematic_document/schematic_table.h"
#include "schematic_editor/small_dialogs.h"
#include "tests/schematic_editor/wiremill_window.h"
#include "tests/support/no_clipped_text.h"
#include "tests/support/test_roles.h"

namespace {

// Each test starts on an empty document with the user origin and the remembered shift both at
// zero.
class SmallDialogsTest : public WiremillWindowTest {
   protected:
    void SetUp() override {
        WiremillWindowTest::SetUp();
        Open("");
        wiremill::UserOrigin() = {0, 0};
        wiremill::LastOriginShift() = {0, 0};
    }
    // The remembered shift is reset again here because it outlives every dialog and would carry
    // into the next test.
    void TearDown() override {
        wiremill::LastOriginShift() = {0, 0};
        WiremillWindowTest::TearDown();
    }
    // Types the two fields and presses OK; true when the dialog closed with OK.
    bool Submit(wiremill::OriginCoordsFrm& dialog, const char* x, const char* y) {
        // The fields and buttons are found by object name, so renaming a widget breaks these
        // lookups.
        dialog.findChild<QLineEdit*>("XTB")->setText(x);
        dialog.findChild<QLineEdit*>("YTB")->setText(y);
        QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        return dialog.result() == QDialog::Accepted;
    }
    // This is empty when no box was shown yet, and otherwise it is the text of the latest box.
    std::string LastBox() const { return boxes_.Calls().empty() ? "" : boxes_.Calls().back().text; }
};

const char* const kXMessage = "The value set in the \"X\" field is not valid.";
const char* const kYMessage = "The value set in the \"Y\" field is not valid.";

TEST_F(SmallDialogsTest, SetCoordinatesAcceptsTheSheetLimitsOnly) {
    const struct {
        const char* name;
        const char* x;
        const char* y;
        bool accepted;
        const char* message;
    } rows[] = {
        {"x at 48 inches", "48", "0", true, ""},
        {"x past 48 inches", "48.001", "0", false, kXMessage},
        {"x at -36 inches", "-36", "1", true, ""},
        {"y at -24 inches", "2", "-24", true, ""},
        {"y past 36 inches", "2", "36.001", false, kYMessage},
        {"x not a number", "abc", "36.001", false, kXMessage},
    };
    // The dialog shows the origin in inches from stored thousandths: an origin of 5 shows as
    // "0.005". The limits run from -36 to 48 inches in X and from -24 to 36 inches in Y. When both
    // fields are bad, the X message is the one shown, so X is checked first.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        wiremill::UserOrigin() = {5, 5};
        wiremill::OriginCoordsFrm dialog(false, frame_.get());
        EXPECT_EQ(dialog.findChild<QLineEdit*>("XTB")->text(), "0.005");
        EXPECT_EQ(dialog.findChild<QLabel*>("PositionTxt")->text(), "Position (inches):");
        // The count is taken before submitting, so an accepted row can prove that it raised no
        // box.
        const size_t before = boxes_.Calls().size();
        EXPECT_EQ(Submit(dialog, row.x, row.y), row.accepted);
        if (row.accepted) {
            EXPECT_EQ(boxes_.Calls().size(), before);
            EXPECT_NE(wiremill::UserOrigin().x, 5);
        } else {
            EXPECT_EQ(LastBox(), row.message);
            // A refused value must leave the origin exactly as set at the start of the row.
            EXPECT_EQ(wiremill::UserOrigin(), (gdi::Point{5, 5}));
        }
    }
    wiremill::OriginCoordsFrm dialog(false, frame_.get());
    ExpectNoClippedText(&dialog);
}

// In shift mode the typed inches are added to the origin before the limits are checked. For
// example, 9 inches is 9000, and 40000 + 9000 = 49000, which is past the 48000 limit.
TEST_F(SmallDialogsTest, AShiftIsJudgedByWhereItLeadsAndIsOfferedAgain) {
    wiremill::UserOrigin() = {40000, 0};
    {
        wiremill::OriginCoordsFrm dialog(true, frame_.get());
        EXPECT_EQ(dialog.windowTitle(), "Shift the \"User origin\" ");
        EXPECT_FALSE(Submit(dialog, "9", "nonsense"));  // 49000 is past 48000; Y is not looked at
        EXPECT_EQ(LastBox(), kXMessage);
        EXPECT_EQ(wiremill::UserOrigin(), (gdi::Point{40000, 0}));
        EXPECT_EQ(wiremill::LastOriginShift(), (gdi::Point{0, 0}));
        // A shift of 1 and -0.5 inches moves the origin to 41000, -500 and is stored as the last
        // shift, 1000, -500. The next shift dialog offers it again as "1.000" and "-0.500".
        EXPECT_TRUE(Submit(dialog, "1", "-0.5"));
    }
    EXPECT_EQ(wiremill::UserOrigin(), (gdi::Point{41000, -500}));
    EXPECT_EQ(wiremill::LastOriginShift(), (gdi::Point{1000, -500}));
    wiremill::OriginCoordsFrm again(true, frame_.get());
    EXPECT_EQ(again.findChild<QLineEdit*>("XTB")->text(), "1.000");
    EXPECT_EQ(again.findChild<QLineEdit*>("YTB")->text(), "-0.500");
    // Cancel changes nothing.
    again.findChild<QLineEdit*>("XTB")->setText("2");
    QTest::mouseClick(again.findChild<QPushButton*>("CancelBtnl"), Qt::LeftButton);
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(wiremill::UserOrigin(), (gdi::Point{41000, -500}));
    EXPECT_EQ(wiremill::LastOriginShift(), (gdi::Point{1000, -500}));
    ExpectNoClippedText(&again);
}

TEST_F(SmallDialogsTest, WelcomeWritesDontShowAgainOnlyWhenTicked) {
    // A fresh settings folder lets the test show that the key is absent after an unticked OK.
    TempFolder fresh;
    platform::SetSettingsFolder(fresh.Path());
    {
        wiremill::WelcomeFrm dialog(frame_.get());
        ExpectNoClippedText(&dialog);
        QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(platform::HasSetting("Wiremill", "Startup", "DontShowAgainWelcomeDlg"));
    wiremill::WelcomeFrm dialog(frame_.get());
    dialog.findChild<QCheckBox*>("DontShowAgainCB")->setChecked(true);
    QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    // When the box is ticked, OK writes the value "True" under Startup.
    EXPECT_EQ(platform::GetSetting("Wiremill", "Startup", "DontShowAgainWelcomeDlg", ""), "True");
    // The window writes its settings when it closes, after this folder is gone.
    platform::SetSettingsFolder(settings_.Path());
}

// This collects each help request as file#topic, in the order the requests are made.
std::vector<std::string> g_helpShown;

TEST_F(SmallDialogsTest, HelpButtonsOpenWiremillsOwnFilesAndTopics) {
    ProgramRoles roles = TestProgramRoles();
    roles.ShowHelpFile = [](const std::string& file, const std::string& topic) {
        g_helpShown.push_back(file + "#" + topic);
    };
    // The folder is given with a trailing slash, and the information note shows it without that
    // slash.
    roles.GetCustomFilesDirectory = [] { return std::string("/home/me/Wiremill/"); };
    SetProgramRoles(roles);
    g_helpShown.clear();
    wiremill::ComponentInfoFrm info(frame_.get());
    EXPECT_EQ(info.windowTitle(), "Component information");
    EXPECT_EQ(info.findChild<QLabel*>("TracemillDirectoryTxt")->text(), "/home/me/Wiremill");
    ExpectNoClippedText(&info);
    // The component note's guide button opens the main help file at the custom-components topic.
    // The welcome note's button opens the primer with an empty topic.
    QTest::mouseClick(info.findChild<QPushButton*>("QuickStartGuideBtn"), Qt::LeftButton);
    wiremill::WelcomeFrm welcome(frame_.get());
    QTest::mouseClick(welcome.findChild<QPushButton*>("QuickStartGuideBtn"), Qt::LeftButton);
    EXPECT_EQ(g_helpShown, (std::vector<std::string>{"Wiremill.hlp#MakingCustomSchematicComponents",
                                                     "WiremillPrimer.hlp#"}));
}

}  // namespace
