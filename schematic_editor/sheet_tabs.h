// The sheet tab strip under the drawing window: two scroll arrows and one tab per sheet in the bank's
// order, the live sheet's tab selected. Keeps the tab table (names and pixel widths), the selected and
// first visible tab and the strip's width; draws the strip from the slices of its image strip into the
// strip's picture, which its widget (SheetTabsWnd) shows, and handles the strip's mouse events. A left
// click on a tab makes that sheet live with its view; the arrows scroll the row of tabs.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>

namespace wiremill {

constexpr int16_t kMaxSheetTabs = 31;

struct SheetTab {
    std::string Name;
    int16_t Width = 0;  // the body's width in pixels
};

// Start-up: no tabs, none selected, the first tab first.
void InitSheetTabs();
// The widget that shows the strip and passes its mouse events on; one at a time, made by the main
// form. PlaceSheetTabsWindow moves it (pixels of its parent) and sets the strip's width.
void SetSheetTabsWindow(QWidget* window);
QWidget* SheetTabsWindow();
void PlaceSheetTabsWindow(int32_t x, int32_t y, int32_t width, int32_t height);

// The width the whole row wants: 41 + the sum over the tabs of (width + 9).
int32_t GetSheetTabsWidth();
void AddSheetTab(const std::string& name, int16_t redraw);
void RemoveSheetTab(const std::string& name, int16_t redraw);
void RenameSheetTab(const std::string& oldName, const std::string& newName, int16_t redraw);
void MoveSheetTabRight(const std::string& name);
void MoveSheetTabLeft(const std::string& name);
void SelectSheetTabByName(const std::string& name, int16_t redraw);
void SelectSheetTab(int16_t position, int16_t redraw);
void SetFirstVisibleTab(int16_t position, int16_t redraw);
// 1-based position of the tab with exactly that name, -1 when none.
int16_t FindSheetTab(const std::string& name);
int16_t GetLastFullyVisibleTab();
// The tab's width: its name's width in the tab font + 8, at least 30.
void MeasureSheetTab(int16_t position);
// Makes the table list the bank's sheets in its order (tabs re-measured), keeping the first visible
// position, and selects the live sheet's tab.
void SyncSheetTabsWithBank();

int16_t SheetTabCount();
const SheetTab& SheetTabAt(int16_t position);
int16_t SelectedSheetTab();
int16_t FirstVisibleSheetTab();
int32_t SheetTabsStripWidth();

// Both arrows released, then the row.
void PaintSheetTabs();
void DrawSheetTabs();
void DrawLeftScrollArrow(int16_t pressed);
void DrawRightScrollArrow(int16_t pressed);
// The strip's picture as last drawn (strip width by 18 pixels).
const QImage& SheetTabsPicture();
// The image strip the tabs are drawn from: eleven slices, slice n at x = 20 n, 18 pixels high.
const QImage& SheetTabsImages();
// Once at start-up: the image strip's light grey becomes the desktop's button face.
void RecolorSheetTabsImage();
// The tab font: "Arial" (or the system's substitute), 8 points.
QFont SheetTabFont();

// Buttons as bits (1 left), shift bits, the point in the strip's pixels.
void SheetTabsMouseDownHandler(int16_t button, int16_t shift, int32_t x, int32_t y);
void SheetTabsMouseUpHandler(int16_t button, int16_t shift, int32_t x, int32_t y);

// SheetTabsWnd: shows the picture; press, release and double click go to the handlers (a double
// click as a press with the button of the last press or release).
class SheetTabsWidget : public QWidget {
    Q_OBJECT

   public:
    explicit SheetTabsWidget(QWidget* parent = nullptr);
    ~SheetTabsWidget() override;

   protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

   private:
    int16_t lastButton_ = 0;
};

}  // namespace wiremill
