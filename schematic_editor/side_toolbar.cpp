/*
 * Builds and runs the side tool bar. A table of twelve tools gives each button its tool tip,
 * picture, context bar and cursor image, and module globals hold the buttons, the availability
 * flags, the snap box and the cursor now shown. A button click ends any open gesture and calls
 * SideToolbarHandler, which presses that one button, clears the info line, shows the tool's
 * context bar and sets the view's cursor. The set-origin mode (tool 100) lies outside the table
 * and is reached through SetSpecialViewWndMode, which leaves every button unpressed. The snap box
 * paints one row of a lazily built two-row image, picked by the snap setting.
 */
#include "schematic_editor/side_toolbar.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <array>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "layout_document/editor_settings.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/folders.h"
#include "shell_common/settings.h"
#include "shell_common/side_toolbar.h"
#include "platform/form_scale.h"
#include "platform/message_box.h"
#include "schematic_editor/context_toolbars.h"

namespace wiremill {

namespace {

// One row of kTools, indexed by tool number; Toolbar is the bar handed to ShowToolbarForTool and
// Picture the icon name handed to ShellIcon.
struct SideTool {
    const char* ToolTip;
    int16_t Toolbar;
    int16_t Cursor;  // 0 the arrow, else a cursor image of the shared pictures
    const char* Picture;
};

// Cursor images in the shared numbering: 1 zoom, 2 disconnect, 4 placing (6 is the panning hand).
const SideTool kTools[kSchematicToolCount] = {
    {" Select items ", 1, 0, "tool_select"},
    {" Zoom into selected area ", 0, 1, "tool_zoom"},
    {" Place a component ", 3, 4, "tool_component"},
    {" Place a symbol or signal label", 9, 4, "tool_symbol"},
    {" Place a wire", 4, 4, "tool_wire"},
    {" Insert a corner in a wire", 7, 4, "tool_corner"},
    {" Disconnect a wire", 0, 2, "tool_disconnect"},
    {" Add rectangle in new component ", 5, 4, "tool_rectangle"},
    {"Add line in new component", 0, 4, "tool_line"},
    {"Add circle or arc in new component", 8, 4, "tool_arc"},
    {" Place pin on new component", 2, 4, "tool_pad"},
    {" Place text ", 6, 4, "tool_text"},
};
// Set origin is tool 100, past the table, so its bar and cursor are kept here, and the two lookups
// below test for it before their range check.
constexpr int16_t kSetOriginBar = 0;
constexpr int16_t kSetOriginCursor = 4;

// QPointer turns a button destroyed with its parent into null instead of a dangling pointer, which
// is what the isNull checks in PressSideButton and ApplyAvailability rely on.
std::array<QPointer<QToolButton>, kSchematicToolCount> g_buttons;
// Value-initialised to all false, so a tool stays disabled until SetSchematicToolAvailable allows
// it; a flag set before the buttons exist is applied when CreateSideToolbar makes them.
std::array<bool, kSchematicToolCount> g_available{};
QPointer<SnapCheckBoxWidget> g_snapBox;
// Built on first use by SideToolbarImage and rebuilt and recoloured by RecolorSideToolbarImage.
QImage g_sideImage;
// The image last set by SetMouseCursorIcon; ReleaseSideToolbar puts it back to 0, the arrow.
int16_t g_cursorImage = 0;

// The off row's background, which RecolorSideToolbarImage matches pixel by pixel.
const QColor kLightGrey(192, 192, 192);

// The box's two images: a grid of dots with a check box, empty (off, on light grey) and ticked (on).
QImage MakeSideToolbarImage() {
    // Twice the box height: row 0 (y 0 to 21) is the off image and row 1 (y 22 to 43) the on
    // image, the two source rectangles paintEvent picks from.
    QImage image(kSnapBoxWidth, 2 * kSnapBoxHeight, QImage::Format_RGB32);
    image.fill(kLightGrey);
    QPainter p(&image);
    for (int row = 0; row < 2; ++row) {
        const int top = row * kSnapBoxHeight;
        // Only the on row gets the dark grey background, so the light grey stays in the off row
        // alone.
        if (row == 1) p.fillRect(QRect(0, top, kSnapBoxWidth, kSnapBoxHeight), QColor(128, 128, 128));
        p.setPen(Qt::black);
        // Dots at x 18, 22, 26, 30 and y top+4 to top+16 in steps of 4: a four by four grid to the
        // right of the box.
        for (int x = 18; x < 31; x += 4)
            for (int y = top + 4; y < top + 19; y += 4) p.drawPoint(x, y);
        p.fillRect(QRect(3, top + 5, 11, 11), Qt::white);
        p.drawRect(QRect(3, top + 5, 11, 11));
        if (row == 1) {
            QPen pen(Qt::black, 2);
            p.setPen(pen);
            // Two strokes two pixels wide draw the tick, in the on row only.
            p.drawLine(5, top + 10, 8, top + 13);
            p.drawLine(8, top + 13, 12, top + 7);
        }
    }
    return image;
}

// Checks the button of tool and unchecks the others; a number outside 0 to 11, such as the -1 from
// SetSpecialViewWndMode, unchecks all of them.
void PressSideButton(int16_t tool) {
    for (int16_t i = 0; i < kSchematicToolCount; ++i)
        if (!g_buttons[i].isNull()) g_buttons[i]->setChecked(i == tool);
}

// Indexes both arrays without a check, so tool must be 0 to 11; both callers keep to that.
void ApplyAvailability(int16_t tool) {
    if (!g_buttons[tool].isNull()) g_buttons[tool]->setEnabled(g_available[tool]);
}

// Used by the snap box's mouse handlers so the drawing view gets keyboard focus back.
void FocusBackToView() {
    GiveFocusToViewWindow();
}

}  // namespace

void CreateSideToolbar(QWidget* parent) {
    // A second call first deletes the earlier buttons and snap box.
    ReleaseSideToolbar();
    for (int16_t tool = 0; tool < kSchematicToolCount; ++tool) {
        auto* button = new QToolButton(parent);
        button->setObjectName(QString("SideToolbarRB%1").arg(tool));
        button->setCheckable(true);
        button->setAutoRaise(true);
        // NoFocus keeps keyboard focus on the drawing view when a button is clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(QString::fromUtf8(kTools[tool].ToolTip));
        button->setIcon(ShellIcon(kTools[tool].Picture, ""));
        const int32_t icon = platform::ScalePicture(24);
        button->setIconSize(QSize(icon, icon));
        // The tool number is captured by value; the open gesture is ended before the tool changes.
        QObject::connect(button, &QToolButton::clicked, [tool] {
            EndOpenGesture();
            SideToolbarHandler(tool);
        });
        // Stored before ApplyAvailability, which reads the button back through g_buttons.
        g_buttons[tool] = button;
        ApplyAvailability(tool);
    }
    g_buttons[0]->setChecked(true);
    // Index 0 is the only snap box; SideToolbarCBWnd and PaintSideToolbarCheckBox answer only for
    // 0.
    g_snapBox = new SnapCheckBoxWidget(0, parent);
}

void ReleaseSideToolbar() {
    for (QPointer<QToolButton>& button : g_buttons) {
        // Deleting null does nothing, so buttons never made or already destroyed with their parent
        // are passed over.
        delete button.data();
        button.clear();
    }
    delete g_snapBox.data();
    g_snapBox.clear();
    g_cursorImage = 0;
}

// Null for an index outside 0 to 11 or for a button not made or already destroyed.
QAbstractButton* SideToolbarRB(int16_t index) {
    if (index < 0 || index >= kSchematicToolCount) return nullptr;
    return g_buttons[index].data();
}

QWidget* SideToolbarCBWnd(int16_t index) {
    return index == 0 ? g_snapBox.data() : nullptr;
}

// Out-of-range tools are ignored; the flag is kept even before the buttons exist.
void SetSchematicToolAvailable(int16_t tool, bool available) {
    if (tool < 0 || tool >= kSchematicToolCount) return;
    g_available[tool] = available;
    ApplyAvailability(tool);
}

bool IsSchematicToolAvailable(int16_t tool) {
    return tool >= 0 && tool < kSchematicToolCount && g_available[tool];
}

// For example tool 2 gives bar 3 and tool 100 gives bar 0.
int16_t ToolbarOfSchematicTool(int16_t tool) {
    if (tool == SchematicTool::SetOrigin) return kSetOriginBar;
    if (tool < 0 || tool >= kSchematicToolCount) return -1;
    return kTools[tool].Toolbar;
}

// For example tool 6 gives 2, tool 0 gives 0 (the arrow) and tool 100 gives 4.
int16_t CursorImageOfSchematicTool(int16_t tool) {
    if (tool == SchematicTool::SetOrigin) return kSetOriginCursor;
    if (tool < 0 || tool >= kSchematicToolCount) return -1;
    return kTools[tool].Cursor;
}

void SideToolbarHandler(int16_t tool) {
    // A tool outside 0 to 11, including 100, warns and leaves the buttons and context bar as they
    // were; the SetMouseCursorIcon call then sets the placing cursor for 100 and warns again for
    // any other value.
    if (tool < 0 || tool >= kSchematicToolCount) {
        platform::MessageBox("Undefined tool type in SideToolbarHandler().", "Wiremill", platform::Buttons::Ok,
                             platform::Icon::None);
        SetMouseCursorIcon(tool);
        return;
    }
    PressSideButton(tool);
    SetInfoLine("");
    ShowToolbarForTool(kTools[tool].Toolbar, tool);
    SetMouseCursorIcon(tool);
}

// An image of 0 unsets the view's cursor so the arrow shows; any other image comes from the shared
// cursor pictures. The image is recorded even when no view window exists.
void SetMouseCursorIcon(int16_t tool) {
    const int16_t image = CursorImageOfSchematicTool(tool);
    if (image < 0) {
        platform::MessageBox("Undefined tool type in SetMouseCursorIcon().", "Wiremill", platform::Buttons::Ok,
                             platform::Icon::None);
        return;
    }
    g_cursorImage = image;
    if (QWidget* view = SideToolbarViewWindow()) {
        if (image == 0) {
            view->unsetCursor();
        } else {
            view->setCursor(CursorImage(image));
        }
    }
}

void SetSpecialViewWndMode(int16_t mode) {
    EditorState& e = Editor();
    // Only a tool 0 to 11 is kept as PreviousTool, so a mode number is never stored as the tool to
    // return to.
    if (e.CurrentTool >= 0 && e.CurrentTool < kSchematicToolCount) e.PreviousTool = e.CurrentTool;
    PressSideButton(-1);
    SetInfoLine("");
    // A mode other than 100 warns after the buttons have already been released and the info line
    // cleared.
    if (mode != SchematicTool::SetOrigin) {
        platform::MessageBox("Undefined mode in SetSpecialViewWndMode().", "Wiremill", platform::Buttons::Ok,
                             platform::Icon::None);
        return;
    }
    ShowToolbarForTool(kSetOriginBar, SchematicTool::SetOrigin);
    SetMouseCursorIcon(SchematicTool::SetOrigin);
}

void EndSpecialViewWndMode() {
    // Restores the previous tool only while the current tool number lies past the table, as in the
    // set-origin mode; otherwise nothing happens.
    if (Editor().CurrentTool >= kSchematicToolCount) RestorePreviousTool();
}

int16_t CurrentCursorImage() {
    return g_cursorImage;
}

void ToggleSnapCheckBox(int16_t index) {
    // Ignored while the interface is busy (UIIdle 0) and for any box but 0; flips the snap
    // setting, repaints the box and saves the snap settings.
    if (Editor().UIIdle == 0 || index != 0) return;
    SetSnapEnabled(Settings().SnapToGrid != 0 ? kFalse : kTrue);
    SetInfoLine("");
    PaintSideToolbarCheckBox(index);
    SaveSnapSettings();
}

void PaintSideToolbarCheckBox(int16_t index) {
    if (index != 0 || g_snapBox.isNull()) return;
    // update only schedules the repaint; paintEvent reads the snap setting at that time.
    g_snapBox->update();
}

void PaintSideToolbarCheckBoxes() {
    PaintSideToolbarCheckBox(0);
}

const QImage& SideToolbarImage() {
    if (g_sideImage.isNull()) g_sideImage = MakeSideToolbarImage();
    return g_sideImage;
}

void RecolorSideToolbarImage() {
    // Rebuilt from scratch so repeated calls start from light grey again; only the top half, the
    // off row, has its light grey replaced by the button face, leaving the on row, the white box
    // and the black marks unchanged.
    g_sideImage = MakeSideToolbarImage();
    const QRgb grey = kLightGrey.rgb();
    const QRgb face = QApplication::palette().color(QPalette::Button).rgb();
    for (int y = 0; y < g_sideImage.height() / 2; ++y) {
        for (int x = 0; x < g_sideImage.width(); ++x) {
            if (g_sideImage.pixel(x, y) == grey) g_sideImage.setPixel(x, y, face);
        }
    }
}

// Outputs start as "" and -1, so each early return reports no choice: a bar other than 3 or 9, a
// list with no current entry, or an entry whose data is -1.
void GetChosenComponent(std::string* name, int16_t* source) {
    *name = "";
    *source = -1;
    // Bar 3 reads the component list and bar 9 the symbol list.
    const int16_t bar = Editor().CurrentToolbar;
    const QComboBox* list = bar == 3 ? ToolbarControls().CompTypesLB
                                     : (bar == 9 ? ToolbarControls().SymbolTypesLB : nullptr);
    if (list == nullptr || list->currentIndex() < 0) return;
    *source = static_cast<int16_t>(list->currentData().toInt());
    if (*source == -1) return;
    *name = list->currentText().trimmed().toStdString();
}

std::string GetChosenComponentFile() {
    std::string name;
    int16_t source = -1;
    // With nothing chosen, the empty name and source -1 go to GetComponentFilePath unchanged.
    GetChosenComponent(&name, &source);
    return GetComponentFilePath(name, source);
}

SnapCheckBoxWidget::SnapCheckBoxWidget(int16_t index, QWidget* parent) : QWidget(parent), index_(index) {
    setObjectName(QString("SideToolbarCBWnd%1").arg(index));
    setToolTip(" Toggle snapping to grid ");
    // paintEvent covers the whole rect, so Qt may skip clearing the background before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SnapCheckBoxWidget::paintEvent(QPaintEvent* /*event*/) {
    const bool on = index_ == 0 && Settings().SnapToGrid != 0;
    QPainter painter(this);
    // The chosen 32 by 22 row is scaled to the widget's rect.
    painter.drawImage(rect(), SideToolbarImage(), QRect(0, on ? kSnapBoxHeight : 0, kSnapBoxWidth, kSnapBoxHeight));
}

void SnapCheckBoxWidget::mousePressEvent(QMouseEvent* event) {
    // Focus goes back to the view for any button; only the left button toggles.
    FocusBackToView();
    if (event->button() == Qt::LeftButton) ToggleSnapCheckBox(index_);
}

void SnapCheckBoxWidget::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
    // Qt sends the second press of a double click here rather than to mousePressEvent, so each
    // click of a double click toggles once, whatever the button.
    ToggleSnapCheckBox(index_);
    FocusBackToView();
}

}  // namespace wiremill
