// The main window of Wiremill (MainFrm): its menu bar and popup menu, the client area that holds the
// context tool bars, the side tool bar with the snap box, the drawing window with its scroll bars and
// the sheet tab strip, and the status bar; and the window's own events (load, resize, close, key
// press, paint). Every event forwards at once to a procedure of its module; ArrangeMainWindow keeps
// the areas below for the view and tool code.
#pragma once

#include <string>
#include <vector>

#include "layout_document/layout_types.h"
#include "shell_common/main_form.h"

class StatusBarWidget;
class ViewAreaWidget;

namespace wiremill {

class SheetTabsWidget;

class MainFrm : public MainFormBase {
    Q_OBJECT

   public:
    explicit MainFrm(QWidget* parent = nullptr);
    ~MainFrm() override;

    // The load event: the whole start-up; commandLinePath "" opens no file.
    void Load(const std::string& commandLinePath);

    // The client area in which ArrangeMainWindow places every control.
    QWidget* Client() const { return client_; }
    // The drawing window (ViewWnd) with its scroll bars.
    ViewAreaWidget* ViewArea() const { return viewArea_; }
    // The sheet tab strip (SheetTabsWnd), in the drawing window's bottom row.
    SheetTabsWidget* SheetTabs() const { return sheetTabs_; }
    // The status bar's coordinate fields, snap list and info line.
    StatusBarWidget* StatusBarArea() const { return statusBar_; }

   protected:
    bool QueryUnloadForm() override;
    void ShutdownForm() override;
    void ArrangeForm(int16_t refresh) override;
    void PaintClient() override;
    QSize ArrangedClientSize() const override;

   private:
    ViewAreaWidget* viewArea_ = nullptr;
    SheetTabsWidget* sheetTabs_ = nullptr;
    StatusBarWidget* statusBar_ = nullptr;
};

// The main form of the run; null before it is made and after it is gone.
MainFrm* MainWindow();

// The main window's areas in client pixels, kept by ArrangeMainWindow.
struct MainWindowAreas {
    int32_t StripHeight = 0;  // the context tool bars' height (T)
    Rect SideToolbar;         // the side tool bar column
    Rect ViewArea;            // the drawing window with its scroll bars and the tab strip
};
const MainWindowAreas& MainAreas();

// Lays out the client area: tool bars, side tools, snap box, status bar and the view area; with the
// flag the window is refreshed and the tab strip redrawn. Pixel sizes are the design's, through the
// form scaling rule (pictures with the DPI, text rows with the dialog font).
void ArrangeMainWindow(int16_t refresh);
// The least client size at which every side tool, the snap box and every status field are in reach.
QSize MainWindowClientMinimumSize();

// The menu bar and popup menu: every item of the program's menus; the items whose commands this
// program does not have yet are visible and disabled.
void BuildMainMenus(MainFrm* frame);
const std::vector<std::string>& MenuItemsWithoutCommand();

// The drawing window's popup menu (PopupMnu) at a drawing-window point, prepared by its about-to-show
// event; the main form is refreshed when it closes. A schematic has no inner planes, so the flag of
// the shared right-click handler changes nothing. Nothing without a main window.
void ShowPopupMenu(Point windowPoint, int16_t innerPlaneItems);

// Makes the main form, runs the start-up with the command-line file, shows it and runs the event loop
// until it closes.
int RunSchematicProgram(int argc, char** argv);

}  // namespace wiremill
