// Wiremill's main window opens with the program's name as caption and closes cleanly.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/app_identity.h"
#include "schematic_editor/main_frm.h"
#include "tests/support/no_clipped_text.h"

TEST(WiremillMainFrm, OpensWithItsCaptionAndCloses) {
    platform::SetProgramName("Wiremill");
    wiremill::MainFrm frame;
    frame.show();
    QApplication::processEvents();
    EXPECT_EQ(frame.windowTitle(), QString("Wiremill"));
    EXPECT_TRUE(frame.isVisible());
    ExpectNoClippedText(&frame);
    EXPECT_TRUE(frame.close());
    EXPECT_FALSE(frame.isVisible());
    platform::SetProgramName("Tracemill");
}
