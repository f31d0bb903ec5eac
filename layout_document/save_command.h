// File > Save of both programs: the open document saved under its path through the program's own
// save procedure, or the program's Save As while it is untitled. Everything that differs between
// the programs is reached through the program roles.
#pragma once

#include <cstdint>

// 0 saved; -1 Save As cancelled; else the file error code after its box was shown.
int16_t SaveLayoutCommand();
