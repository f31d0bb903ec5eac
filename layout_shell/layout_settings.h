// The layout program's settings as a whole: LoadSettings fills EditorSettings and the stored order
// form of the order record once at start-up; SaveSettings writes the options and the order form. The
// readers and writers of single keys are shared (shell_common/settings.h).
#pragma once

#include <cstdint>

// Reads every setting (a missing or unreadable value gives its default), then brings a bottom-layer
// colour kept from version 3.3.0 or older up to the current default.
void LoadSettings();
// flag != 0: only the four order keys the board cost command changes. flag == 0: the option keys and
// the whole order form.
void SaveSettings(int16_t flag);
