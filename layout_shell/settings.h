// The layout program's per-user settings: section "Startup" of the "Tracemill" settings store, every
// value kept as text. LoadSettings fills EditorSettings and the stored order form of the order record
// once at start-up; afterwards each writer below saves its group of keys when the group changes.
#pragma once

#include <cstdint>
#include <string>

// Reads every setting (a missing or unreadable value gives its default), then brings a bottom-layer
// colour kept from version 3.3.0 or older up to the current default.
void LoadSettings();
// flag != 0: only the four order keys the board cost command changes. flag == 0: the option keys and
// the whole order form.
void SaveSettings(int16_t flag);
void SaveFileHistory();
void SaveSnapSettings();
void SavePrinterSettings();
void SavePowerPlaneConnectionsSetting();
// Stores the running program's version as "LastSavedVersionNumber"; the loaded value stays in memory.
void SaveVersionNumber();

// The "DontShowAgain" flag of a note ("WelcomeDlg", "FilledPlaneInfo", ...); False when missing.
int16_t GetDontShowAgain(const std::string& name);
void SetDontShowAgain(const std::string& name);

// The via type that old layout files without one get ("DefaultVia", never written; 2 when missing).
int16_t GetDefaultViaSetting();

// The spacings the options dialog accepts, in mils; stored spacings are held to this range because
// snapping and grid drawing divide by them.
constexpr double kMinSpacingMils = 1;
constexpr double kMaxSpacingMils = 1000;
