/*
 * Previews and inserts components from the library and custom folders through the temp component
 * list, keeping the manager's dialog state in one global. A preview reads the file, rotates it,
 * and fits it into the picture under a PreviewViewScope that lends the view's zoom and scroll and
 * restores them afterwards, then empties the temp list. An insert reads and rotates the same way,
 * moves the component to the grid-snapped centre of the view, and copies it into the layout.
 */
#include "components/component_manager.h"

#include <algorithm>

#include "components/component_files.h"
#include "components/temp_component.h"
#include "layout_document/editor_settings.h"
#include "layout_document/file_errors.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"

namespace {

// Caps the zoom so that small components are not blown up.
constexpr float kLargestPreviewZoom = 0.4f;
constexpr float kPreviewFill = 0.9f;

ComponentManagerState g_state;

// Draws the component of the temp list into the picture, borrowing the view's zoom and scroll.
void DrawComponentPreview(gdi::HDC dc, int32_t w, int32_t h) {
    // The view's zoom, scroll and paint flag are restored on every return, the early one included.
    const PreviewViewScope scope;
    ViewTransform& v = View();
    Rect ignored;
    // The component is moved to the origin before its rectangle is measured.
    MoveTempComponentTo({0, 0}, &ignored);
    const Rect b = GetTempComponentRect();
    const int32_t bw = b.right - b.left;
    const int32_t bh = b.bottom - b.top;
    // A component of nothing but its header has no extent to fit.
    if (bw < 0 || bh < 0) {
        ClearComponentPreview(dc, w, h);
        return;
    }
    // A zero extent in one direction leaves the zoom to the other. Example: a 2000×1000 box in a
    // 200×100 picture gives 0.09 both ways.
    const float zw = bw > 0 ? kPreviewFill * static_cast<float>(w) / static_cast<float>(bw) : kLargestPreviewZoom;
    const float zh = bh > 0 ? kPreviewFill * static_cast<float>(h) / static_cast<float>(bh) : kLargestPreviewZoom;
    v.Zoom = std::min({zw, zh, kLargestPreviewZoom});
    CallRecomputePixelSizeTables();
    const int32_t cx = RoundHalfEven(bw / 2.0 + b.left);
    const int32_t cy = RoundHalfEven(bh / 2.0 + b.top);
    // This centres the box. With zoom 0.09, cx 1000 and w 200, ScrollX is 90 - 100 = -10.
    v.ScrollX = RoundHalfEven(static_cast<double>(v.Zoom) * cx - w / 2.0);
    v.ScrollY = RoundHalfEven(static_cast<double>(v.Zoom) * cy - h / 2.0);
    ClearComponentPreview(dc, w, h);
    MoveTempComponentTo({0, 0}, &ignored);
    DrawItemsInTempComponentList(dc, kTrue);
}

}  // namespace

PreviewViewScope::PreviewViewScope()
    : zoom_(View().Zoom), scrollX_(View().ScrollX), scrollY_(View().ScrollY), suppressed_(View().PaintingSuppressed) {
    // Painting is held off while the preview changes the view.
    View().PaintingSuppressed = kTrue;
}

PreviewViewScope::~PreviewViewScope() {
    ViewTransform& v = View();
    v.Zoom = zoom_;
    v.ScrollX = scrollX_;
    v.ScrollY = scrollY_;
    // The pixel tables are rebuilt for the restored zoom before painting is allowed again.
    CallRecomputePixelSizeTables();
    v.PaintingSuppressed = suppressed_;
}

ComponentManagerState& ManagerState() {
    return g_state;
}

void ResetComponentManagerState() {
    g_state = ComponentManagerState{};
}

std::string ComponentFilePath(const std::string& name, int16_t source) {
    // Only sources 0 and 1 have folders. Anything else gives "", which the preview treats as
    // nothing to show.
    if (name.empty()) return "";
    if (source == 0) return CallGetLibraryComponentsDirectory() + name + ".p";
    if (source == 1) return CallGetCustomComponentsDirectory() + name + ".p";
    return "";
}

void ClearComponentPreview(gdi::HDC dc, int32_t width, int32_t height) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(Settings().RgbBackground);
    gdi::FillRect(dc, {0, 0, width, height}, brush);
    gdi::DeleteObject(brush);
}

void ShowComponentPreview(gdi::HDC dc, int32_t width, int32_t height, const std::string& name, int16_t source,
                          int16_t orientation) {
    const std::string path = ComponentFilePath(name, source);
    if (path.empty() || ReadComponentFileIntoTempList(path) != FileError::Ok) {
        ClearComponentPreview(dc, width, height);
        return;
    }
    RotateTempComponent(orientation);
    DrawComponentPreview(dc, width, height);
    // The temp list is emptied, so the preview leaves no rows behind.
    ClearTempComponentList();
}

int16_t InsertComponentAtViewCentre(const std::string& name, int16_t source, int16_t orientation) {
    const std::string path = ComponentFilePath(name, source);
    const int16_t code = CallReadComponentFileIntoTempList(path);
    if (code != FileError::Ok) {
        platform::MessageBox(CallGetFileErrorMessage(code, path), platform::ProgramName(), platform::Buttons::Ok,
                             platform::Icon::None);
        return -1;
    }
    CallRotateTempComponent(orientation);
    CallClearSelection();
    const ViewTransform& v = View();
    // The view centre in layout units. Example: a width of 800, ScrollX 200 and zoom 0.5 give (400
    // + 200) / 0.5 = 1200.
    Point p{RoundHalfEven((v.ViewWidth / 2.0 + v.ScrollX) / v.Zoom), RoundHalfEven((v.ViewHeight / 2.0 + v.ScrollY) / v.Zoom)};
    SnapPointToGrid(&p.x, &p.y);
    Rect ignored;
    CallMoveTempComponentTo(p, &ignored);
    ClearUndoList();
    CallCopyComponentListToLayout();
    ClearTempComponentList();
    return 0;
}
