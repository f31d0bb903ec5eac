// The form scaling rule: factors from the dialog font against the 6 by 13 reference, twips at the
// logical DPI, edges that stay together, dialogs as wide as their titles, and the dialog window kind
// of message boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include "platform/form_scale.h"
#include "platform/qt/form_scale_qt.h"
#include "platform/qt/message_box_qt.h"
#include "tests/support/no_clipped_text.h"

namespace {

TEST(FormScale, FactorsComeFromTheFontsCharacterSizeAgainstTheReference) {
    const struct {
        const char* name;
        double width, height, dpi;
        double x, y;
    } cases[] = {
        {"the reference font", 6, 13, 96, 1, 1},
        {"a wider and taller font", 7.5, 14.3, 96, 1.25, 1.1},
        {"the reference font drawn at 144 dpi", 9, 19.5, 144, 1, 1},
        {"a wider font at 144 dpi", 10.8, 19.5, 144, 1.2, 1},
        {"a smaller font keeps the design sizes", 5, 11, 96, 1, 1},
        {"no usable measurement", 0, -1, 96, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FormScale scale = platform::FormScaleFor(c.width, c.height, c.dpi);
        EXPECT_NEAR(scale.X, c.x, 1e-9);
        EXPECT_NEAR(scale.Y, c.y, 1e-9);
    }
    EXPECT_EQ(platform::FormScaleFor(7, 14, 0).Dpi, platform::kReferenceDpi);
}

TEST(FormScale, PixelsAndTwipsScaleAlikeAndEdgesStayTogether) {
    const platform::FormScale reference = platform::FormScaleFor(6, 13, 96);
    EXPECT_EQ(platform::ScaleX(reference, 148), 148);
    EXPECT_EQ(platform::TwipsToPixelsX(reference, 1440), 96);
    EXPECT_EQ(platform::TwipsToPixelsY(reference, 345), 23);

    const platform::FormScale wide = platform::FormScaleFor(7.5, 14.3, 96);
    EXPECT_EQ(platform::ScaleX(wide, 120), 150);
    EXPECT_EQ(platform::ScaleY(wide, 23), 25);
    EXPECT_EQ(platform::TwipsToPixelsX(wide, 1800), 150);  // 120 pixels at 96 dpi
    // Twice the DPI with a font twice as large: the same factors, twice the pixels.
    const platform::FormScale sharp = platform::FormScaleFor(15, 28.6, 192);
    EXPECT_EQ(platform::ScaleX(sharp, 120), 300);
    // Pictures follow the DPI only.
    EXPECT_EQ(platform::ScalePicture(wide, 32), 32);
    EXPECT_EQ(platform::ScalePicture(sharp, 32), 64);
    EXPECT_EQ(platform::TwipsToPixelsY(sharp, 345), 51);  // 2 x 23 x 1.1, rounded once

    // Controls that touch in the design touch on screen, whatever the rounding.
    const platform::FormScale odd = platform::FormScaleFor(7.37, 14.6, 96);
    for (int32_t left = 0; left < 200; left += 7) {
        const platform::ScaledRect a = platform::ScaleRect(odd, left, 3, 13, 20);
        const platform::ScaledRect b = platform::ScaleRect(odd, left + 13, 23, 64, 16);
        EXPECT_EQ(a.Left + a.Width, b.Left);
        EXPECT_EQ(a.Top + a.Height, b.Top);
    }
}

TEST(FormScale, FollowsTheApplicationFont) {
    const QFont saved = QApplication::font();
    QFont font = saved;
    font.setPointSize(8);
    QApplication::setFont(font);
    const int32_t small = platform::ScaleX(100);
    const int32_t smallHeight = platform::DialogLineHeight();
    font.setPointSize(14);
    QApplication::setFont(font);
    EXPECT_GT(platform::ScaleX(100), small);
    EXPECT_GT(platform::ScaleY(100), 100);
    EXPECT_GT(platform::DialogLineHeight(), smallHeight);
    EXPECT_GT(platform::DialogTextWidth("Snap:  Disabled"), platform::DialogTextWidth("Snap"));
    EXPECT_GT(platform::DropDownListWidth("Snap:  Disabled"), platform::DialogTextWidth("Snap:  Disabled"));
    // A form's control at its design rectangle, in pixels or in twips: the same place.
    QWidget control;
    platform::PlaceAtDesignRect(&control, 8, 16, 120, 20);
    EXPECT_EQ(control.geometry(), platform::ToQRect(platform::ScaleTwipsRect(120, 240, 1800, 300)));
    EXPECT_EQ(control.width(), platform::ScaleX(128) - platform::ScaleX(8));
    QApplication::setFont(saved);
}

TEST(DialogWindows, EveryDialogIsAsWideAsItsTitleNeeds) {
    // A small fixed-size dialog whose layout alone would make it narrower than its title.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel("OK");
    layout->addWidget(label);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dialog.setWindowTitle("Export component placement image");
    const int need = platform::WindowTitleWidth(dialog.windowTitle());
    ASSERT_GT(need, layout->sizeHint().width());
    dialog.show();
    EXPECT_GE(dialog.width(), need) << "when shown";
    // A longer title later, and the layout setting the size again, keep the room.
    dialog.setWindowTitle("Import netlist file to link to this PCB, a longer title");
    label->setText("OK, with more text");
    QApplication::processEvents();
    EXPECT_GE(dialog.width(), platform::WindowTitleWidth(dialog.windowTitle())) << "after the relayout";
    ExpectNoClippedText(&dialog);
    // A longer title needs more room; no title needs none.
    EXPECT_LT(platform::WindowTitleWidth("Pad"), platform::WindowTitleWidth("Pad infomation"));
    EXPECT_EQ(platform::WindowTitleWidth(""), 0);
}

TEST(DialogWindows, MessageBoxesHaveACloseButtonAndNoMinimiseOrMaximise) {
    const std::unique_ptr<QMessageBox> box = platform::CreateMessageBoxWindow(
        {"Save file before exiting?", "Tracemill", platform::Buttons::YesNoCancel, platform::Icon::Warning});
    const Qt::WindowFlags flags = box->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(box->windowTitle(), "Tracemill");
    // Shown, it keeps its size and its text and buttons show whole.
    box->show();
    QApplication::processEvents();
    EXPECT_EQ(box->minimumSize(), box->maximumSize());
    ExpectNoClippedText(box.get());

    QWidget form;
    form.resize(300, 200);
    platform::MakeDialogWindow(&form, true);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
}

}  // namespace
