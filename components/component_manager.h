// The component manager's state and what it does apart from its controls: the view, the remembered
// names and find text that outlive the dialog, the preview drawn into the preview box's own picture
// with the view's zoom and scroll borrowed, and inserting a component at the centre of the view.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi.h"

struct ComponentManagerState {
    int16_t View = 0;  // 0 library, 1 custom, 2 favourites
    std::string LibraryName;
    std::string CustomName;
    std::string FavouriteName;
    int16_t FavouriteSource = 0;
    std::string FindText;
};
ComponentManagerState& ManagerState();
// Start-up: library view, nothing remembered.
void ResetComponentManagerState();

// The file of a component: the library (0) or custom (1) folder, the name and ".p"; "" for another
// source or an empty name.
std::string ComponentFilePath(const std::string& name, int16_t source);

// Reads the component, turns it to the orientation (1 to 4; 5 none) and draws it centred into the
// picture (width by height pixels) at a zoom of at most 0.4, with its Part ID label; a component that
// cannot be read, or has nothing to draw, leaves the picture cleared. The temp list ends empty.
void ShowComponentPreview(gdi::HDC dc, int32_t width, int32_t height, const std::string& name, int16_t source,
                          int16_t orientation);
// While it lives, a preview may set the view's zoom and scroll offsets, and painting of the screen's
// window is suppressed; on leaving they come back and the pixel size tables follow the zoom again.
class PreviewViewScope {
   public:
    PreviewViewScope();
    ~PreviewViewScope();
    PreviewViewScope(const PreviewViewScope&) = delete;
    PreviewViewScope& operator=(const PreviewViewScope&) = delete;

   private:
    float zoom_;
    int32_t scrollX_;
    int32_t scrollY_;
    int16_t suppressed_;
};

// Fills the picture with the background colour.
void ClearComponentPreview(gdi::HDC dc, int32_t width, int32_t height);
// Reads the component, turns it and copies it into the layout with its reference point on the grid
// point nearest the centre of the view (whether or not snapping is on); the new items stay selected,
// one undo step. 0, or -1 after the file error box. The reading, turning, moving and copying are the
// running program's (program roles).
int16_t InsertComponentAtViewCentre(const std::string& name, int16_t source, int16_t orientation);
