// The per-user settings both programs keep: section "Startup" of the running program's settings store
// ("Tracemill" or "Wiremill"), every value kept as text. Each program loads its own keys at start-up
// through the readers below (the layout program's in layout_shell/layout_settings.h); afterwards each
// writer saves its group of keys when the group changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gdi.h"

// The recent-files list ("FileHistory1" to "FileHistory5") into EditorSettings and back.
void LoadFileHistory();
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

// The custom files folder ("CustomComponentsPath"), kept under "Tracemill" whichever program runs, so
// that both programs use one folder; its default when the key is missing.
std::string ReadCustomFilesFolderSetting();
void WriteCustomFilesFolderSetting(const std::string& folder);

// One key of section "Startup" of the running program's store, read tolerantly (a missing or
// unreadable value gives the fallback; spacings are held to kMinSpacingMils..kMaxSpacingMils) and
// written in the fixed forms above, except that a typed writer saving the value the key's text last
// read or written in this run means ("true" for True, "0100" for 100) saves that text again, which the
// store takes as no change. Text is written as it is. ReadSettingReal: no value when missing or not a
// number.
std::string ReadSettingText(const std::string& key, const std::string& fallback);
int16_t ReadSettingFlag(const std::string& key, int16_t fallback);
int16_t ReadSettingWhole16(const std::string& key, int16_t fallback);
int32_t ReadSettingWhole32(const std::string& key, int32_t fallback);
gdi::Colour ReadSettingColour(const std::string& key, gdi::Colour fallback);
double ReadSettingSpacing(const std::string& key, double fallback);
std::optional<double> ReadSettingReal(const std::string& key);
void WriteSettingText(const std::string& key, const std::string& value);
void WriteSettingFlag(const std::string& key, int16_t flag);
void WriteSettingWhole(const std::string& key, int64_t value);
void WriteSettingColour(const std::string& key, gdi::Colour colour);
void WriteSettingReal(const std::string& key, double value);
