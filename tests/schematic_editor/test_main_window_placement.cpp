// Wiremill's main window opens within reach on the screen it starts on, however small.
#include "tests/support/screen_placement.h"
#include "wiremill_window.h"

namespace {

class WiremillMainWindowPlacement : public WiremillWindowTest {};

TEST_F(WiremillMainWindowPlacement, OpensWithinTheScreensFreeArea) {
    // The window as the program's start-up leaves it, not at the size the other tests give it.
    frame_ = std::make_unique<wiremill::MainFrm>();
    frame_->Load("");
    ExpectOpenedWithinTheScreen(frame_.get(), QSize(1000, 700));
}

}  // namespace
