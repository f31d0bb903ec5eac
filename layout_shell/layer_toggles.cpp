/*
 * Builds the six layer check box widgets, keeps all their pictures in one strip image, and turns a
 * press on a box into a change of the layer flags or of snapping. A toggle edits LayerDisplayFlags
 * under a few exclusivity rules, then recolours the pads and rescales when a mask or inner-layer
 * flag changed. It then refreshes the side tools, toolbar buttons, boxes and view. Each box paints
 * by asking for its strip cell, whose row follows IsLayerCheckBoxOn, so a repaint after a flag
 * change is enough. The strip loads on first use and then stays.
 */
#include "layout_shell/layer_toggles.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <array>

#include "drawing_window/editor_state.h"
#include "drawing_window/repaint.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/view_transform.h"
#include "shell_common/context_toolbars.h"
#include "layout_shell/interface_gating.h"
#include "layout_shell/main_frm.h"
#include "shell_common/settings.h"
#include "shell_common/side_toolbar.h"

namespace {

// Columns are 33 pixels apart while a box shows 32, so one pixel column of every 33 in the strip
// is never shown.
constexpr int32_t kStripColumnWidth = 33;

// Indexed by box number, not by strip column.
const char* const kToolTips[kLayerCheckBoxCount] = {
    " Toggle display of silkscreen layer ",    " Toggle display of top copper layer ",
    " Toggle display of ground inner layer  ", " Toggle display of power inner layer ",
    " Toggle display of bottom copper layer ", " Toggle snapping to grid ",
};
// Column of each box's pictures in the strip (silkscreen, top, bottom, snap, ground, power).
const int kStripColumn[kLayerCheckBoxCount] = {0, 1, 4, 5, 2, 3};

// A borderless picture box: it draws its picture from the strip and hands its presses on.
class CheckBoxWindow : public QWidget {
   public:
    CheckBoxWindow(int16_t box, QWidget* parent) : QWidget(parent), box_(box) {}

   protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The picture fills the box, which grows with the DPI.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), SideToolbarCheckBoxPicture(box_));
    }
    // The focus goes back to the view window because the boxes themselves take no focus.
    void mousePressEvent(QMouseEvent* event) override {
        GiveFocusToViewWindow();
        if (event->buttons() & Qt::LeftButton) ToggleLayerDisplay(box_);
    }
    // Qt delivers the second press of a double click here instead of to mousePressEvent, so
    // handling it lets each of the two clicks toggle once.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) ToggleLayerDisplay(box_);
        GiveFocusToViewWindow();
    }

   private:
    int16_t box_;
};

// The boxes belong to their Qt parent; a QPointer turns null if the parent deletes a box first, so
// later calls see no widget rather than a dangling one.
std::array<QPointer<QWidget>, kLayerCheckBoxCount> g_boxes;
// Whether each box should show; after creation only boxes 2 and 3 ever change it.
std::array<bool, kLayerCheckBoxCount> g_shown{};
QImage g_strip;

void LoadStrip() {
    // Returns at once when already loaded, so every caller may call it and the picture is rendered
    // only once.
    if (!g_strip.isNull()) return;
    const QImage picture =
        RenderShellPicture("layer_checkbox_strip", 6 * kStripColumnWidth, 2 * kLayerCheckBoxHeight);
    // The strip is an opaque copy laid on light grey, so transparent parts of the rendered picture
    // become that grey, which RecolorSideToolbarImage later swaps for the button face.
    g_strip = QImage(picture.size(), QImage::Format_RGB32);
    g_strip.fill(QColor(192, 192, 192));
    QPainter painter(&g_strip);
    painter.drawImage(0, 0, picture);
}

