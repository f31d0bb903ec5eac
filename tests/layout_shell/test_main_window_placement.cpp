// Tracemill's main window opens within reach on the screen it starts on, however small.
#include "shell_fixture.h"
#include "tests/support/screen_placement.h"

namespace {

class MainWindowPlacement : public ShellTest {};

TEST_F(MainWindowPlacement, OpensWithinTheScreensFreeArea) {
    ExpectOpenedWithinTheScreen(&Start(), QSize(1000, 700));
}

}  // namespace
