#include "schematic_editor/main_frm.h"

#include <QApplication>

#include "platform/app_identity.h"

namespace wiremill {

MainFrm::MainFrm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromStdString(platform::ProgramName()));
    resize(1000, 700);
}

int RunSchematicProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::SetProgramName("Wiremill");
    MainFrm frame;
    frame.show();
    return app.exec();
}

}  // namespace wiremill
