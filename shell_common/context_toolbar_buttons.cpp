// The tables of the context tool bars: every button key with its picture, style and tooltip, the
// picture of every image list index, the common button runs, and the eleven builders.
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <map>

#include "layout_document/editor_settings.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/context_toolbars_internal.h"

// The compiled-in pictures live in a static library, so their registration has to be pulled in by name.
static void RegisterShellIcons() {
    // The resource is registered on the first call from ShellIcon or RenderShellPicture; later
    // calls only test the flag.
    static bool registered = false;
    if (!registered) {
        Q_INIT_RESOURCE(icons);
        registered = true;
    }
}

namespace {

// Each row gives a key, a 1-based index into kImages, a style and a tooltip. FindToolbarButtonDef
// searches the rows in order, so only the first row of a duplicated key is ever used. Placeholders
// have index 0 and no tooltip; they only reserve room for a control that ArrangeToolbars places. A
// "&&" in a tooltip is shown as a single "&".
const ToolbarButtonDef kButtonDefs[] = {
    {"OpenFile", 1, ToolbarStyle::Plain, " Open file "},
    {"SaveFile", 2, ToolbarStyle::Plain, " Save file "},
    {"Undo", 3, ToolbarStyle::Plain, " Undo "},
    {"ZoomIn", 4, ToolbarStyle::Plain, " Zoom in "},
    {"ZoomOut", 5, ToolbarStyle::Plain, " Zoom out "},
    {"ZoomToFit", 15, ToolbarStyle::Plain, " Zoom to fit "},
    {"ZoomPrevious", 19, ToolbarStyle::Plain, " Zoom previous "},
    {"Options", 16, ToolbarStyle::Plain, " Options "},
    {"ComponentManager", 26, ToolbarStyle::Plain, " Component manager "},
    {"MoveToTopLayer", 6, ToolbarStyle::Plain, " Move to top copper layer "},
    {"MoveToBottomLayer", 7, ToolbarStyle::Plain, " Move to bottom copper layer "},
    {"RotateSelection90", 31, ToolbarStyle::Plain, " Rotate 90\u00b0 (excluding text) "},
    {"RotateSelectionAndText90", 32, ToolbarStyle::Plain, " Rotate 90\u00b0 (including text) "},
    {"NetlistFirst", 27, ToolbarStyle::Plain, " Highlight first net "},
    {"NetlistPrev", 28, ToolbarStyle::Plain, " Highlight previous net "},
    {"NetlistNext", 29, ToolbarStyle::Plain, " Highlight next net "},
    {"NetlistLast", 30, ToolbarStyle::Plain, " Highlight last net "},
    {"SilkscreenLayer", 12, ToolbarStyle::ButtonGroup, " Silkscreen layer "},
    {"TopLayer", 13, ToolbarStyle::ButtonGroup, " Top copper layer "},
    {"BottomLayer", 14, ToolbarStyle::ButtonGroup, " Bottom copper layer "},
    {"RotateUp", 8, ToolbarStyle::ButtonGroup, " Place up "},
    {"RotateLeft", 9, ToolbarStyle::ButtonGroup, " Place rotated left "},
    {"RotateDown", 10, ToolbarStyle::ButtonGroup, " Place rotated down "},
    {"RotateRight", 11, ToolbarStyle::ButtonGroup, " Place rotated right "},
    {"TextNormal", 17, ToolbarStyle::ButtonGroup, " Text normal "},
    {"TextBold", 18, ToolbarStyle::ButtonGroup, " Text bold "},
    {"ArcCircle", 20, ToolbarStyle::ButtonGroup, " Circle "},
    {"Arc300", 21, ToolbarStyle::ButtonGroup, " Arc, 300 degrees "},
    {"Arc210", 22, ToolbarStyle::ButtonGroup, " Arc, 210 degrees "},
    {"Arc180", 23, ToolbarStyle::ButtonGroup, " Arc, 180 degrees "},
    {"Arc90", 24, ToolbarStyle::ButtonGroup, " Arc, 90 degrees "},
    {"ArcCorner", 25, ToolbarStyle::ButtonGroup, " Corner arc "},
    {"PadsLB", 0, ToolbarStyle::Placeholder, ""},
    {"CompsLB", 0, ToolbarStyle::Placeholder, ""},
    {"TracesLB", 0, ToolbarStyle::Placeholder, ""},
    {"TextHeightLB", 0, ToolbarStyle::Placeholder, ""},
    {"LineWidthLB", 0, ToolbarStyle::Placeholder, ""},
    {"SpacerBeforeNetButtons", 0, ToolbarStyle::Placeholder, ""},
    // The schematic program's component and symbol orientations and its symbol list.
    {"PlaceBodyAndTextUp", 33, ToolbarStyle::ButtonGroup, " Place component body && text up "},
    {"RotateBodyLeft", 34, ToolbarStyle::ButtonGroup, " Rotate component body left "},
    {"RotateBodyAndTextLeft", 35, ToolbarStyle::ButtonGroup, " Rotate component body && text left "},
    {"RotateBodyDownTextUp", 36, ToolbarStyle::ButtonGroup, " Rotate component body down "},
    {"RotateBodyRightTextUp", 37, ToolbarStyle::ButtonGroup, " Rotate component body right "},
    {"RotateBodyAndTextRight", 38, ToolbarStyle::ButtonGroup, " Rotate component body && text right "},
    {"FlipBodyRightToLeft", 39, ToolbarStyle::ButtonGroup, " Flip component right to left "},
    {"SymbolsLB", 0, ToolbarStyle::Placeholder, ""},
};

// ToolbarImageList: the picture file of each index and, for the standard actions, the icon theme's
// name tried first.
struct ImageSpec {
    // Base name of the picture under ":/icons/", without the ".svg" ending.
    const char* Svg;
    // An empty name means no theme icon is tried.
    const char* Theme;
};
// Position i holds image index i + 1; ToolbarImage subtracts one. The row order must therefore
// stay in step with the indexes in kButtonDefs.
const ImageSpec kImages[] = {
    {"open", "document-open"},          // 1
    {"save", "document-save"},          // 2
    {"undo", "edit-undo"},              // 3
    {"zoom_in", "zoom-in"},             // 4
    {"zoom_out", "zoom-out"},           // 5
    {"move_top", ""},                   // 6
    {"move_bottom", ""},                // 7
    {"rotate_up", ""},                  // 8
    {"rotate_left", ""},                // 9
    {"rotate_down", ""},                // 10
    {"rotate_right", ""},               // 11
    {"layer_silkscreen", ""},           // 12
    {"layer_top", ""},                  // 13
    {"layer_bottom", ""},               // 14
    {"zoom_fit", "zoom-fit-best"},      // 15
    {"options", "preferences-system"},  // 16
    {"text_normal", ""},                // 17
    {"text_bold", "format-text-bold"},  // 18
    {"zoom_previous", ""},              // 19
    {"arc_circle", ""},                 // 20
    {"arc_300", ""},                    // 21
    {"arc_210", ""},                    // 22
    {"arc_180", ""},                    // 23
    {"arc_90", ""},                     // 24
    {"arc_corner", ""},                 // 25
    {"component_manager", ""},          // 26
    {"net_first", "go-first"},          // 27
    {"net_prev", "go-previous"},        // 28
    {"net_next", "go-next"},            // 29
    {"net_last", "go-last"},            // 30
    {"rotate_body", ""},                // 31
    {"rotate_with_text", ""},           // 32
    {"body_up", ""},                    // 33
    {"body_left", ""},                  // 34
    {"body_text_left", ""},             // 35
    {"body_down", ""},                  // 36
    {"body_right", ""},                 // 37
    {"body_text_right", ""},            // 38
    {"body_flip", ""},                  // 39
};
// Any index above this count, or below 1, gives an empty icon.
constexpr int16_t kImageCount = static_cast<int16_t>(sizeof(kImages) / sizeof(kImages[0]));

// Window-design widths of the placeholders; ArrangeToolbars widens the trace and net bars' slots.
int32_t PlaceholderStartWidth(const std::string& key) {
    if (key == "PadsLB") return 521;
    if (key == "CompsLB" || key == "SymbolsLB") return 450;
    if (key == "TracesLB") return 108;
    if (key == "TextHeightLB") return 80;
    if (key == "LineWidthLB") return 180;
    return 8;
}

// A key starting with '-' adds a separator. Any other key goes to AddToolbarButton, which silently
// skips keys it has no row for.
void AddButtons(int16_t bar, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (key[0] == '-')
            AddToolbarSeparator(bar);
        else
            AddToolbarButton(bar, key);
    }
}

}  // namespace

