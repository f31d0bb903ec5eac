/*
 * Modal message boxes are shown through Qt, with the program's button sets, icons and answers
 * mapped to and from Qt's. A sink set by SetMessageBoxSink answers every call in place of a
 * window. Without a sink and without a QApplication, the answer is Ok for an Ok-only box and
 * Cancel otherwise. Otherwise CreateMessageBoxWindow builds the box, exec() runs it, and FromQt
 * turns the pressed button back into an Answer.
 */
#include "platform/qt/message_box_qt.h"

#include <QApplication>

#include "platform/app_identity.h"
#include "platform/qt/form_scale_qt.h"

namespace platform {

namespace {
MessageBoxSink& Sink() {
    static MessageBoxSink sink;
    return sink;
}

// Ok, and any value not listed, fall back to a single Ok button.
QMessageBox::StandardButtons ToQt(Buttons b) {
    switch (b) {
        case Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Buttons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
        case Buttons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToQt(Icon i) {
    switch (i) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Error:
            return QMessageBox::Critical;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Cancel, or any other result without an Answer of its own, counts as Ok when only Ok was shown
// and as Cancel otherwise.
Answer FromQt(int button, Buttons shown) {
    switch (button) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Retry:
            return Answer::Retry;
        default:
            return shown == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}
}  // namespace

Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons, Icon icon) {
    return MessageBox(text, title, buttons, icon, Answer{});
}

Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                  Answer defaultButton) {
    // A set sink answers even when no QApplication exists, so no window is ever built.
    if (Sink()) return Sink()(MessageBoxCall{text, title, buttons, icon, defaultButton});
    if (QApplication::instance() == nullptr) return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    std::unique_ptr<QMessageBox> box =
        CreateMessageBoxWindow(MessageBoxCall{text, title, buttons, icon, defaultButton});
    return FromQt(box->exec(), buttons);
}

std::unique_ptr<QMessageBox> CreateMessageBoxWindow(const MessageBoxCall& call) {
    auto box = std::make_unique<QMessageBox>(ToQt(call.icon), QString::fromStdString(call.title),
                                             QString::fromStdString(call.text), ToQt(call.buttons),
                                             QApplication::activeWindow());
    // Texts are shown as typed: a message (one from a server, say) is never read as markup.
    box->setTextFormat(Qt::PlainText);
    // Each answer names the matching Qt button as the one Enter presses.
    switch (call.defaultButton) {
        case Answer::Ok:
            box->setDefaultButton(QMessageBox::Ok);
            break;
        case Answer::Cancel:
            box->setDefaultButton(QMessageBox::Cancel);
            break;
        case Answer::Yes:
            box->setDefaultButton(QMessageBox::Yes);
            break;
        case Answer::No:
            box->setDefaultButton(QMessageBox::No);
            break;
        case Answer::Retry:
            box->setDefaultButton(QMessageBox::Retry);
            break;
    }
    // The box sizes itself to its text and keeps that size.
    MakeDialogWindow(box.get(), false);
    return box;
}

void ShowInternalError(const std::string& text) {
    // The box uses the program's name as its title, with only an Ok button and no icon.
    MessageBox(text, ProgramName(), Buttons::Ok, Icon::None);
}

// Setting an empty sink sends calls back to real windows.
void SetMessageBoxSink(MessageBoxSink sink) { Sink() = std::move(sink); }

}  // namespace platform