struct Toggle {
    const char* Name;
    int16_t LayerDisplayFlags::*Flag;
};
// The index is the box number for boxes 0 to 4; each entry gives the name for the info line and a
// member pointer into LayerDisplayFlags.
const Toggle kToggles[5] = {
    {"silkscreen", &LayerDisplayFlags::Silkscreen},    {"top copper", &LayerDisplayFlags::Top},
    {"inner ground", &LayerDisplayFlags::InnerGround}, {"inner power", &LayerDisplayFlags::InnerPower},
    {"bottom copper", &LayerDisplayFlags::Bottom},
};

}  // namespace

void CreateLayerCheckBoxes(QWidget* parent) {
    // Releasing first lets a second call replace the old boxes rather than leave them beside the
    // new ones.
    ReleaseLayerCheckBoxes();
    LoadStrip();
    for (int16_t box = 0; box < kLayerCheckBoxCount; ++box) {
        auto* window = new CheckBoxWindow(box, parent);
        window->setObjectName(QString("SideToolbarCBWnd%1").arg(box));
        window->setToolTip(kToolTips[box]);
        window->setFocusPolicy(Qt::NoFocus);
        window->resize(kLayerCheckBoxWidth, kLayerCheckBoxHeight);
        g_boxes[box] = window;
        // Every box starts marked shown; ShowInnerLayerCheckBoxes hides 2 and 3 afterwards on
        // two-layer boards.
        g_shown[box] = true;
    }
}

void ReleaseLayerCheckBoxes() {
    for (QPointer<QWidget>& box : g_boxes) {
        // Deleting a null pointer does nothing, so boxes their parent already destroyed are
        // skipped.
        delete box.data();
        box.clear();
    }
}

QWidget* SideToolbarCBWnd(int16_t box) {
    if (box < 0 || box >= kLayerCheckBoxCount) return nullptr;
    return g_boxes[box].data();
}

bool IsLayerCheckBoxShown(int16_t box) {
    return box >= 0 && box < kLayerCheckBoxCount && !g_boxes[box].isNull() && g_shown[box];
}

void ToggleLayerDisplay(int16_t box) {
    // Presses are ignored while the UI-idle flag is clear, the same flag EnableMainMenus clears
    // with the menus.
    if (Editor().UIIdle == 0) return;
    // Box 5 is snapping, not a layer: it flips SnapToGrid, stores it and skips every view update
    // below.
    if (box == 5) {
        SetSnapEnabled(Settings().SnapToGrid != 0 ? kFalse : kTrue);
        SetInfoLine("");
        SaveSnapSettings();
        return;
    }
    if (box < 0 || box > 4) return;
    LayerDisplayFlags& flags = LayerDisplay();
    // The copy from before the change lets the rescale test below see which flags moved.
    const LayerDisplayFlags before = flags;
    int16_t& flag = flags.*kToggles[box].Flag;
    const bool wasOn = flag != 0;
    // Turning an inner layer off brings both copper layers back, since turning it on hid them.
    if (wasOn) {
        flag = kFalse;
        if (box == 2 || box == 3) flags.Top = flags.Bottom = kTrue;
    } else {
        flag = kTrue;
        // Turning any layer on leaves the solder-mask views. Example: with InnerGround on,
        // pressing box 1 sets Top and clears both masks and both inner flags, giving the normal
        // view back.
        flags.TopMask = flags.BottomMask = kFalse;
        if (box == 1 || box == 4) flags.InnerPower = flags.InnerGround = kFalse;
        // An inner layer shows alone: both copper layers and the other inner layer go off.
        if (box == 2 || box == 3) {
            flags.Top = flags.Bottom = kFalse;
            (box == 2 ? flags.InnerPower : flags.InnerGround) = kFalse;
        }
    }
    SetInfoLine(std::string("Display of ") + kToggles[box].Name +
                " layer:  " + (wasOn ? "Disabled." : "Enabled."));

    const EditorSettings& s = Settings();
    // The third pad colour is the top colour when top copper or the top mask shows, otherwise the
    // bottom colour.
    SetPadColors(s.RgbTopLayer, s.RgbBottomLayer,
                 (flags.Top != 0 || flags.TopMask != 0) ? s.RgbTopLayer : s.RgbBottomLayer, s.RgbSelected,
                 s.RgbBackground);
    // Only changes of the mask or inner-layer flags need RescaleLayout; silkscreen and copper
    // toggles just redraw.
    if (before.TopMask != flags.TopMask || before.BottomMask != flags.BottomMask ||
        before.InnerPower != flags.InnerPower || before.InnerGround != flags.InnerGround)
        RescaleLayout();
    SetFilledPlaneTypeCaptions(Editor().CurrentToolbar);
    EnableSideToolbarTools();
    EnableToolbarButtons();
    PaintSideToolbarCheckBoxes();
    RedrawView();
    // Checked after the redraw, so this warning replaces the info line set above.
    if (flags.Silkscreen == 0 && flags.Top == 0 && flags.Bottom == 0 && flags.InnerPower == 0 &&
        flags.InnerGround == 0) {
        SetInfoLine("ATTENTION:  The display of all the layers has been turned off!");
        QApplication::beep();
    }
}

