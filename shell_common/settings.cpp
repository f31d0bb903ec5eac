#include "shell_common/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "shell_common/folders.h"
#include "platform/app_identity.h"
#include "platform/settings_store.h"

namespace {

// Each program keeps its settings under its own name; the custom files folder is one for both and is
// kept under the layout program's name.
const char* const kSection = "Startup";
const char* const kCustomFolderApp = "Tracemill";
const char* const kCustomFolderKey = "CustomComponentsPath";

std::string App() {
    return platform::ProgramName();
}

// ---- Text conversions. Values are read tolerantly (surrounding blanks, either decimal separator,
// any case of True/False) and written in one fixed form that does not depend on the locale.

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::optional<int64_t> ParseWhole(const std::string& text) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseReal(const std::string& text) {
    std::string t = Trim(text);
    std::replace(t.begin(), t.end(), ',', '.');
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

std::optional<int16_t> ParseFlag(const std::string& text) {
    std::string t = Trim(text);
    if (EqualsIgnoringCase(t, "True")) return kTrue;
    if (EqualsIgnoringCase(t, "False")) return kFalse;
    if (std::optional<int64_t> n = ParseWhole(t)) return *n != 0 ? kTrue : kFalse;
    return std::nullopt;
}

std::string FlagText(int16_t flag) {
    return flag != 0 ? "True" : "False";
}

std::string RealText(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

// ---- The text a typed writer saves.
//
// The store leaves a key as the file has it when it is saved with the text this run last read or wrote
// for it. The file may spell a value in a form of its own ("true", "0100", " 25,0", left by a hand edit
// or another tool); the readers take its meaning, and the writers would save that meaning in their fixed
// form, a new text for an unchanged value that would go over another program's later change. So a typed
// writer saving the value that text means saves the text itself; else `form`, the value's fixed form.
template <class Value, class Parse>
std::string TextToSave(const std::string& key, const Value& value, std::string form, Parse parse) {
    if (std::optional<std::string> last = platform::GetUnchangedSetting(App(), kSection, key)) {
        if (parse(*last) == value) return *std::move(last);
    }
    return form;
}

// ---- Reading and writing one key.

bool Has(const std::string& key) {
    return platform::HasSetting(App(), kSection, key);
}
std::string Raw(const std::string& key) {
    return platform::GetSetting(App(), kSection, key, "");
}

std::string ReadText(const std::string& key, const std::string& fallback) {
    return platform::GetSetting(App(), kSection, key, fallback);
}

// Each reader asks the store with the text of its default, so that the store knows the value the program
// took for a key the file does not hold (a save of that same value leaves a value another program gives
// the key meanwhile in place).
template <class Int>
Int ReadWhole(const std::string& key, Int fallback) {
    std::optional<int64_t> n = ParseWhole(ReadText(key, std::to_string(fallback)));
    if (!n || *n < std::numeric_limits<Int>::min() || *n > std::numeric_limits<Int>::max()) return fallback;
    return static_cast<Int>(*n);
}

int16_t ReadFlag(const std::string& key, int16_t fallback) {
    return ParseFlag(ReadText(key, FlagText(fallback))).value_or(fallback);
}

gdi::Colour ReadColour(const std::string& key, gdi::Colour fallback) {
    return static_cast<gdi::Colour>(ReadWhole<int32_t>(key, static_cast<int32_t>(fallback)));
}

// A spacing outside what the options dialog accepts would make snapping divide by zero (or draw a
// grid of millions of points): it is held to that range, and a value that is no number gives the
// default.
double ReadSpacing(const std::string& key, double fallback) {
    std::optional<double> value = ParseReal(ReadText(key, RealText(fallback)));
    if (!value) return fallback;
    return std::clamp(*value, kMinSpacingMils, kMaxSpacingMils);
}

void Write(const std::string& key, const std::string& value) {
    platform::SaveSetting(App(), kSection, key, value);
}
void WriteWhole(const std::string& key, int64_t value) {
    Write(key, TextToSave(key, value, std::to_string(value), ParseWhole));
}
void WriteFlag(const std::string& key, int16_t flag) {
    const int16_t value = flag != 0 ? kTrue : kFalse;
    Write(key, TextToSave(key, value, FlagText(value), ParseFlag));
}
void WriteReal(const std::string& key, double value) {
    Write(key, TextToSave(key, value, RealText(value), ParseReal));
}
void WriteColour(const std::string& key, gdi::Colour colour) {
    WriteWhole(key, static_cast<int32_t>(colour));
}

std::string FileHistoryKey(size_t i) {
    return "FileHistory" + std::to_string(i + 1);
}

}  // namespace

void LoadFileHistory() {
    EditorSettings& s = Settings();
    for (size_t i = 0; i < s.FileHistory.size(); ++i) s.FileHistory[i] = ReadText(FileHistoryKey(i), "");
}

void SaveFileHistory() {
    const platform::SettingsBatch batch;  // written once
    const EditorSettings& s = Settings();
    for (size_t i = 0; i < s.FileHistory.size(); ++i) Write(FileHistoryKey(i), s.FileHistory[i]);
}

void SaveSnapSettings() {
    const platform::SettingsBatch batch;  // written once
    WriteFlag("SnapToGrid", Settings().SnapToGrid);
    WriteReal("SnapSpacing", Settings().SnapSpacing);
}

void SavePrinterSettings() {
    const platform::SettingsBatch batch;  // written once
    const EditorSettings& s = Settings();
    WriteFlag("PrintInColor", s.PrintInColor);
    WriteFlag("PrintPageFooter", s.PrintPageFooter);
    Write("PrinterName", s.PrinterName);
    WriteWhole("PrinterOrientation", s.PrinterOrientation);
    WriteWhole("PrinterPaperSize", s.PrinterPaperSize);
    WriteWhole("PrinterPaperSource", s.PrinterPaperSource);
}

void SavePowerPlaneConnectionsSetting() {
    WriteFlag("ShowPowerPlaneConnections", Settings().ShowPowerPlaneConnections);
}

void SaveVersionNumber() {
    WriteWhole("LastSavedVersionNumber", GetProgramVersionNumber());
}

int16_t GetDontShowAgain(const std::string& name) {
    return ReadFlag("DontShowAgain" + name, kFalse);
}

void SetDontShowAgain(const std::string& name) {
    WriteFlag("DontShowAgain" + name, kTrue);
}

int16_t GetDefaultViaSetting() {
    return ReadWhole<int16_t>("DefaultVia", 2);
}

std::string ReadCustomFilesFolderSetting() {
    return platform::GetSetting(kCustomFolderApp, kSection, kCustomFolderKey, GetDefaultCustomFilesDirectory());
}

void WriteCustomFilesFolderSetting(const std::string& folder) {
    platform::SaveSetting(kCustomFolderApp, kSection, kCustomFolderKey, folder);
}

std::string ReadSettingText(const std::string& key, const std::string& fallback) {
    return ReadText(key, fallback);
}
int16_t ReadSettingFlag(const std::string& key, int16_t fallback) {
    return ReadFlag(key, fallback);
}
int16_t ReadSettingWhole16(const std::string& key, int16_t fallback) {
    return ReadWhole<int16_t>(key, fallback);
}
int32_t ReadSettingWhole32(const std::string& key, int32_t fallback) {
    return ReadWhole<int32_t>(key, fallback);
}
gdi::Colour ReadSettingColour(const std::string& key, gdi::Colour fallback) {
    return ReadColour(key, fallback);
}
double ReadSettingSpacing(const std::string& key, double fallback) {
    return ReadSpacing(key, fallback);
}
std::optional<double> ReadSettingReal(const std::string& key) {
    if (!Has(key)) return std::nullopt;
    return ParseReal(Raw(key));
}
void WriteSettingText(const std::string& key, const std::string& value) {
    Write(key, value);
}
void WriteSettingFlag(const std::string& key, int16_t flag) {
    WriteFlag(key, flag);
}
void WriteSettingWhole(const std::string& key, int64_t value) {
    WriteWhole(key, value);
}
void WriteSettingColour(const std::string& key, gdi::Colour colour) {
    WriteColour(key, colour);
}
void WriteSettingReal(const std::string& key, double value) {
    WriteReal(key, value);
}
