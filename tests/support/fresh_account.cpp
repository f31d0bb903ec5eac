/*
 * Points HOME, the settings folder and the documents folder at a temporary folder for the object's
 * life, and records the welcome note as seen. The destructor resets those and puts HOME back, or
 * removes it if it was unset.
 */
#include "tests/support/fresh_account.h"

#include <cstdlib>
#include <filesystem>

#include "platform/app_identity.h"
#include "platform/files.h"
#include "platform/settings_store.h"

FreshAccount::FreshAccount(const std::string& program) {
    const char* home = std::getenv("HOME");
    hadHome_ = home != nullptr;
    oldHome_ = hadHome_ ? home : "";
    std::filesystem::create_directories(Home());
    setenv("HOME", Home().c_str(), 1);
    platform::SetSettingsFolder(folder_.File("settings"));
    platform::SetUserDocumentsFolderForTests(Home() + "/Documents");
    // This runs after SetSettingsFolder, so the setting is saved with the fresh settings folder in
    // force.
    platform::SaveSetting(program, "Startup", "DontShowAgainWelcomeDlg", "True");
    platform::SetProgramName(program);
}

FreshAccount::~FreshAccount() {
    platform::SetSettingsFolder("");
    platform::SetUserDocumentsFolderForTests("");
    platform::SetProgramName("Tracemill");
    if (hadHome_) {
        setenv("HOME", oldHome_.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}
