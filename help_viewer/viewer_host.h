// The viewers of one user run in one process, so that help asked for while a viewer is up reaches
// it: the first viewer started listens on a local socket in the user's runtime folder
// (viewer_socket.h), and a viewer started later hands its request to that one and ends. Both ends
// talk only to a process of their own user. The process holding the viewers shows one window per help
// file: a request for a file already shown goes into that window (raised; placed again when it covers
// the window that asked, or at its usual size when a note made it smaller and now a main window asks;
// then at its topic, or at the file's top without one); another file opens a new window, cascaded off
// the others where it would stand on one. A peer that has not sent a whole request within
// kWholeRequestMs is dropped, and so is the oldest peer when more than kMostPeers are connected; at
// most kMostViewerWindows are shown, the oldest closing for a new one.
#pragma once

#include <string>

#include "help_viewer/gloss_window.h"

class QMainWindow;

inline constexpr int kWholeRequestMs = 3000;
inline constexpr size_t kMostPeers = 32;
inline constexpr size_t kMostViewerWindows = 24;

// Runs the viewer on the request inside the running QApplication: hands it to the viewers' process
// when one of the user's answers, else shows it and serves later requests until the last window
// closes (without serving any when the user has no runtime folder of their own). Returns the
// program's exit code.
int RunGlossViewer(const GlossRequest& request);

// What the viewers' process does with a request: the window that now shows it.
QMainWindow* ShowGlossRequest(const GlossRequest& request);
