// The main window of Wiremill. For now it holds only its caption; the sheet view, tool bars, menus
// and status bar are added as the editor grows.
#pragma once

#include <QMainWindow>

namespace wiremill {

class MainFrm : public QMainWindow {
    Q_OBJECT

   public:
    explicit MainFrm(QWidget* parent = nullptr);
};

// Creates the main window, shows it and runs the event loop until it closes.
int RunSchematicProgram(int argc, char** argv);

}  // namespace wiremill
