/*
 * Stores string settings per application in an INI file, in a folder set by SetSettingsFolder or
 * else in a program folder under XDG_CONFIG_HOME or ~/.config. Each call opens the file afresh
 * through Open, which makes the folder and the file before QSettings reads it. Keys take the form
 * "section/key". SaveSetting syncs at once and restricts the file to its owner again.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/settings_store.h"

namespace platform {

namespace {
std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

std::string Folder() {
    // A folder set by SetSettingsFolder wins; setting an empty one falls back to the environment
    // again.
    if (!FolderOverride().empty()) return FolderOverride();
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME the folder is relative to the working directory, "./.config".
        base = std::string(home != nullptr ? home : ".") + "/.config";
    }
    return base + "/Tracemill";
}

// Opens the store, creating its file readable and writable by the owner only before Qt writes to it.
QSettings Open(const std::string& app) {
    std::string path = SettingsFilePath(app);
    QDir().mkpath(QString::fromStdString(Folder()));
    QFile file(QString::fromStdString(path));
    // Makes the file empty only when none exists, so the chmod below has a file to restrict before
    // anything is written.
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.close();
    chmod(path.c_str(), S_IRUSR | S_IWUSR);
    return QSettings(QString::fromStdString(path), QSettings::IniFormat);
}

QString Key(const std::string& section, const std::string& key) {
    return QString::fromStdString(section + "/" + key);
}
}  // namespace

std::string SettingsFilePath(const std::string& app) { return Folder() + "/" + app + ".ini"; }

void SetSettingsFolder(const std::string& folder) { FolderOverride() = folder; }

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& fallback) {
    QSettings s = Open(app);
    QVariant v = s.value(Key(section, key));
    // A missing key gives the fallback; a stored empty string comes back empty.
    if (!v.isValid()) return fallback;
    return v.toString().toStdString();
}

bool HasSetting(const std::string& app, const std::string& section, const std::string& key) {
    QSettings s = Open(app);
    return s.contains(Key(section, key));
}

void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value) {
    QSettings s = Open(app);
    s.setValue(Key(section, key), QString::fromStdString(value));
    s.sync();
    // Restricts the file once more after the write, whatever file sync left at the path.
    chmod(SettingsFilePath(app).c_str(), S_IRUSR | S_IWUSR);
}

}  // namespace platform
