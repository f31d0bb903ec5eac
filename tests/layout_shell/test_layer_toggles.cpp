// The layer check boxes: the exclusion rules between the layers and views with their info-line texts,
// the snap box, the UI-idle gate, the mouse, the pictures and the inner-layer boxes of a board's size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/view_transform.h"
#include "shell_common/context_toolbars.h"
#include "layout_shell/layer_toggles.h"
#include "layout_shell/main_frm.h"
#include "shell_common/toolbar_choices.h"
#include "tests/layout_shell/shell_fixture.h"

namespace {

// The five layer flags and the two mask views, as "silk top bottom power ground topMask bottomMask".
struct Flags {
    int16_t silk, top, bottom, power, ground, topMask, bottomMask;
    // The defaulted comparison lets EXPECT_EQ check all seven flags at once; the operator<< below
    // prints both sides when they differ.
    bool operator==(const Flags&) const = default;
};

// Only these seven flags are read; Corners, HidePlanes and LockPlanes are not compared.
Flags Current() {
    const LayerDisplayFlags& f = LayerDisplay();
    return {f.Silkscreen, f.Top, f.Bottom, f.InnerPower, f.InnerGround, f.TopMask, f.BottomMask};
}

// Writes the seven flags and leaves the window's other display flags as they were.
void Set(const Flags& flags) {
    LayerDisplayFlags& f = LayerDisplay();
    f.Silkscreen = flags.silk;
    f.Top = flags.top;
    f.Bottom = flags.bottom;
    f.InnerPower = flags.power;
    f.InnerGround = flags.ground;
    f.TopMask = flags.topMask;
    f.BottomMask = flags.bottomMask;
}

std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << "silk " << f.silk << " top " << f.top << " bottom " << f.bottom << " power " << f.power
               << " ground " << f.ground << " masks " << f.topMask << "/" << f.bottomMask;
}

constexpr int16_t T = kTrue;
constexpr int16_t F = kFalse;
// Silkscreen and both copper layers shown, no inner layer and no mask view.
const Flags kNormal{T, T, T, F, F, F, F};

class LayerToggleTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Each test starts from a fresh window, with the message boxes raised during Start
        // cleared.
        Start();
        boxes_.Clear();
    }
};

// Box numbers as the cases use them: 0 silkscreen, 1 top, 2 inner ground, 3 inner power, 4 bottom,
// 5 snap; ground comes before power, unlike in Flags.
TEST_F(LayerToggleTest, EachBoxFollowsItsExclusionRules) {
    const struct {
        const char* name;
        Flags before;
        int16_t box;
        Flags after;
        const char* infoLine;
    } cases[] = {
        {"silkscreen off", kNormal, 0, {F, T, T, F, F, F, F}, "Display of silkscreen layer:  Disabled."},
        {"silkscreen on ends the mask view",
         {F, T, T, F, F, T, F},
         0,
         {T, T, T, F, F, F, F},
         "Display of silkscreen layer:  Enabled."},
        {"top off", kNormal, 1, {T, F, T, F, F, F, F}, "Display of top copper layer:  Disabled."},
        {"top on ends masks and inner views",
         {T, F, F, T, F, F, T},
         1,
         {T, T, F, F, F, F, F},
         "Display of top copper layer:  Enabled."},
        {"ground on hides the copper, keeps the silkscreen",
         kNormal,
         2,
         {T, F, F, F, T, F, F},
         "Display of inner ground layer:  Enabled."},
        {"ground off shows both copper layers",
         {F, F, F, F, T, F, F},
         2,
         {F, T, T, F, F, F, F},
         "Display of inner ground layer:  Disabled."},
        {"power on ends the ground view",
         {T, F, F, F, T, F, F},
         3,
         {T, F, F, T, F, F, F},
         "Display of inner power layer:  Enabled."},
        {"power off",
         {T, F, F, T, F, F, F},
         3,
         {T, T, T, F, F, F, F},
         "Display of inner power layer:  Disabled."},
        {"bottom off", kNormal, 4, {T, T, F, F, F, F, F}, "Display of bottom copper layer:  Disabled."},
        {"bottom on ends the views",
         {T, T, F, F, T, T, T},
         4,
         {T, T, T, F, F, F, F},
         "Display of bottom copper layer:  Enabled."},
    };
    // Each case begins from its own before state, so the cases do not depend on one another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.before);
        ToggleLayerDisplay(c.box);
        EXPECT_EQ(Current(), c.after);
        EXPECT_EQ(StatusBar().InfoLineText, c.infoLine);
    }
    // No toggle raises a message box.
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(LayerToggleTest, LeavingAnInnerViewBringsBothCopperLayersBack) {
    // Ground on hides both copper layers; turning it off shows both again, ending back at kNormal.
    Set(kNormal);
    ToggleLayerDisplay(2);
    EXPECT_EQ(Current(), (Flags{T, F, F, F, T, F, F}));
    ToggleLayerDisplay(2);
    EXPECT_EQ(Current(), kNormal);
}

