// Wiremill's side tool bar: twelve picture buttons (SideToolbarRB 0 to 11) that choose the tool, the
// snap-to-grid check box drawn from its image strip (SideToolbarCBWnd 0), the special set-origin mode
// (tool 100), each tool's cursor, and the folders and file path of the component or symbol chosen on
// a context tool bar. Everything that changes the tool goes through SideToolbarHandler; the tool
// itself is kept in EditorState.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>

class QAbstractButton;

namespace wiremill {

namespace SchematicTool {
constexpr int16_t Select = 0;
constexpr int16_t Zoom = 1;
constexpr int16_t PlaceComponent = 2;
constexpr int16_t PlaceSymbol = 3;
constexpr int16_t Wire = 4;
constexpr int16_t WireCorner = 5;
constexpr int16_t Disconnect = 6;
constexpr int16_t Rectangle = 7;
constexpr int16_t Line = 8;
constexpr int16_t Arc = 9;
constexpr int16_t Pin = 10;
constexpr int16_t Text = 11;
constexpr int16_t SetOrigin = 100;
}  // namespace SchematicTool

constexpr int16_t kSchematicToolCount = 12;
constexpr int32_t kSideButtonSize = 32;
constexpr int32_t kSnapBoxWidth = 32;
constexpr int32_t kSnapBoxHeight = 22;

// Makes the twelve buttons (button 0 pressed) and the snap box as children of parent; the main
// window places them. A second call throws the first set away.
void CreateSideToolbar(QWidget* parent);
void ReleaseSideToolbar();
QAbstractButton* SideToolbarRB(int16_t index);
QWidget* SideToolbarCBWnd(int16_t index);

// Which tools can be chosen: the tools whose gestures the drawing window has. Start-up allows the
// select and zoom tools; the tools' modules allow theirs as they are installed.
void SetSchematicToolAvailable(int16_t tool, bool available);
bool IsSchematicToolAvailable(int16_t tool);

// The context bar (0 to 9) and the cursor image (0 the arrow; 1 zoom, 2 disconnect, 4 placing) of a
// tool 0 to 11 or 100; -1 for any other value.
int16_t ToolbarOfSchematicTool(int16_t tool);
int16_t CursorImageOfSchematicTool(int16_t tool);

void SideToolbarHandler(int16_t tool);
void SetMouseCursorIcon(int16_t tool);
void SetSpecialViewWndMode(int16_t mode);
void EndSpecialViewWndMode();
// The cursor image shown on the drawing window now (the shared cursor pictures' numbering: 1 zoom,
// 2 disconnect, 4 placing, 6 panning; 0 the arrow).
int16_t CurrentCursorImage();

void ToggleSnapCheckBox(int16_t index);
void PaintSideToolbarCheckBox(int16_t index);
void PaintSideToolbarCheckBoxes();
// SideToolbarImageWnd: two rows of 22 pixels, the box's off image at (0, 0), its on image at (0, 22).
const QImage& SideToolbarImage();
// Once at start-up: the off images' light grey becomes the desktop's button face.
void RecolorSideToolbarImage();

// Folders ending in "/": the program folder's "SchComponents_Library" and "SchSymbols_Library" (only
// read), and the custom files folder's "SchComponents_Custom" and "SchSymbols_Custom" (made when
// missing).
std::string GetLibraryComponentsDirectory();
std::string GetLibrarySymbolsDirectory();
std::string GetCustomComponentsDirectory();
std::string GetCustomSymbolsDirectory();
// The entry chosen on the component bar (3) or the symbol bar (9): its trimmed name and source (0 to
// 3); "" and -1 on any other bar or for a heading.
void GetChosenComponent(std::string* name, int16_t* source);
// The folder of the source, the name and ".s"; "" for source -1 or an empty name.
std::string GetComponentFilePath(const std::string& name, int16_t source);
std::string GetChosenComponentFile();

// SideToolbarCBWnd: the snap box; a left press or a double click toggles snapping.
class SnapCheckBoxWidget : public QWidget {
    Q_OBJECT

   public:
    SnapCheckBoxWidget(int16_t index, QWidget* parent);

   protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

   private:
    int16_t index_;
};

}  // namespace wiremill
