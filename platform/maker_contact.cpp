/*
 * Reads the publisher's web site and support address from the settings store, trims blanks at both
 * ends of each, and falls back to MakerContact's defaults when a value is blank.
 */
#include "platform/maker_contact.h"

#include "platform/settings_store.h"

namespace platform {

namespace {

std::string Text(const char* key, const std::string& fallback) {
    const std::string value = GetSetting("Tracemill", "Startup", key, fallback);
    const size_t first = value.find_first_not_of(" \t\r\n");
    // A value of only blanks, such as " \t", gives the fallback rather than "".
    if (first == std::string::npos) return fallback;
    return value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

MakerContact GetMakerContact() {
    // Only the member defaults of d are used, as the fallbacks.
    const MakerContact d;
    MakerContact c;
    c.WebSiteHost = Text("MakerWebSiteHost", d.WebSiteHost);
    c.SupportEmail = Text("MakerSupportEmail", d.SupportEmail);
    return c;
}

}  // namespace platform
