// The help viewer's window: a browser on one help file with back, forward, a contents link and a
// find box. The help files are HTML; a topic is the name of an anchor in the file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "help_viewer/viewer_placement.h"

class QMainWindow;
class QTextBrowser;

// What the viewer was asked for: "-I" and a topic, and "-G" and the frame of the main window that
// opened it, or "-D" and the frame of the dialog or note that did, as "left,top,width,height" in
// desktop pixels, and "-B" and the frames of that note's buttons, each as a frame, separated by ";"
// (all optional, in any order), then the help file's path. The path may be split over several
// arguments when a caller passed it unquoted with blanks in it. A frame that is not four whole numbers
// with a width and height above 0 is ignored, and so are buttons with one such frame or more than
// kMostOpenerButtons.
struct GlossRequest {
    std::string topic;
    std::string file;
    std::optional<ViewerRect> opener;
    bool openerIsNote = false;
    std::vector<ViewerRect> openerButtons;
    bool valid = false;
};
inline constexpr size_t kMostOpenerButtons = 16;
GlossRequest ParseGlossArguments(const std::vector<std::string>& args);
// The arguments that ask for the request, the file's path as it stands.
std::vector<std::string> GlossArguments(const GlossRequest& request);

// Builds the window on the request's file, scrolled to the topic's anchor when there is one, placed
// in the available area of the opener's screen (of the primary screen without one): by
// PlaceHelpViewerBesideNote for a note, else by PlaceHelpViewer, then cascaded off the frames of the
// viewers already shown (CascadeBesideNote, clear of the note's buttons, else CascadeFromOtherViewers).
// The help file and its pictures are read only when they are regular files of at most
// kLargestHelpFileBytes (help_file_reader.h); a file that cannot be shown shows a short page that says
// why, a picture that cannot be shown a line in the status bar.
std::unique_ptr<QMainWindow> MakeGlossWindow(const GlossRequest& request,
                                             const std::vector<ViewerRect>& otherViewers = {});
// Places a window made by MakeGlossWindow again, as for a new window, for a request it now shows.
void PlaceGlossWindow(QMainWindow* window, const GlossRequest& request,
                      const std::vector<ViewerRect>& others);
// Whether the window was last placed for a note and made smaller there than its default size within
// the area (narrower or shorter): help asked for from a main window gives it its usual size back.
bool GlossNarrowedBesideNote(const QMainWindow* window);
// A window's frame in desktop pixels.
ViewerRect GlossFrame(const QMainWindow* window);
// The help file a window made by MakeGlossWindow shows: the request's file as an absolute path.
std::string GlossFile(QMainWindow* window);
std::string AbsoluteGlossFile(const std::string& file);
// Shows the topic's anchor in the window's file at the top of a window made by MakeGlossWindow, the
// file's top for "" (back in the file when a link led to another).
void ShowGlossTopic(QMainWindow* window, const std::string& topic);
// The browser inside a window made by MakeGlossWindow.
QTextBrowser* GlossBrowser(QMainWindow* window);
