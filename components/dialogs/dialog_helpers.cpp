#include "components/dialogs/dialog_helpers.h"

#include <QApplication>

void PrepareComponentDialog(QDialog* dialog, const char* objectName, const char* caption) {
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(QString::fromUtf8(caption));
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Centred over the main window: the dialog's parent is the window that was active.
    if (QWidget* main = QApplication::activeWindow()) {
        dialog->adjustSize();
        const QPoint centre = main->geometry().center();
        dialog->move(centre.x() - dialog->width() / 2, centre.y() - dialog->height() / 2);
    }
}
