/*
 * Reads the ordering configuration from the settings store's Startup section on each call. A
 * blank, unparsable or out-of-range value falls back to its default in OrderingSettings. Text is
 * trimmed, whole numbers must be digits only and within a range, and flags accept true/false words
 * or 1, 0 and -1. The maker's web host and support address come from the platform's maker contact,
 * not from the store.
 */
#include "ordering/ordering_settings.h"

#include <cctype>
#include <charconv>

#include "platform/maker_contact.h"
#include "platform/settings_store.h"

namespace {

const char* const kSection = "Startup";

// Trims spaces, tabs, CR and LF at both ends.
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Text(const char* key, const std::string& fallback) {
    std::string value = Trimmed(platform::GetSetting("Tracemill", kSection, key, fallback));
    return value.empty() ? fallback : value;
}

// A whole number within [low, high]; anything else gives the default.
int32_t Whole(const char* key, int32_t fallback, int32_t low, int32_t high) {
    std::string text = Text(key, std::to_string(fallback));
    int32_t value = 0;
    // from_chars must use up the whole text, so "21x" gives the default, and so does a port of
    // 70000.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return fallback;
    return value;
}

// "true", "1" or "-1" in any case gives -1; "false" or "0" gives 0; any other text keeps the
// default.
int16_t Flag(const char* key, int16_t fallback) {
    std::string text = Text(key, fallback != 0 ? "True" : "False");
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "true" || text == "1" || text == "-1") return -1;
    if (text == "false" || text == "0") return 0;
    return fallback;
}

}  // namespace

OrderingSettings GetOrderingSettings() {
    OrderingSettings d;
    OrderingSettings s;
    s.OrderServerHost = Text("OrderServerHost", d.OrderServerHost);
    s.OrderServerPort = Whole("OrderServerPort", d.OrderServerPort, 1, 65535);
    s.OrderServerUser = Text("OrderServerUser", d.OrderServerUser);
    s.OrderServerPassword = Text("OrderServerPassword", d.OrderServerPassword);
    s.OrderServerConnectTimeout = Whole("OrderServerConnectTimeout", d.OrderServerConnectTimeout, 1, 3600);
    s.OrderServerTransferTimeout = Whole("OrderServerTransferTimeout", d.OrderServerTransferTimeout, 1, 3600);
    s.OrderServerPauseSeconds = Whole("OrderServerPauseSeconds", d.OrderServerPauseSeconds, 0, 60);
    s.OrderServerRequireTls = Flag("OrderServerRequireTls", d.OrderServerRequireTls);
    // Read with no fallback, so a blank value stays "", meaning no extra certificate.
    s.OrderServerTrustedCertificateFile =
        Trimmed(platform::GetSetting("Tracemill", kSection, "OrderServerTrustedCertificateFile", ""));
    const platform::MakerContact maker = platform::GetMakerContact();
    s.MakerWebSiteHost = maker.WebSiteHost;
    s.MakerSupportEmail = maker.SupportEmail;
    return s;
}
