// The start-up and shut-down of Wiremill: the order in which every module's tables are built, the
// program roles, the command-line schematic, the welcome timer, the UI-idle gate over the menus, the
// close prompt and what is saved at exit. StartSchematicProgram is the start-up that main runs and the
// tests run too; the rest runs once per run from the main form's load and close events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "layout_document/program_roles.h"

namespace wiremill {

class MainFrm;

// The program's start-up as main runs it: installs the whole roles table first, since building the
// window already reports to the roles, then makes the main form and runs its load event with the
// command-line schematic ("" opens none). The form is not shown yet.
std::unique_ptr<MainFrm> StartSchematicProgram(const std::string& commandLinePath);
// The body of the start-up, run by the main form's load event; commandLinePath "" opens no file.
void InitApplication(const std::string& commandLinePath);
// Wiremill's roles: the windowless answers, the drawing window's, the schematic document's and the
// shell's own, every one set.
ProgramRoles SchematicShellProgramRoles();
// Installs SchematicShellProgramRoles(); StartSchematicProgram's first step.
void InstallSchematicShellProgramRoles();

// Enables or disables the File, Edit, View, Sheet, Component and Help menus and the popup menu, then
// sets the UI-idle flag to the same value.
void EnableMainMenus(int16_t enabled);

// WelcomeMsgTimer: the timer's id while it runs (500 ms after start-up, once), 0 otherwise.
int32_t WelcomeMsgTimer();
void WelcomeMsgTimerTimer();
// The welcome note the start-up timer shows (WelcomeFrm).
void ShowWelcomeNote();

// The close prompt: false when closing is refused (busy, cancelled or the save failed).
bool QueryUnload();
// Unhooks the wheel and saves the recent-files list. Runs once; later calls do nothing.
void ShutdownApplication();

}  // namespace wiremill