TEST_F(LayerToggleTest, TurningEveryLayerOffIsPointedOut) {
    Set(kNormal);
    ToggleLayerDisplay(0);
    ToggleLayerDisplay(1);
    EXPECT_EQ(StatusBar().InfoLineText, "Display of top copper layer:  Disabled.");
    ToggleLayerDisplay(4);
    EXPECT_EQ(StatusBar().InfoLineText, "ATTENTION:  The display of all the layers has been turned off!");
    // The mask views do not count as layers shown.
    Set({F, F, F, F, F, T, F});
    // The first toggle turns the silkscreen on, which ends the mask view; the second turns it off
    // again, leaving nothing shown.
    ToggleLayerDisplay(0);
    ToggleLayerDisplay(0);
    EXPECT_EQ(StatusBar().InfoLineText, "ATTENTION:  The display of all the layers has been turned off!");
}

TEST_F(LayerToggleTest, SnapBoxTogglesAndSavesSnapping) {
    Settings().SnapToGrid = kTrue;
    SetInfoLine("something");
    // Box 5 touches only snapping: the setting is flipped, stored as "False" or "True", and the
    // info line cleared.
    ToggleLayerDisplay(5);
    EXPECT_EQ(Settings().SnapToGrid, kFalse);
    EXPECT_EQ(Stored("SnapToGrid"), "False");
    EXPECT_EQ(StatusBar().InfoLineText, "");
    EXPECT_FALSE(IsLayerCheckBoxOn(5));
    ToggleLayerDisplay(5);
    EXPECT_EQ(Stored("SnapToGrid"), "True");
    EXPECT_TRUE(IsLayerCheckBoxOn(5));
    EXPECT_EQ(Current(), kNormal);
}

TEST_F(LayerToggleTest, NothingChangesWhileTheProgramIsBusy) {
    Set(kNormal);
    Settings().SnapToGrid = kTrue;
    SetInfoLine("busy");
    Editor().UIIdle = kFalse;
    // With UIIdle off, every box and a real mouse click are ignored, and even the info line stays.
    for (int16_t box = 0; box < kLayerCheckBoxCount; ++box) ToggleLayerDisplay(box);
    QTest::mouseClick(SideToolbarCBWnd(1), Qt::LeftButton);
    EXPECT_EQ(Current(), kNormal);
    EXPECT_EQ(Settings().SnapToGrid, kTrue);
    EXPECT_EQ(StatusBar().InfoLineText, "busy");
    // Editor state outlives the test, so the idle flag is put back.
    Editor().UIIdle = kTrue;
}

TEST_F(LayerToggleTest, MouseAndPictures) {
    frame_->show();
    Set(kNormal);
    QWidget* top = SideToolbarCBWnd(1);
    EXPECT_EQ(top->toolTip().toStdString(), " Toggle display of top copper layer ");
    EXPECT_EQ(SideToolbarCBWnd(2)->toolTip().toStdString(), " Toggle display of ground inner layer  ");

    // A right press toggles nothing. A double click reaches the box as a press, a release and the
    // double click itself: it toggles once for each.
    QTest::mousePress(top, Qt::RightButton);
    QTest::mouseRelease(top, Qt::RightButton);
    EXPECT_EQ(LayerDisplay().Top, kTrue);
    QTest::mouseClick(top, Qt::LeftButton);
    EXPECT_EQ(LayerDisplay().Top, kFalse);
    QTest::mouseClick(top, Qt::LeftButton);
    EXPECT_EQ(LayerDisplay().Top, kTrue);
    QTest::mouseDClick(top, Qt::LeftButton);
    QTest::mouseRelease(top, Qt::LeftButton);
    // Starting from on, the three toggles of a double click end off.
    EXPECT_EQ(LayerDisplay().Top, kFalse);
    QTest::mouseDClick(top, Qt::RightButton);
    QTest::mouseRelease(top, Qt::RightButton);
    // Right-button double clicks toggle nothing either.
    EXPECT_EQ(LayerDisplay().Top, kFalse);

    // Each box shows its column of the strip, the lower row while on.
    const QImage& strip = SideToolbarImage();
    // Six columns 33 pixels apart, each holding a 32 by 22 picture, in two rows of 22: the off row
    // on top, the on row below.
    ASSERT_EQ(strip.size(), QSize(198, 44));
    // Strip column for each box: ground and power sit in columns 4 and 5, snap in column 3.
    const int columns[kLayerCheckBoxCount] = {0, 1, 4, 5, 2, 3};
    for (int16_t box = 0; box < kLayerCheckBoxCount; ++box) {
        SCOPED_TRACE(box);
        const int row = IsLayerCheckBoxOn(box) ? 1 : 0;
        EXPECT_EQ(SideToolbarCheckBoxPicture(box), strip.copy(columns[box] * 33, row * 22, 32, 22));
    }
    EXPECT_NE(SideToolbarCheckBoxPicture(1), SideToolbarCheckBoxPicture(4));
    top->repaint();
    // The painted widget shows the same top-left 32 by 22 picture that the box reports.
    EXPECT_EQ(top->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, 32, 22),
              SideToolbarCheckBoxPicture(1));
    // Box 17, outside the six, gets the first off picture.
    EXPECT_EQ(SideToolbarCheckBoxPicture(17), strip.copy(0, 0, 32, 22));
}

