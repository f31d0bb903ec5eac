// The viewers of one user run in one process, so that help asked for while a viewer is up reaches
// it: the first viewer started listens on a local socket in the user's runtime folder, and a viewer
// started later hands its request to that one and ends. The process holding the viewers shows one
// window per help file: a request for a file already shown goes into that window (at its topic,
// raised); another file opens a new window, cascaded off the others where it would stand on one.
#pragma once

#include <string>

#include "help_viewer/gloss_window.h"

class QMainWindow;

// Runs the viewer on the request inside the running QApplication: hands it to the viewers' process
// when one answers, else shows it and serves later requests until the last window closes. Returns
// the program's exit code.
int RunGlossViewer(const GlossRequest& request);

// The socket's name, for tests that start viewers on a folder of their own.
std::string GlossViewerSocketName();

// What the viewers' process does with a request: the window that now shows it.
QMainWindow* ShowGlossRequest(const GlossRequest& request);
