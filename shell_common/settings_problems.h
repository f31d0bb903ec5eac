// The box that tells a settings file that cannot be used (platform/settings_store.h): each program
// installs it at the start of its start-up, before anything reads a setting.
#pragma once

void ShowSettingsProblemsInABox();
