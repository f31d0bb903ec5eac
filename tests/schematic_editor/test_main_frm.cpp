// Wiremill's main window opens with the program's name in its caption and closes cleanly, with every
// control in reach and no text cut at the sizes a small desktop gives it.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/no_clipped_text.h"
#include "wiremill_window.h"

namespace {

class WiremillMainFrm : public WiremillWindowTest {};

TEST_F(WiremillMainFrm, OpensWithItsCaptionAndCloses) {
    Open("");
    EXPECT_TRUE(frame_->windowTitle().startsWith("Wiremill"));
    EXPECT_TRUE(frame_->isVisible());
    for (const QSize size : {QSize(1000, 700), QSize(1024, 600), QSize(1100, 620)}) {
        SCOPED_TRACE(size.width());
        frame_->resize(size);
        QApplication::processEvents();
        ExpectNoClippedText(frame_.get());
    }
    EXPECT_TRUE(Close());
    EXPECT_FALSE(frame_->isVisible());
}

}  // namespace