TEST_F(LayerToggleTest, OffPicturesTakeTheButtonFace) {
    // After recolouring, grey survives only in the lower, on row; the upper row's grey becomes the
    // button face.
    RecolorSideToolbarImage();
    const QImage& strip = SideToolbarImage();
    const QRgb grey = qRgb(192, 192, 192);
    int greyAbove = 0;
    int greyBelow = 0;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            if (strip.pixel(x, y) == grey) ++(y < 22 ? greyAbove : greyBelow);
    EXPECT_GT(greyBelow, 0);
    // When the palette's button face is itself this grey, the upper row cannot be told apart, so
    // its count is not checked.
    if (QApplication::palette().color(QPalette::Button).rgb() != grey) {
        EXPECT_EQ(greyAbove, 0);
    }
}

TEST_F(LayerToggleTest, InnerLayerBoxesShowOnlyOnFourLayerBoards) {
    // A two-layer board hides the ground and power boxes; the bottom box closes up under the top
    // one, 23 pixels lower.
    Board().CopperLayers = 2;
    ShowInnerLayerCheckBoxes();
    EXPECT_FALSE(IsLayerCheckBoxShown(2));
    EXPECT_FALSE(IsLayerCheckBoxShown(3));
    EXPECT_TRUE(IsLayerCheckBoxShown(4));
    // The boxes left close up, 23 pixels apart.
    EXPECT_EQ(SideToolbarCBWnd(4)->y() - SideToolbarCBWnd(1)->y(), 23);

    Board().CopperLayers = 4;
    ShowInnerLayerCheckBoxes();
    for (int16_t box = 0; box < kLayerCheckBoxCount; ++box) EXPECT_TRUE(IsLayerCheckBoxShown(box));
    EXPECT_EQ(SideToolbarCBWnd(4)->y() - SideToolbarCBWnd(1)->y(), 3 * 23);
    // CopperLayers goes back to 2, the value this test found.
    Board().CopperLayers = 2;
}

TEST_F(LayerToggleTest, ToggleKeepsTheBarsButtonsInStep) {
    Set(kNormal);
    // Hiding the top layer disables the trace toolbar's top-layer button and clears the chosen
    // layer; showing it again enables the button.
    ShowToolbarForTool(4, ToolType::Trace);
    ToggleLayerDisplay(1);
    EXPECT_FALSE(IsToolbarButtonEnabled(4, "TopLayer"));
    EXPECT_EQ(GetToolbarLayer(), Layer::NoneChosen);
    ToggleLayerDisplay(1);
    EXPECT_TRUE(IsToolbarButtonEnabled(4, "TopLayer"));

    ShowToolbarForTool(10, ToolType::FilledPlane);
    boxes_.Clear();
    // With the inner power layer shown, the filled-plane toolbar's first choice reads "Draw split
    // plane"; hiding it again restores "Draw filled plane".
    ToggleLayerDisplay(3);
    EXPECT_EQ(ToolbarControls().FilledPlaneTypeRB[0]->text().toStdString(), "Draw split plane");
    ToggleLayerDisplay(3);
    EXPECT_EQ(ToolbarControls().FilledPlaneTypeRB[0]->text().toStdString(), "Draw filled plane");
}

}  // namespace
