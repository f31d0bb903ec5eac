/*
 * Installs a handler so that problems the settings store reports appear as a warning box titled
 * with the running program's name.
 */
#include "shell_common/settings_problems.h"

#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace {

void ShowSettingsProblem(const std::string& message) {
    platform::MessageBox(message, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
}

}  // namespace

void ShowSettingsProblemsInABox() {
    platform::SetSettingsProblemHandler(ShowSettingsProblem);
}
