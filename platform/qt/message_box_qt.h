// The Qt message box behind platform::MessageBox, made without being shown (tests look at its window).
#pragma once

#include <QMessageBox>
#include <memory>

#include "platform/message_box.h"

namespace platform {

// A dialog window (close button, no minimise or maximise) over the active window.
std::unique_ptr<QMessageBox> CreateMessageBoxWindow(const MessageBoxCall& call);

}  // namespace platform
