// The transfer window FTPFrm: what the file-transfer client is doing, an animation while it works and
// the Cancel button. It stays on top of the main window without taking the focus from it, exists only
// while a connection runs, and tells the client of Cancel through RequestTransferCancel.
#pragma once

#include <string>

void LoadTransferWindow();    // creates and shows it centred over the main window
void UnloadTransferWindow();  // closes and destroys it
bool IsTransferWindowLoaded();
bool IsTransferWindowShown();  // loaded and not hidden
void SetTransferWindowHidden(bool hidden);
void SetTransferOperationText(const std::string& text);  // OperationTxt
void SetTransferStatusText(const std::string& text);     // StatusTxt
// Cancel can be pressed again (a press disables it): the client waits on after a Cancel, and a second
// press ends that wait.
void EnableTransferCancel();
std::string TransferOperationText();
std::string TransferStatusText();
