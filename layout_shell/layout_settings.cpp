/*
 * Loads and saves the editor settings and the order form through the settings store, driving most
 * keys from tables that pair a key with a member pointer. LoadSettings fills EditorSettings and
 * the order record, falling back to a default-constructed struct's value for any missing key. It
 * reads LastSavedVersionNumber last because the bottom-colour rule then needs it. SaveSettings
 * writes either just four order fields or the editor set plus the whole order form, all inside one
 * settings batch.
 */
#include "layout_shell/layout_settings.h"

#include <string>

#include "layout_document/editor_settings.h"
#include "ordering/order_record.h"
#include "platform/screen.h"
#include "platform/settings_store.h"
#include "shell_common/settings.h"

namespace {

// The colour rule: version 3.3.0 and older used a bright green for the bottom layer.
constexpr int32_t kLastVersionWithOldBottomColour = 3003000;
// Compared for exact equality, so a bottom colour the user changed to anything else is never
// replaced.
constexpr gdi::Colour kOldBottomLayerColour = 65280;
constexpr gdi::Colour kNewBottomLayerColour = 44800;
constexpr gdi::Colour kNewBottomCornerColour = 24576;

// ---- The order form: the order record's fields that the store keeps, in the order they are
// written. A row names either a text field or a 16-bit field.

struct OrderKey {
    // Exactly one of text and number is non-null in each row; the loaders test text first and use
    // number otherwise.
    const char* key;
    std::string OrderRecord::*text;
    int16_t OrderRecord::*number;
};

// Row order is the write order; the card number and expiry have no row, so they are never read or
// written through this table.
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
    // A default-constructed record supplies each key's fallback when the store lacks it.
    const OrderRecord defaults{};
    OrderRecord& order = Order();
    for (const OrderKey& k : kOrderKeys) {
        if (k.text != nullptr)
            order.*k.text = ReadSettingText(k.key, defaults.*k.text);
        else
            order.*k.number = ReadSettingWhole16(k.key, defaults.*k.number);
    }
    // Never kept between runs: the card's number and expiry above all.
    order.CreditCardNumber = "";
    // Set after the loop, so no stored value can carry over into these fields.
    order.CreditCardExpiration = "";
    order.Quantity = 2;
    order.TaxStatus = -1;
    order.ReservedText1 = "";
    order.ReservedText2 = "";
    order.OrderID = "";
}

// Sixteen-bit fields go through the plain whole-number writer and come back through
// ReadSettingWhole16.
void WriteOrderKey(const OrderKey& k) {
    const OrderRecord& order = Order();
    if (k.text != nullptr)
        WriteSettingText(k.key, order.*k.text);
    else
        WriteSettingWhole(k.key, order.*k.number);
}

// ---- The editor's colours, in the order they are written.

struct ColourKey {
    const char* key;
    gdi::Colour EditorSettings::*field;
};

// This table drives both the read in LoadSettings and the write in SaveSettings, so a colour added
// here is kept both ways.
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

void ApplyColourRule(EditorSettings& s) {
    // All three must hold: written by version 3003000 or older, bottom colour still the old
    // default, and a screen deeper than 8 bits. Example: settings last saved by 3002000 with the
    // old colour on a 24-bit screen get both new bottom colours; on an 8-bit screen they stay.
    if (s.LastSavedVersionNumber <= kLastVersionWithOldBottomColour &&
        s.RgbBottomLayer == kOldBottomLayerColour && platform::ScreenBitsPerPixel() > 8) {
        s.RgbBottomLayer = kNewBottomLayerColour;
        s.RgbBottomCorner = kNewBottomCornerColour;
    }
}

}  // namespace

void LoadSettings() {
    // Every read falls back to the value of the same field in this default-constructed struct.
    const EditorSettings d{};
    EditorSettings& s = Settings();
    for (const ColourKey& k : kColourKeys) s.*k.field = ReadSettingColour(k.key, d.*k.field);
    s.ShowGrid = ReadSettingFlag("ShowGrid", d.ShowGrid);
    s.ShowHoles = ReadSettingFlag("ShowHoles", d.ShowHoles);
    s.ShowPowerPlaneConnections = ReadSettingFlag("ShowPowerPlaneConnections", d.ShowPowerPlaneConnections);
    s.GridSpacing = ReadSettingSpacing("GridSpacing", d.GridSpacing);
    s.SnapToGrid = ReadSettingFlag("SnapToGrid", d.SnapToGrid);
    s.SnapSpacing = ReadSettingSpacing("SnapSpacing", d.SnapSpacing);
    s.SeeThroughTopCopper = ReadSettingFlag("SeeThroughTopCopper", d.SeeThroughTopCopper);
    s.PrintInColor = ReadSettingFlag("PrintInColor", d.PrintInColor);
    s.PrintPageFooter = ReadSettingFlag("PrintPageFooter", d.PrintPageFooter);
    s.PrinterName = ReadSettingText("PrinterName", d.PrinterName);
    s.PrinterOrientation = ReadSettingWhole16("PrinterOrientation", d.PrinterOrientation);
    s.PrinterPaperSize = ReadSettingWhole16("PrinterPaperSize", d.PrinterPaperSize);
    s.PrinterPaperSource = ReadSettingWhole16("PrinterPaperSource", d.PrinterPaperSource);
    s.DisplayUnits = ReadSettingWhole16("DisplayUnits", d.DisplayUnits);
    s.RightMouseButton = ReadSettingWhole16("RightMouseButton", d.RightMouseButton);
    LoadFileHistory();
    s.CustomComponentsPath = ReadCustomFilesFolderSetting();
    LoadOrderForm();
    // Read after everything else so that ApplyColourRule, run last, sees the stored version
    // alongside the loaded bottom colours.
    s.LastSavedVersionNumber = ReadSettingWhole32("LastSavedVersionNumber", d.LastSavedVersionNumber);
    ApplyColourRule(s);
}

void SaveSettings(int16_t flag) {
    const platform::SettingsBatch batch;  // written once
    // A nonzero flag saves only these four order choices and returns, leaving the editor settings
    // and the other order fields as stored.
    if (flag != 0) {
        const OrderRecord& order = Order();
        WriteSettingWhole("CIServiceType", order.ServiceType);
        WriteSettingText("CIShippingState", order.ShippingState);
        WriteSettingText("CIShippingCountry", order.ShippingCountry);
        WriteSettingWhole("CIShippingService", order.ShippingService);
        return;
    }
    const EditorSettings& s = Settings();
    for (const ColourKey& k : kColourKeys) WriteSettingColour(k.key, s.*k.field);
    WriteSettingFlag("ShowGrid", s.ShowGrid);
    WriteSettingFlag("ShowHoles", s.ShowHoles);
    WriteSettingFlag("ShowPowerPlaneConnections", s.ShowPowerPlaneConnections);
    WriteSettingReal("GridSpacing", s.GridSpacing);
    WriteSettingFlag("SnapToGrid", s.SnapToGrid);
    WriteSettingReal("SnapSpacing", s.SnapSpacing);
    WriteSettingFlag("SeeThroughTopCopper", s.SeeThroughTopCopper);
    WriteSettingWhole("DisplayUnits", s.DisplayUnits);
    WriteSettingWhole("RightMouseButton", s.RightMouseButton);
    WriteCustomFilesFolderSetting(s.CustomComponentsPath);
    // The whole order form follows the editor settings, in table order.
    for (const OrderKey& k : kOrderKeys) WriteOrderKey(k);
}
