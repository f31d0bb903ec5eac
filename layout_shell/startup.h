// The start-up and shut-down of the layout program: the order in which every module's tables are
// built or emptied, the program roles, the command-line file, the welcome timer, the close prompt and
// what is freed and saved at exit. StartLayoutProgram is the start-up that main runs and the tests run
// too; the rest runs once per run from the main form's load and close events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout_document/program_roles.h"

class MainFrm;

// The program's start-up as main runs it: installs the whole roles table first, since building the
// window already reports to the roles (its least size asks the status bar), then makes the main form
// and runs its load event with the command-line file ("" opens none). The form is not shown yet.
std::unique_ptr<MainFrm> StartLayoutProgram(const std::string& commandLinePath);
// The body of the start-up, run by the main form's load event; commandLinePath "" opens no file.
void InitApplication(const std::string& commandLinePath);
// The layout program's roles: the document's, the drawing window's and the shell's, every one set.
ProgramRoles ShellProgramRoles();
// Installs ShellProgramRoles(); StartLayoutProgram's first step.
void InstallShellProgramRoles();

// WelcomeMsgTimer: the welcome timer's id while it runs, 0 otherwise. It runs once, 500 ms after
// start-up; its Timer event stops it and shows the welcome messages.
int32_t WelcomeMsgTimer();
void WelcomeMsgTimerTimer();

// The close prompt: false when closing is refused (busy, or the user cancelled or the save failed).
bool QueryUnload();
// Frees the cached drawing objects and saves the recent-files list. Runs once; later calls do nothing.
void ShutdownApplication();

// The close prompt runs the SaveLayoutCommand role on Yes. Until the File menu brings its save
// command, a titled layout is saved to its path and an untitled one keeps the program open (-1),
// since there is no file dialog to name it.
