// What every program's main form offers the shared shell procedures: its menus and menu items by
// name, and which form is the main form of the run. Tracemill's and Wiremill's main forms are both
// one; the caption, the recent-files entries and File > Exit reach the form of the running program
// through MainForm(). The window events both forms handle alike (close, resize, key press, the
// client area's paint and resize) are handled here, through the steps each program's form gives.
#pragma once

#include <QMainWindow>
#include <initializer_list>
#include <map>
#include <string>

#include "layout_document/layout_types.h"

class QAction;
class QCloseEvent;
class QKeyEvent;
class QMenu;
class QResizeEvent;

class MainFormBase : public QMainWindow {
    Q_OBJECT

   public:
    // The newest form made becomes the main form of the run.
    explicit MainFormBase(QWidget* parent = nullptr);
    ~MainFormBase() override;

    // The menus by their names ("FileMnu", ..., "PopupMnu") and the items by theirs ("FileExitMnu",
    // "FileHistoryMnu0" to "FileHistoryMnu4", ...); null for an unknown name.
    QMenu* Menu(const std::string& name) const;
    QAction* MenuItem(const std::string& name) const;
    void AddMenu(const std::string& name, QMenu* menu) { menus_[name] = menu; }
    void AddMenuItem(const std::string& name, QAction* item) { items_[name] = item; }

    // Centres the window in its screen's free area, smaller than it is where the screen is small
    // (platform/screen.h).
    void CentreOnScreen();

   protected:
    // The program's steps: whether the run may end (the user asked about unsaved work), ending the
    // run, laying out the client area (with refresh the window is redrawn), painting the client area,
    // and the client size the last layout was made for.
    virtual bool QueryUnloadForm() = 0;
    virtual void ShutdownForm() = 0;
    virtual void ArrangeForm(int16_t refresh) = 0;
    virtual void PaintClient() = 0;
    virtual QSize ArrangedClientSize() const = 0;

    // Makes the client area (the central widget, watched for its paint and resize events).
    void MakeClient(const char* objectName);
    // Whether the run has been ended through the close event.
    bool Unloaded() const { return unloaded_; }

    // Close: asks once (QueryUnloadForm), then ends the run; a second close passes. Resize: the
    // layout follows once the form is ready. Key press: a typed character goes to the drawing window.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The client area's paint event paints it; its resize (also without the window's, as when the
    // menu bar grows after a font change) lays it out again.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* client_ = nullptr;

   private:
    bool unloaded_ = false;
    std::map<std::string, QMenu*> menus_;
    std::map<std::string, QAction*> items_;
};

// The main form of the run, whichever program runs; null before it is made and after it is gone.
MainFormBase* MainForm();

// The main forms' paint event: the client area in its face colour with a raised frame round each of
// the areas (client pixels), drawn through a device context on a picture of the client.
void PaintClientFrames(QWidget* client, std::initializer_list<Rect> areas);
// The main forms' key press: a typed character (codes 1 to 127) goes to the drawing window's key
// handler as a key press of the drawing window; false for any other key.
bool ForwardTypedKey(QKeyEvent* event);

// File > Exit: closes the main form, which asks the close question.
void ExitProgram();
// The busy pointer over every window of the program (busy true) or the normal pointers again.
void ShowBusyCursor(int16_t busy);
// The recent-files list (the FileHistory setting) and its File menu entries.
void AddFileToRecentList(const std::string& path);
void UpdateRecentFileMenu();
