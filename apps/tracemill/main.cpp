/*
 * Passes the command line to RunLayoutProgram; its result is the exit status.
 */
#include "layout_shell/main_frm.h"

int main(int argc, char** argv) {
    return RunLayoutProgram(argc, argv);
}
