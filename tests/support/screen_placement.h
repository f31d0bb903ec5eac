// The check that a program's main window, as its start-up left it, opens within reach on the screen
// the tests run on (whatever its size: the ctest runs give the programs a 1024 x 600 screen as well).
#pragma once

#include <QSize>

class QWidget;

// Shows the window, then expects its frame within the screen's free area (or at the area's top left
// where even its minimum size is larger), its size at least its minimum, and its default size where
// the area holds that with room for any frame, smaller where the area is smaller than that size.
void ExpectOpenedWithinTheScreen(QWidget* window, QSize defaultSize);