void PaintSideToolbarCheckBox(int16_t box) {
    if (box >= 0 && box < kLayerCheckBoxCount && !g_boxes[box].isNull()) g_boxes[box]->update();
}

void PaintSideToolbarCheckBoxes() {
    for (int16_t box = 0; box < kLayerCheckBoxCount; ++box) PaintSideToolbarCheckBox(box);
}

// Only the top half, the off pictures, is recoloured; the on row keeps its grey. A second run
// finds no grey left there unless the button face is that grey itself.
void RecolorSideToolbarImage() {
    LoadStrip();
    const QRgb grey = qRgb(192, 192, 192);
    const QRgb face = QApplication::palette().color(QPalette::Button).rgb();
    for (int y = 0; y < g_strip.height() / 2; ++y)
        for (int x = 0; x < g_strip.width(); ++x)
            if ((g_strip.pixel(x, y) & 0xFFFFFF) == (grey & 0xFFFFFF)) g_strip.setPixel(x, y, face);
}

void ShowInnerLayerCheckBoxes() {
    // Example: a four-layer board shows boxes 2 and 3, a two-layer board hides them.
    const bool shown = Board().CopperLayers > 2;
    bool changed = false;
    for (int16_t box : {2, 3}) {
        // Missing boxes are skipped, so before CreateLayerCheckBoxes this changes nothing.
        if (g_boxes[box].isNull()) continue;
        changed = changed || g_shown[box] != shown;
        g_shown[box] = shown;
        g_boxes[box]->setVisible(shown);
    }
    // The main window is laid out again only when visibility really changed, so repeated calls
    // after each load leave it alone.
    if (changed) ArrangeMainWindow(kTrue);
}

bool IsLayerCheckBoxOn(int16_t box) {
    // The on state is read live from the flags and never stored per box, so a box's picture always
    // matches the current display.
    if (box == 5) return Settings().SnapToGrid != 0;
    if (box < 0 || box > 4) return false;
    return LayerDisplay().*kToggles[box].Flag != 0;
}

const QImage& SideToolbarImage() {
    LoadStrip();
    return g_strip;
}

QImage SideToolbarCheckBoxPicture(int16_t box) {
    LoadStrip();
    const bool valid = box >= 0 && box < kLayerCheckBoxCount;
    const int column = valid ? kStripColumn[box] : 0;
    const int row = valid && IsLayerCheckBoxOn(box) ? 1 : 0;
    // Example: box 4 (bottom copper) while on is column 2, row 1, so the cut starts at x 66, y 22
    // and is 32 by 22. An out-of-range box gets the top-left off picture.
    return g_strip.copy(column * kStripColumnWidth, row * kLayerCheckBoxHeight, kLayerCheckBoxWidth,
                        kLayerCheckBoxHeight);
}
