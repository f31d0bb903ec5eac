// The per-user settings store: application, section, key and a text value, kept in one INI file per
// application in the user's configuration folder. The file is created readable by its owner only,
// since the layout program keeps the customer's details in it.
//
// Each call reads the file anew. Each save writes the whole file anew beside it and puts it in its
// place (platform/safe_file_write.h): a write that fails (a full disk, a size limit) leaves the old
// file byte for byte, and the values set in this run stay what this run reads, to be written with the
// next save. Only an ordinary file is ever read or replaced: something else at the file's name (a
// folder, a FIFO, a device, a socket) is never opened for reading or waited on, and like a file that
// cannot be read it leaves this run with the default settings and that name untouched until it ends.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The value stored under the key, or `fallback` when there is none.
std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& fallback);
void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value);
bool HasSetting(const std::string& app, const std::string& section, const std::string& key);

// The folder that holds the INI files: $XDG_CONFIG_HOME/Tracemill (or ~/.config/Tracemill) unless
// set; tests point it at a temporary folder. Setting it starts the store afresh, as a new run would.
void SetSettingsFolder(const std::string& folder);
std::string SettingsFilePath(const std::string& app);

// A settings file that cannot be used is told once a run for each file, with its name and the system's
// reason: a write that failed, something other than a file at its name, a file that cannot be read.
// Each program installs a handler that shows the message at the start of its start-up; without one
// the messages are kept for TakeSettingsProblems. The handler is called with no lock held: it may
// run an event loop that reads settings.
using SettingsProblemHandler = void (*)(const std::string& message);
void SetSettingsProblemHandler(SettingsProblemHandler handler);
// Tests: the messages told without a handler since the store started or was last asked.
std::vector<std::string> TakeSettingsProblems();

}  // namespace platform
