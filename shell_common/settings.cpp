#include "layout_shell/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_shell/folders.h"
#include "ordering/order_record.h"
#include "platform/app_identity.h"
#include "platform/screen.h"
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

// The colour rule: version 3.3.0 and older used a bright green for the bottom layer.
constexpr int32_t kLastVersionWithOldBottomColour = 3003000;
constexpr gdi::Colour kOldBottomLayerColour = 65280;
constexpr gdi::Colour kNewBottomLayerColour = 44800;
constexpr gdi::Colour kNewBottomCornerColour = 24576;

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

template <class Int>
Int ReadWhole(const std::string& key, Int fallback) {
    if (!Has(key)) return fallback;
    std::optional<int64_t> n = ParseWhole(Raw(key));
    if (!n || *n < std::numeric_limits<Int>::min() || *n > std::numeric_limits<Int>::max()) return fallback;
    return static_cast<Int>(*n);
}

int16_t ReadFlag(const std::string& key, int16_t fallback) {
    if (!Has(key)) return fallback;
    return ParseFlag(Raw(key)).value_or(fallback);
}

gdi::Colour ReadColour(const std::string& key, gdi::Colour fallback) {
    return static_cast<gdi::Colour>(ReadWhole<int32_t>(key, static_cast<int32_t>(fallback)));
}

// A spacing outside what the options dialog accepts would make snapping divide by zero (or draw a
// grid of millions of points): it is held to that range, and a value that is no number gives the
// default.
double ReadSpacing(const std::string& key, double fallback) {
    if (!Has(key)) return fallback;
    std::optional<double> value = ParseReal(Raw(key));
    if (!value) return fallback;
    return std::clamp(*value, kMinSpacingMils, kMaxSpacingMils);
}

void Write(const std::string& key, const std::string& value) {
    platform::SaveSetting(App(), kSection, key, value);
}
void WriteWhole(const std::string& key, int64_t value) {
    Write(key, std::to_string(value));
}
void WriteFlag(const std::string& key, int16_t flag) {
    Write(key, FlagText(flag));
}
void WriteColour(const std::string& key, gdi::Colour colour) {
    WriteWhole(key, static_cast<int32_t>(colour));
}

// ---- The order form: the order record's fields that the store keeps, in the order they are
// written. A row names either a text field or a 16-bit field.

struct OrderKey {
    const char* key;
    std::string OrderRecord::*text;
    int16_t OrderRecord::*number;
};

const OrderKey kOrderKeys[] = {
    {"CIFirstName", &OrderRecord::FirstName, nullptr},
    {"CILastName", &OrderRecord::LastName, nullptr},
    {"CIBusinessName", &OrderRecord::BusinessName, nullptr},
    {"CIShippingAddressLine1", &OrderRecord::ShippingAddressLine1, nullptr},
    {"CIShippingAddressLine2", &OrderRecord::ShippingAddressLine2, nullptr},
    {"CIShippingCity", &OrderRecord::ShippingCity, nullptr},
    {"CIShippingState", &OrderRecord::ShippingState, nullptr},
    {"CIShippingZip", &OrderRecord::ShippingZip, nullptr},
    {"CIShippingCountry", &OrderRecord::ShippingCountry, nullptr},
    {"CIPhoneNumber", &OrderRecord::PhoneNumber, nullptr},
    {"CIEMailAddress", &OrderRecord::EMailAddress, nullptr},
    {"CINameAsOnCreditCard", &OrderRecord::NameAsOnCreditCard, nullptr},
    {"CICreditCardType", nullptr, &OrderRecord::CreditCardType},
    {"CIBillingAddressLine1", &OrderRecord::BillingAddressLine1, nullptr},
    {"CIBillingCity", &OrderRecord::BillingCity, nullptr},
    {"CIBillingState", &OrderRecord::BillingState, nullptr},
    {"CIBillingZip", &OrderRecord::BillingZip, nullptr},
    {"CIBillingCountry", &OrderRecord::BillingCountry, nullptr},
    {"CIServiceType", nullptr, &OrderRecord::ServiceType},
    {"CISilkScreenOption", nullptr, &OrderRecord::SilkScreenOption},
    {"CISolderMaskOption", nullptr, &OrderRecord::SolderMaskOption},
    {"CIShippingService", nullptr, &OrderRecord::ShippingService},
    {"CIResaleNumber", &OrderRecord::ResaleNumber, nullptr},
    {"CIFedExAccountNumber", &OrderRecord::FedExAccountNumber, nullptr},
};

void LoadOrderForm() {
    const OrderRecord defaults{};
    OrderRecord& order = Order();
    for (const OrderKey& k : kOrderKeys) {
        if (k.text != nullptr)
            order.*k.text = ReadText(k.key, defaults.*k.text);
        else
            order.*k.number = ReadWhole<int16_t>(k.key, defaults.*k.number);
    }
    // Never kept between runs: the card's number and expiry above all.
    order.CreditCardNumber = "";
    order.CreditCardExpiration = "";
    order.Quantity = 2;
    order.TaxStatus = -1;
    order.ReservedText1 = "";
    order.ReservedText2 = "";
    order.OrderID = "";
}

void WriteOrderKey(const OrderKey& k) {
    const OrderRecord& order = Order();
    if (k.text != nullptr)
        Write(k.key, order.*k.text);
    else
        WriteWhole(k.key, order.*k.number);
}

// ---- The editor's colours, in the order they are written.

struct ColourKey {
    const char* key;
    gdi::Colour EditorSettings::*field;
};