// Linear search over kButtonDefs; nullptr for an unknown key.
const ToolbarButtonDef* FindToolbarButtonDef(const std::string& key) {
    for (const ToolbarButtonDef& def : kButtonDefs)
        if (key == def.Key) return &def;
    return nullptr;
}

int32_t ToolbarPlaceholderStartWidth(const std::string& key) {
    return PlaceholderStartWidth(key);
}

// The cache key joins both names with '|', so the same picture asked for with another theme name
// gets its own entry. A null icon is cached as well, so a picture that failed to load is not tried
// again.
QIcon ShellIcon(const char* svgName, const char* themeName) {
    RegisterShellIcons();
    static std::map<std::string, QIcon> cache;
    const std::string cacheKey = std::string(svgName) + "|" + themeName;
    auto found = cache.find(cacheKey);
    if (found != cache.end()) return found->second;
    QIcon icon;
    // An empty theme name skips the theme lookup; a theme without that icon falls through to the
    // SVG file.
    if (themeName[0] != '\0' && QIcon::hasThemeIcon(themeName)) icon = QIcon::fromTheme(themeName);
    if (icon.isNull()) {
        // Rendered here rather than through the SVG icon plugin so that the pictures need nothing
        // installed beyond the Svg library.
        QSvgRenderer renderer(QString(":/icons/%1.svg").arg(svgName));
        if (renderer.isValid()) {
            // Several pixmap sizes are added so QIcon can pick the closest one for whatever icon
            // size a button asks for.
            for (int size : {16, 22, 24, 32, 48}) {
                QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
                // A new QImage holds uninitialised pixels, so it is cleared before the picture is
                // drawn over it.
                image.fill(Qt::transparent);
                QPainter painter(&image);
                renderer.render(&painter);
                // Painting ends before the image becomes a pixmap, so the pixmap holds the
                // finished drawing.
                painter.end();
                icon.addPixmap(QPixmap::fromImage(image));
            }
        }
    }
    cache[cacheKey] = icon;
    return icon;
}

