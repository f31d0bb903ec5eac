// The main window of Tracemill. For now it holds only its caption; the drawing window, tool bars,
// menus and status bar are added as the shell grows.
#pragma once

#include <QMainWindow>

class MainFrm : public QMainWindow {
    Q_OBJECT

   public:
    explicit MainFrm(QWidget* parent = nullptr);
};

// Creates the main window, shows it and runs the event loop until it closes.
int RunLayoutProgram(int argc, char** argv);
