// The per-user settings store: application, section, key and a text value, kept in one INI file per
// application in the user's configuration folder. The file is created readable by its owner only,
// since the layout program keeps the customer's details in it.
#pragma once

#include <string>

namespace platform {

// The value stored under the key, or `fallback` when there is none.
std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& fallback);
void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value);
bool HasSetting(const std::string& app, const std::string& section, const std::string& key);

// The folder that holds the INI files: $XDG_CONFIG_HOME/Tracemill (or ~/.config/Tracemill) unless
// set; tests point it at a temporary folder.
void SetSettingsFolder(const std::string& folder);
std::string SettingsFilePath(const std::string& app);

}  // namespace platform