// Not cached. The renderer stretches the picture over the whole width by height. A missing or
// invalid file gives a transparent image of the size asked for.
QImage RenderShellPicture(const char* svgName, int width, int height) {
    RegisterShellIcons();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QString(":/icons/%1.svg").arg(svgName));
    if (renderer.isValid()) {
        QPainter painter(&image);
        // The painter is destroyed at the end of this block, before the image is returned.
        renderer.render(&painter);
    }
    return image;
}

// Index 0, which placeholders carry, gives an empty icon.
QIcon ToolbarImage(int16_t index) {
    if (index < 1 || index > kImageCount) return QIcon();
    return ShellIcon(kImages[index - 1].Svg, kImages[index - 1].Theme);
}

void AddToolbarButtons(int16_t bar, std::initializer_list<const char*> keys) {
    AddButtons(bar, keys);
}

// The common run ends with a separator, so each bar's own buttons begin after a divider.
void AddCommonToolbarButtons(int16_t bar) {
    AddButtons(bar, {"OpenFile", "SaveFile", "-", "Undo", "-", "ZoomIn", "ZoomOut", "ZoomToFit",
                     "ZoomPrevious", "-", "Options", "ComponentManager", "-"});
}

void AddLayerToolbarButtons(int16_t bar) {
    AddButtons(bar, {"SilkscreenLayer", "TopLayer", "BottomLayer", "-"});
}

void AddRotationToolbarButtons(int16_t bar) {
    AddButtons(bar, {"RotateUp", "RotateLeft", "RotateDown", "RotateRight", "-"});
}

