// The Qt side of the screen facts (platform/screen.h): placing a main window on its screen.
#pragma once

class QWidget;

namespace platform {

// Opens the window where PlaceMainWindow puts it in the free area of its screen, with the frame the
// window system draws round it once shown, or room for a usual title bar and borders before that.
void PlaceMainWindowOnScreen(QWidget* window);

}  // namespace platform
