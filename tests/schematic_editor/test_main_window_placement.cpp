// Wiremill's main window opens within reach on the screen it starts on, however small.
#include "schematic_editor/startup.h"
#include "tests/support/screen_placement.h"
#include "wiremill_window.h"

namespace {

class WiremillMainWindowPlacement : public WiremillWindowTest {};

TEST_F(WiremillMainWindowPlacement, OpensWithinTheScreensFreeArea) {
    // The window as the program's start-up leaves it, not at the size the other tests give it; the
    // start-up's own roles put the custom folders in the test's documents folder.
    frame_ = wiremill::StartSchematicProgram("");
    ExpectOpenedWithinTheScreen(frame_.get(), QSize(1000, 700));
}

}  // namespace
