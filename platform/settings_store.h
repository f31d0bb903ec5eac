// The per-user settings store: application, section, key and a text value, kept in one INI file per
// application in the user's configuration folder, which is made for the user alone. The file is created
// readable by its owner only, since the layout program keeps the customer's details in it.
//
// Reads answer from the keys last read, and the file is read again only when it changed on disk since
// (another file at its name, another size or time) or changed within a tick of the file clock of being
// read (two seconds on a disk that keeps whole seconds). A save, of one key or a batch, reads the file
// afresh under the lock whatever its times say, then writes the whole file anew beside it and puts it in
// its place (platform/safe_file_write.h); the saves of a batch are written together, once. A write that
// fails (a full disk, a size limit, a folder that cannot be made) leaves the old file byte for byte, and
// the values set in this run stay what this run reads, to be written with the next save.
//
// Two programs share a file (the custom files folder is kept in the layout program's): a save writes only
// the keys this run changed, over what the file holds at that moment. A key saved with the value this run
// last read from the file or last wrote is left as the file has it, so another program's change stands;
// a key the file held no value for is written, unless another program has given it one since this run
// read it and this run saves the default it was given. The lock is a file of the user's own in the
// settings folder ("settings.lock", 0600), which no other user can open; one of the user's own
// processes that keeps it is waited for a bounded time, then the save goes on without it.
//
// Only an ordinary file is ever read or replaced: something else at the file's name (a folder, a FIFO, a
// device, a socket) is looked at, never opened, and like a file that cannot be read it leaves this run
// with the default settings and that name untouched until it ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The value stored under the key, or `fallback` when there is none.
std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& fallback);
void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value);
bool HasSetting(const std::string& app, const std::string& section, const std::string& key);
// The text a save of the key takes as no change: the value this run last read from the file for it or
// last wrote (for a key the file did not hold, the default it was read with); none when this run has
// done neither. A typed writer saving the value this text means saves the text again.
std::optional<std::string> GetUnchangedSetting(const std::string& app, const std::string& section,
                                               const std::string& key);

// Saves made while a batch is open are written when the outermost batch ends: one write of each file
// that has changes.
void BeginSettingsBatch();
void EndSettingsBatch();
class SettingsBatch {
   public:
    SettingsBatch() { BeginSettingsBatch(); }
    ~SettingsBatch() { EndSettingsBatch(); }
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
};

// The folder that holds the INI files: $XDG_CONFIG_HOME/Tracemill, or ~/.config/Tracemill with the home
// from $HOME or else the password database (a relative path in either variable is passed over), unless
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
