#include "layout_shell/main_frm.h"

#include <QApplication>

#include "platform/app_identity.h"

MainFrm::MainFrm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromStdString(platform::ProgramName()));
    resize(1000, 700);
}

int RunLayoutProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::SetProgramName("Tracemill");
    MainFrm frame;
    frame.show();
    return app.exec();
}