// Unlike the other runs there is no trailing separator, because these four buttons end the trace
// and net bars.
void AddNetlistToolbarButtons(int16_t bar) {
    AddButtons(bar, {"NetlistFirst", "NetlistPrev", "NetlistNext", "NetlistLast"});
}

// Bar numbers are 0 common, 1 select, 2 pad, 3 component, 4 trace, 5 rectangle, 6 text, 7 trace
// corner, 8 arc, 9 net and 10 filled plane; ArrangeToolbars and EnableToolbarButtons use the same
// numbers. Each builder adds its runs and then calls FinishToolbar, which enables the buttons and
// lays them out.
void BuildCommonToolbar() {
    AddCommonToolbarButtons(0);
    FinishToolbar(0);
}

void BuildSelectToolbar() {
    AddCommonToolbarButtons(1);
    AddButtons(1,
               {"MoveToTopLayer", "MoveToBottomLayer", "-", "RotateSelection90", "RotateSelectionAndText90"});
    FinishToolbar(1);
}

void BuildPadToolbar() {
    AddCommonToolbarButtons(2);
    AddRotationToolbarButtons(2);
    AddToolbarButton(2, "PadsLB");
    // CreateContextToolbars must have made the list before this builder runs.
    ToolbarControls().PadTypesLB->setMaxVisibleItems(20);
    FinishToolbar(2);
}

void BuildComponentToolbar() {
    AddCommonToolbarButtons(3);
    AddRotationToolbarButtons(3);
    AddToolbarButton(3, "CompsLB");
    ToolbarControls().CompTypesLB->setMaxVisibleItems(20);
    FinishToolbar(3);
}

void BuildTraceToolbar() {
    AddCommonToolbarButtons(4);
    AddLayerToolbarButtons(4);
    AddToolbarButton(4, "TracesLB");
    AddNetlistToolbarButtons(4);
    ToolbarControls().TraceTypesLB->setMaxVisibleItems(20);
    // Fills the trace list from the trace width model before the bar is finished.
    ShowTraceTypesList();
    FinishToolbar(4);
}

void BuildRectangleToolbar() {
    AddCommonToolbarButtons(5);
    AddLayerToolbarButtons(5);
    FinishToolbar(5);
}

void BuildTextToolbar() {
    AddCommonToolbarButtons(6);
    AddLayerToolbarButtons(6);
    AddRotationToolbarButtons(6);
    AddButtons(6, {"TextNormal", "TextBold", "-", "TextHeightLB"});
    QComboBox* list = ToolbarControls().TextHeightLB;
    list->setMaxVisibleItems(20);
    // The list's item data are mils, so 70 selects the 0.07-inch entry (0.07 * 1000 = 70).
    FillTextHeightList(list, Settings().DisplayUnits, 70);
    FinishToolbar(6);
}

void BuildTraceCornerToolbar() {
    AddCommonToolbarButtons(7);
    AddLayerToolbarButtons(7);
    FinishToolbar(7);
}

void BuildArcToolbar() {
    AddCommonToolbarButtons(8);
    AddLayerToolbarButtons(8);
    AddRotationToolbarButtons(8);
    AddButtons(8, {"ArcCircle", "Arc300", "Arc210", "Arc180", "Arc90", "ArcCorner", "-", "LineWidthLB"});
    QComboBox* list = ToolbarControls().LineWidthLB;
    list->setMaxVisibleItems(20);
    // 12 stays selected only if some trace type is exactly 12 wide; otherwise FillLineWidthList
    // leaves no row selected.
    FillLineWidthList(list, Settings().DisplayUnits, 12);
    FinishToolbar(8);
}

void BuildNetToolbar() {
    AddCommonToolbarButtons(9);
    // A placeholder with no control; ArrangeToolbars widens it to push the four net buttons toward
    // the right end.
    AddToolbarButton(9, "SpacerBeforeNetButtons");
    AddNetlistToolbarButtons(9);
    FinishToolbar(9);
}

void BuildFilledPlaneToolbar() {
    AddCommonToolbarButtons(10);
    AddLayerToolbarButtons(10);
    FinishToolbar(10);
}
