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

constexpr float kLargestPreviewZoom = 0.4f;
constexpr float kPreviewFill = 0.9f;

ComponentManagerState g_state;

// Draws the component of the temp list into the picture, borrowing the view's zoom and scroll.
void DrawComponentPreview(gdi::HDC dc, int32_t w, int32_t h) {
    const PreviewViewScope scope;
    Rect ignored;
    MoveTempComponentTo({0, 0}, &ignored);
    ClearComponentPreview(dc, w, h);
    if (!FitPreviewToBounds(GetTempComponentRect(), w, h)) return;
    MoveTempComponentTo({0, 0}, &ignored);
    DrawItemsInTempComponentList(dc, kTrue);
}

}  // namespace

PreviewViewScope::PreviewViewScope()
    : zoom_(View().Zoom), scrollX_(View().ScrollX), scrollY_(View().ScrollY), suppressed_(View().PaintingSuppressed) {
    View().PaintingSuppressed = kTrue;
}

PreviewViewScope::~PreviewViewScope() {
    ViewTransform& v = View();
    v.Zoom = zoom_;
    v.ScrollX = scrollX_;
    v.ScrollY = scrollY_;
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
    if (name.empty()) return "";
    if (source == 0) return CallGetLibraryComponentsDirectory() + name + ".p";
    if (source == 1) return CallGetCustomComponentsDirectory() + name + ".p";
    return "";
}

bool FitPreviewToBounds(const gdi::Rect& bounds, int32_t width, int32_t height) {
    const int32_t dx = bounds.right - bounds.left;
    const int32_t dy = bounds.bottom - bounds.top;
    // Nothing with an extent: nothing to fit.
    if (dx < 0 || dy < 0) return false;
    float zoom = kLargestPreviewZoom;
    if (dx > 0) zoom = std::min(zoom, kPreviewFill * static_cast<float>(width) / static_cast<float>(dx));
    if (dy > 0) zoom = std::min(zoom, kPreviewFill * static_cast<float>(height) / static_cast<float>(dy));
    ViewTransform& v = View();
    v.Zoom = zoom;
    CallRecomputePixelSizeTables();
    const int32_t cx = RoundHalfEven(dx / 2.0 + bounds.left);
    const int32_t cy = RoundHalfEven(dy / 2.0 + bounds.top);
    v.ScrollX = RoundHalfEven(static_cast<double>(zoom) * cx - width / 2.0);
    v.ScrollY = RoundHalfEven(static_cast<double>(zoom) * cy - height / 2.0);
    return true;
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
    ClearTempComponentList();
}

int16_t InsertSelectedComponentIntoSchematic(const std::string& path) {
    const int16_t code = CallReadComponentFileIntoTempList(path);
    if (code != FileError::Ok) {
        platform::MessageBox(CallGetFileErrorMessage(code, path), platform::ProgramName(), platform::Buttons::Ok,
                             platform::Icon::None);
        return -1;
    }
    CallRotateTempComponent(CallGetChosenOrientation());
    CallClearSelection();
    const ViewTransform& v = View();
    Point p{RoundHalfEven((v.ViewWidth / 2.0 + v.ScrollX) / v.Zoom), RoundHalfEven((v.ViewHeight / 2.0 + v.ScrollY) / v.Zoom)};
    SnapPointToGrid(&p.x, &p.y);
    Rect ignored;
    CallMoveTempComponentTo(p, &ignored);
    ClearUndoList();
    CallCopyComponentListToLayout();
    ClearTempComponentList();
    return 0;
}
