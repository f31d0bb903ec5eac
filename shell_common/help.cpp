#include "shell_common/help.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QMainWindow>
#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <algorithm>

#include "shell_common/folders.h"
#include "shell_common/main_form.h"

namespace {

HelpLaunchHooks g_hooks;

// The viewer gets its arguments as a list, never through a shell, so a path or topic with blanks or
// shell characters reaches it as it stands.
bool StartViewer(const std::string& program, const std::vector<std::string>& args,
                 const std::string& folder) {
    if (g_hooks.StartViewer != nullptr) return g_hooks.StartViewer(program, args, folder);
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(program), list, QString::fromStdString(folder));
}

void OpenWithDesktop(const std::string& path) {
    if (g_hooks.OpenWithDesktop != nullptr) {
        g_hooks.OpenWithDesktop(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

// The window the help is asked for from: the modal one that is up, else the active one, else the main
// window; shown windows only.
// Any window but a main window (a dialog, a note) is one the viewer must leave in view.
std::optional<HelpOpener> Opener() {
    // A modal note or dialog that is up is the only window that takes a click, so it asked.
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr || !window->isVisible()) window = QApplication::activeWindow();
    if (window == nullptr || !window->isVisible()) window = MainForm();
    if (window == nullptr || !window->isVisible()) return std::nullopt;
    const QRect frame = window->frameGeometry();
    const bool note = qobject_cast<QMainWindow*>(window) == nullptr;
    HelpOpener opener{frame.x(), frame.y(), frame.width(), frame.height(), note};
    if (note) {
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(window) || button->window() != window) continue;
            QRect shown = button->rect();
            // A check box's row is wider than the box and its caption.
            if (qobject_cast<const QCheckBox*>(button) != nullptr ||
                qobject_cast<const QRadioButton*>(button) != nullptr)
                shown.setWidth(std::min(shown.width(), button->sizeHint().width()));
            const QPoint at = button->mapToGlobal(shown.topLeft());
            opener.Buttons.push_back({at.x(), at.y(), shown.width(), shown.height()});
        }
    }
    return opener;
}

std::string FrameText(int32_t left, int32_t top, int32_t width, int32_t height) {
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) + "," +
           std::to_string(height);
}

}  // namespace

std::string GetHelpViewerPath() {
    return GetProgramDirectory() + "glossreader";
}

std::vector<std::string> GetHelpViewerArguments(const std::string& file, const std::string& topic,
                                                const std::optional<HelpOpener>& opener) {
    std::vector<std::string> args;
    if (!topic.empty()) {
        args.push_back("-I");
        args.push_back(topic);
    }
    if (opener) {
        args.push_back(opener->IsNote ? "-D" : "-G");
        args.push_back(FrameText(opener->Left, opener->Top, opener->Width, opener->Height));
        std::string buttons;
        for (const auto& [left, top, width, height] : opener->Buttons)
            buttons += (buttons.empty() ? "" : ";") + FrameText(left, top, width, height);
        if (!buttons.empty()) args.insert(args.end(), {"-B", buttons});
    }
    args.push_back(GetProgramDirectory() + file);
    return args;
}

void ShowHelpFile(const std::string& file, const std::string& topic) {
    const std::string folder = GetProgramDirectory();
    if (StartViewer(GetHelpViewerPath(), GetHelpViewerArguments(file, topic, Opener()), folder)) return;
    OpenWithDesktop(folder + file);
}

void SetHelpLaunchHooksForTests(const HelpLaunchHooks& hooks) {
    g_hooks = hooks;
}