const ColourKey kColourKeys[] = {
    {"RgbBackground", &EditorSettings::RgbBackground},
    {"RgbSilkScrnLayer", &EditorSettings::RgbSilkScrnLayer},
    {"RgbTopLayer", &EditorSettings::RgbTopLayer},
    {"RgbBottomLayer", &EditorSettings::RgbBottomLayer},
    {"RgbTopCorner", &EditorSettings::RgbTopCorner},
    {"RgbBottomCorner", &EditorSettings::RgbBottomCorner},
    {"RgbEdge", &EditorSettings::RgbEdge},
    {"RgbSelected", &EditorSettings::RgbSelected},
    {"RgbGrid", &EditorSettings::RgbGrid},
    {"RgbHighlightedNetlist", &EditorSettings::RgbHighlightedNetlist},
};

std::string FileHistoryKey(size_t i) {
    return "FileHistory" + std::to_string(i + 1);
}

void ApplyColourRule(EditorSettings& s) {
    if (s.LastSavedVersionNumber <= kLastVersionWithOldBottomColour &&
        s.RgbBottomLayer == kOldBottomLayerColour && platform::ScreenBitsPerPixel() > 8) {
        s.RgbBottomLayer = kNewBottomLayerColour;
        s.RgbBottomCorner = kNewBottomCornerColour;
    }
}

}  // namespace

void LoadSettings() {
    const EditorSettings d{};
    EditorSettings& s = Settings();
    for (const ColourKey& k : kColourKeys) s.*k.field = ReadColour(k.key, d.*k.field);
    s.ShowGrid = ReadFlag("ShowGrid", d.ShowGrid);
    s.ShowHoles = ReadFlag("ShowHoles", d.ShowHoles);
    s.ShowPowerPlaneConnections = ReadFlag("ShowPowerPlaneConnections", d.ShowPowerPlaneConnections);
    s.GridSpacing = ReadSpacing("GridSpacing", d.GridSpacing);
    s.SnapToGrid = ReadFlag("SnapToGrid", d.SnapToGrid);
    s.SnapSpacing = ReadSpacing("SnapSpacing", d.SnapSpacing);
    s.SeeThroughTopCopper = ReadFlag("SeeThroughTopCopper", d.SeeThroughTopCopper);
    s.PrintInColor = ReadFlag("PrintInColor", d.PrintInColor);
    s.PrintPageFooter = ReadFlag("PrintPageFooter", d.PrintPageFooter);
    s.PrinterName = ReadText("PrinterName", d.PrinterName);
    s.PrinterOrientation = ReadWhole<int16_t>("PrinterOrientation", d.PrinterOrientation);
    s.PrinterPaperSize = ReadWhole<int16_t>("PrinterPaperSize", d.PrinterPaperSize);
    s.PrinterPaperSource = ReadWhole<int16_t>("PrinterPaperSource", d.PrinterPaperSource);
    s.DisplayUnits = ReadWhole<int16_t>("DisplayUnits", d.DisplayUnits);
    s.RightMouseButton = ReadWhole<int16_t>("RightMouseButton", d.RightMouseButton);
    for (size_t i = 0; i < s.FileHistory.size(); ++i) s.FileHistory[i] = ReadText(FileHistoryKey(i), "");
    s.CustomComponentsPath = ReadCustomFilesFolderSetting();
    LoadOrderForm();
    s.LastSavedVersionNumber = ReadWhole<int32_t>("LastSavedVersionNumber", d.LastSavedVersionNumber);
    ApplyColourRule(s);
}

void SaveSettings(int16_t flag) {
    if (flag != 0) {
        const OrderRecord& order = Order();
        WriteWhole("CIServiceType", order.ServiceType);
        Write("CIShippingState", order.ShippingState);
        Write("CIShippingCountry", order.ShippingCountry);
        WriteWhole("CIShippingService", order.ShippingService);
        return;
    }
    const EditorSettings& s = Settings();
    for (const ColourKey& k : kColourKeys) WriteColour(k.key, s.*k.field);
    WriteFlag("ShowGrid", s.ShowGrid);
    WriteFlag("ShowHoles", s.ShowHoles);
    WriteFlag("ShowPowerPlaneConnections", s.ShowPowerPlaneConnections);
    Write("GridSpacing", RealText(s.GridSpacing));
    WriteFlag("SnapToGrid", s.SnapToGrid);
    Write("SnapSpacing", RealText(s.SnapSpacing));
    WriteFlag("SeeThroughTopCopper", s.SeeThroughTopCopper);
    WriteWhole("DisplayUnits", s.DisplayUnits);
    WriteWhole("RightMouseButton", s.RightMouseButton);
    WriteCustomFilesFolderSetting(s.CustomComponentsPath);
    for (const OrderKey& k : kOrderKeys) WriteOrderKey(k);
}

void SaveFileHistory() {
    const EditorSettings& s = Settings();
    for (size_t i = 0; i < s.FileHistory.size(); ++i) Write(FileHistoryKey(i), s.FileHistory[i]);
}

void SaveSnapSettings() {
    WriteFlag("SnapToGrid", Settings().SnapToGrid);
    Write("SnapSpacing", RealText(Settings().SnapSpacing));
}

void SavePrinterSettings() {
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
    if (!platform::HasSetting(kCustomFolderApp, kSection, kCustomFolderKey)) return GetDefaultCustomFilesDirectory();
    return platform::GetSetting(kCustomFolderApp, kSection, kCustomFolderKey, "");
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
    Write(key, RealText(value));
}
