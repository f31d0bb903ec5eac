/*
 * Helpers for the schematic editor's Qt dialogs. Design rectangles given in twips pass through
 * ScaleTwipsRect before reaching the widgets, dialogs get a fixed size and are centred, and text
 * moves between std::string and QString as Latin-1.
 */
#include "schematic_editor/form_parts.h"

#include <QApplication>

#include "platform/form_scale.h"

namespace wiremill {

void Place(QWidget* w, int32_t left, int32_t top, int32_t width, int32_t height) {
    const platform::ScaledRect r = platform::ScaleTwipsRect(left, top, width, height);
    w->setGeometry(r.Left, r.Top, r.Width, r.Height);
}

void PrepareDialog(QDialog* dialog, const char* objectName, const char* caption, int32_t width, int32_t height) {
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    // Title bar only: CustomizeWindowHint without other hints leaves out the close and other title
    // buttons.
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    const platform::ScaledRect r = platform::ScaleTwipsRect(0, 0, width, height);
    dialog->setFixedSize(r.Width, r.Height);
    // Centred only when there is an active window; otherwise Qt places the dialog. Example: a
    // dialog 400 pixels wide over a window centred at x 600 gets left 400.
    if (QWidget* main = QApplication::activeWindow()) {
        const QPoint centre = main->geometry().center();
        dialog->move(centre.x() - r.Width / 2, centre.y() - r.Height / 2);
    }
}

QLabel* BoldLabel(const char* text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QString ToQString(const std::string& text) {
    // Latin-1 maps each byte to one character, so the text round-trips byte for byte.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQString(const QString& text) {
    // toLatin1 replaces characters outside Latin-1 with '?'.
    return text.toLatin1().toStdString();
}

}  // namespace wiremill
