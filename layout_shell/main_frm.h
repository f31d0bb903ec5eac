// The one main window of Tracemill (MainFrm): its menu bar and popup menu, the client area that holds
// the context tool bars, the side tool bar, the drawing window and the status bar, and the window's
// own events (load, resize, close, key press, paint). Every event forwards at once to a procedure of
// its module; ArrangeMainWindow keeps the areas below for the view and tool code.
#pragma once

#include <string>
#include <vector>

#include "layout_document/layout_types.h"
#include "shell_common/main_form.h"

class QAction;
class QMenu;
class StatusBarWidget;
class ViewAreaWidget;

class MainFrm : public MainFormBase {
    Q_OBJECT

   public:
    explicit MainFrm(QWidget* parent = nullptr);
    ~MainFrm() override;

    // The load event: the whole start-up; commandLinePath "" opens no file.
    void Load(const std::string& commandLinePath);

    // The client area in which ArrangeMainWindow places every control.
    QWidget* Client() const { return client_; }
    // The drawing window with its scroll bars.
    ViewAreaWidget* ViewArea() const { return viewArea_; }
    // The status bar's coordinate fields, snap list and info line.
    StatusBarWidget* StatusBarArea() const { return statusBar_; }

   protected:
    void changeEvent(QEvent* event) override;
    bool QueryUnloadForm() override;
    void ShutdownForm() override;
    void ArrangeForm(int16_t refresh) override;
    void PaintClient() override;
    QSize ArrangedClientSize() const override;

   private:
    ViewAreaWidget* viewArea_ = nullptr;
    StatusBarWidget* statusBar_ = nullptr;
};

// The main form of the run; null before it is made and after it is gone.
MainFrm* MainWindow();

// The main window's areas in client pixels, kept by ArrangeMainWindow.
struct MainWindowAreas {
    int32_t StripHeight = 0;  // the context tool bars' height
    Rect SideToolbar;         // the side tool bar column
    Rect Drawing;             // the drawing window with its scroll bars
};
const MainWindowAreas& MainAreas();

// Lays out the client area: tool bars, side tool bar, layer check boxes, status bar and the drawing
// window; with refresh set the window is repainted after pending events have run. The design's sizes
// go through the form scaling rule; a client too short for one column of side controls gets them in
// rows of two.
void ArrangeMainWindow(int16_t refresh);
// The least client size at which every side tool button, every layer check box and every status bar
// field is within reach (the window's least size adds its menu bar).
QSize MainWindowClientMinimumSize();

// The menu bar and popup menu of the main window (main_menus.cpp); every item reaches its command,
// and the items whose commands this program does not have yet stay visible but disabled.
void BuildMainMenus(MainFrm* frame);
// The names of the menu items that are disabled for want of their command.
const std::vector<std::string>& MenuItemsWithoutCommand();


// The key-press of the main window and the side tool buttons (the drawing window's own key events,
// with the codes of the arrows and Delete, are turned into calls by its widget).
void ForwardViewKeyPress(int16_t keyCode);

// Makes the main form, runs the start-up with the command-line file, shows it and runs the event loop
// until it closes.
int RunLayoutProgram(int argc, char** argv);

// The popup menu at a drawing-window point, after the drawing window chose the item under the click;
// innerPlaneItems shows the power and ground submenus. Nothing without a main window.
void ShowPopupMenu(Point windowPoint, int16_t innerPlaneItems);
