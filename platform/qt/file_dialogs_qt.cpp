/*
 * Shows open and save file dialogs through Qt, unless a sink installed by SetFileDialogSink
 * answers the call instead. ShowFileDialog builds a QFileDialog from the call's title, open or
 * save mode, filter, default extension and starting file name. The filter's pipe-separated
 * description and pattern pairs become Qt's own form, with every letter matching either case. The
 * chosen path is returned, or an empty string when the dialog is cancelled or nothing is selected.
 */
#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "platform/file_dialogs.h"

namespace platform {

namespace {
FileDialogSink g_sink;

// "desc|pat|desc|pat" as Qt's "desc (pat);;desc (pat)", each pattern matching any case.
QString QtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList entries;
    // Only whole pairs are used: a trailing description without its pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i] + " (" + QString::fromStdString(AnyCasePattern(parts[i + 1].toStdString())) + ")";
    return entries.join(";;");
}
}  // namespace

std::string AnyCasePattern(const std::string& pattern) {
    std::string out;
    for (char c : pattern) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter) {
            out.push_back(c);
            continue;
        }
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        const char upper = static_cast<char>(lower - 'a' + 'A');
        // Each letter becomes a class of both cases, so "*.txt" gives "*.[tT][xX][tT]".
        out += std::string("[") + lower + upper + "]";
    }
    return out;
}

std::string ShowFileDialog(const FileDialogCall& call) {
    if (g_sink) return g_sink(call);
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(call.title));
    dialog.setAcceptMode(call.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(call.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The overwrite question is the command's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(QtFilter(call.filter));
    std::string ext = call.defaultExt;
    // A leading "*." is removed, so "*.txt" gives the suffix "txt".
    if (ext.rfind("*.", 0) == 0) ext.erase(0, 2);
    dialog.setDefaultSuffix(QString::fromStdString(ext));
    if (!call.fileName.empty()) dialog.selectFile(QString::fromStdString(call.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
    return dialog.selectedFiles().first().toStdString();
}

void SetFileDialogSink(FileDialogSink sink) {
    g_sink = std::move(sink);
}

}  // namespace platform
