/*
 * Keeps one pointer to the main form of the run: each MainFormBase made takes it over, and Menu
 * and MenuItem look names up in maps filled through AddMenu and AddMenuItem.
 */
#include "layout_shell/main_form.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

MainFormBase* g_mainForm = nullptr;

}  // namespace

MainFormBase::MainFormBase(QWidget* parent) : QMainWindow(parent) {
    g_mainForm = this;
}

MainFormBase::~MainFormBase() {
    // Cleared only while this form still holds the pointer, so destroying an older form leaves a
    // newer one in place.
    if (g_mainForm == this) g_mainForm = nullptr;
}

QMenu* MainFormBase::Menu(const std::string& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

QAction* MainFormBase::MenuItem(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

void MainFormBase::CentreOnScreen() {
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

MainFormBase* MainForm() {
    return g_mainForm;
}
