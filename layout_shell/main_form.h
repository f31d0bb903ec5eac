// What every program's main form offers the shared shell procedures: its menus and menu items by
// name, and which form is the main form of the run. Tracemill's and Wiremill's main forms are both
// one; the caption, the recent-files entries and File > Exit reach the form of the running program
// through MainForm().
#pragma once

#include <QMainWindow>
#include <map>
#include <string>

class QAction;
class QMenu;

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

    // Centres the window on its screen.
    void CentreOnScreen();

   private:
    std::map<std::string, QMenu*> menus_;
    std::map<std::string, QAction*> items_;
};

// The main form of the run, whichever program runs; null before it is made and after it is gone.
MainFormBase* MainForm();
