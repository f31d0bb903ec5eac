/*
 * Passes the command line to wiremill::RunSchematicProgram; its result is the exit status.
 */
#include "schematic_editor/main_frm.h"

int main(int argc, char** argv) { return wiremill::RunSchematicProgram(argc, argv); }
