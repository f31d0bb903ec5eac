// The pad information and net highlight tools: the window's texts, the window opening on the release
// and the net tool handing the entry under a click to the shell's net highlight.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <string>
#include <vector>

#include "drawing_window/editor_state.h"
#include "drawing_window/tool_pad_info.h"
#include "drawing_window/view.h"
#include "drawing_window/view_events.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"
#include "tests/support/no_clipped_text.h"
#include "view_fixture.h"

namespace {

// Collects every entry that the net tool hands to UpdateSelectedNet. It is cleared in each SetUp.
std::vector<int32_t> g_netCalls;

class PadInfoToolTest : public ::testing::Test {
   protected:
    // At zoom 0.5 with no scroll, a window pixel is two mils, so a press at (50,50) hits a pad at
    // (100,100). The expected texts below are in inches with DisplayUnits at 0.
    void SetUp() override {
        ResetTestView();
        SetZoom(0.5f, kFalse);
        View().ScrollX = 0;
        View().ScrollY = 0;
        RescaleLayout();
        Settings().DisplayUnits = 0;
        InitViewEventHandlers();
        RemoveAllToolHandlers();
        g_netCalls.clear();
        // The roles are copied, only the net callback is replaced, and the copy is installed. This
        // keeps the other roles as they were.
        ProgramRoles roles = Roles();
        roles.UpdateSelectedNet = [](int32_t entry) { g_netCalls.push_back(entry); };
        SetProgramRoles(roles);
        InstallPadInfoToolHandlers();
        InstallHighlightNetToolHandlers();
    }
    void TearDown() override {
        RemoveAllToolHandlers();
        ReleaseTestView();
    }
};

// Texts depend on the pad's shape, its size fields, its plane connection under the ground view and
// its component membership. The same via reads "Anti-pad" with a larger size once the ground view
// is on.
TEST_F(PadInfoToolTest, TextsOfThePadWindow) {
    const int32_t via = PlacePad(100, 100, Layer::AllCopper, 56, 350, PadShape::Via);
    const int32_t smt = PlacePad(200, 100, Layer::TopCopper, 10, 0, PadShape::SmtRect);
    // Size2 is set after placing, so the SMT pad reads 10 x 70 mils.
    PadRecordAt(LayoutEntryAt(smt).RecordIndex).Size2 = 70;
    const int32_t solid = PlacePad(300, 100, Layer::AllCopper, 60, 350);
    PadRecordAt(LayoutEntryAt(solid).RecordIndex).PlaneConnections = PlaneConnection::GroundSolid;
    const int32_t pin = PlacePad(400, 100, Layer::AllCopper, 60, 350);
    PadRecordAt(LayoutEntryAt(pin).RecordIndex).Pin = 3;
    PlaceComponent({pin}, "U1");
    struct Case {
        const char* name;
        int32_t entry;
        bool groundView;
        PadInfoTexts expected;
    };
    for (const Case& c : std::vector<Case>{
             {"free via", via, false, {"Via", "0.056\"", "0.029\" (+/-0.004)", ""}},
             {"SMT 10 x 70", smt, false, {"SMT", "0.010\" x 0.070\"", "No hole", ""}},
             {"solid to ground, ground view", solid, true, {"No pad", "", "0.029\" (+/-0.004)", ""}},
             {"not connected, ground view", via, true, {"Anti-pad", "0.061\"", "0.029\" (+/-0.004)", ""}},
             {"pin of a component", pin, false, {"Round", "0.060\"", "0.029\" (+/-0.004)", "Pin 3 of U1"}}}) {
        SCOPED_TRACE(c.name);
        LayerDisplay().InnerGround = c.groundView ? kTrue : kFalse;
        PadInfoTexts t;
        ASSERT_TRUE(GetPadInformationTexts(c.entry, &t));
        EXPECT_EQ(t.PadType, c.expected.PadType);
        EXPECT_EQ(t.PadSize, c.expected.PadSize);
        EXPECT_EQ(t.HoleSize, c.expected.HoleSize);
        EXPECT_EQ(t.Description, c.expected.Description);
    }
    PadInfoTexts t;
    // Entries that are not pads, such as a corner, yield false and no texts.
    EXPECT_FALSE(GetPadInformationTexts(PlaceCorner(10, 10, Layer::TopCopper), &t));
}

// The pad window is modal and blocks inside the handler. For that reason, answer() queues a
// zero-delay timer that runs inside the modal loop. That timer reads the type label, checks for
// clipped text and accepts the dialog. The dialog appears on the release and never on the press.
TEST_F(PadInfoToolTest, WindowOpensOnTheReleaseOverAPadOnly) {
    PlacePad(100, 100, Layer::AllCopper, 56, 350, PadShape::Via);
    Editor().CurrentTool = ToolType::PadInfo;
    int shown = 0;
    std::string type;
    const auto answer = [&] {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            ++shown;
            type = dialog->findChild<QLabel*>("PadTypeTxt")->text().toStdString();
            ExpectNoClippedText(dialog);
            dialog->accept();
        });
    };
    answer();
    ViewWndMouseDownHandler(MouseButton::Left, 0, {50, 50});
    EXPECT_EQ(shown, 0) << "nothing on the press";
    ViewWndMouseUpHandler(MouseButton::Left, 0, {50, 50});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(type, "Via");
    // Pixel (150,150) is mils (300,300), where nothing lies. processEvents runs the pending timer,
    // which finds no modal dialog and returns, so shown stays at 1.
    answer();
    ViewWndMouseDownHandler(MouseButton::Left, 0, {150, 150});
    ViewWndMouseUpHandler(MouseButton::Left, 0, {150, 150});
    QApplication::processEvents();
    EXPECT_EQ(shown, 1) << "empty space shows nothing";
}

// The first press lands on the pad and passes its entry. The second lands on empty space and
// passes 0.
TEST_F(PadInfoToolTest, NetToolHandsTheEntryUnderTheClickToTheHighlight) {
    const int32_t pad = PlacePad(100, 100, Layer::AllCopper, 56, 350);
    Editor().CurrentTool = ToolType::HighlightNets;
    ViewWndMouseDownHandler(MouseButton::Left, 0, {50, 50});
    ViewWndMouseDownHandler(MouseButton::Left, 0, {150, 150});
    EXPECT_EQ(g_netCalls, (std::vector<int32_t>{pad, 0}));
    Settings().RightMouseButton = 1;  // the right button scrolls instead of opening the popup
    // With the right button set to scroll, a right press holds InfoRightHeld until the release
    // returns the gesture to Idle.
    ViewWndMouseDownHandler(MouseButton::Right, 0, {150, 150});
    EXPECT_EQ(Gesture().GestureState, GestureValue::InfoRightHeld);
    ViewWndMouseUpHandler(MouseButton::Right, 0, {150, 150});
    EXPECT_EQ(Gesture().GestureState, GestureValue::Idle);
}

}  // namespace
