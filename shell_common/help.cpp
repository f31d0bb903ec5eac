#include "shell_common/help.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "shell_common/folders.h"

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

}  // namespace

std::string GetHelpViewerPath() {
    return GetProgramDirectory() + "glossreader";
}

std::vector<std::string> GetHelpViewerArguments(const std::string& file, const std::string& topic) {
    std::vector<std::string> args;
    if (!topic.empty()) {
        args.push_back("-I");
        args.push_back(topic);
    }
    args.push_back(GetProgramDirectory() + file);
    return args;
}

void ShowHelpFile(const std::string& file, const std::string& topic) {
    const std::string folder = GetProgramDirectory();
    if (StartViewer(GetHelpViewerPath(), GetHelpViewerArguments(file, topic), folder)) return;
    OpenWithDesktop(folder + file);
}

void SetHelpLaunchHooksForTests(const HelpLaunchHooks& hooks) {
    g_hooks = hooks;
}
