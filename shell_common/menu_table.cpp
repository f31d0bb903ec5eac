#include "shell_common/menu_table.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

#include "shell_common/main_form.h"

using menu_rows::MenuRow;
using menu_rows::Row;

namespace {

// Whether one of the table's menus has closed since the last command ran: a picked item's menu closes
// before the item's command is called, a shortcut's command has no menu to clear away.
bool g_menuClosed = false;

// Before an item's command runs: every menu still open closes (a command on a large board may keep the
// program from drawing for a while), and where a menu was, the window is drawn again at once, so that
// no menu is left standing on the screen while the command works.
void CloseMenusForCommand(QWidget* frame) {
    // One popup closes at a time, the innermost first; the count bounds a popup that stays open.
    for (int open = 0; open < 16; ++open) {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr) break;
        popup->close();
        g_menuClosed = true;
    }
    if (g_menuClosed && frame != nullptr && frame->isVisible()) frame->repaint();
    g_menuClosed = false;
}

void WatchMenuClosing(QMenu* menu) {
    QObject::connect(menu, &QMenu::aboutToHide, menu, [] { g_menuClosed = true; });
}

}  // namespace

void BuildMenusFromTable(MainFormBase* frame, const MenuRow* rows, size_t count,
                         std::vector<std::string>* withoutCommand) {
    withoutCommand->clear();
    std::vector<QMenu*> open;  // the menu being filled and the menus around it
    for (size_t n = 0; n < count; ++n) {
        const MenuRow& r = rows[n];
        const QString caption = QString::fromUtf8(r.caption);
        switch (r.row) {
            case Row::Menu: {
                // The popup menu is a top-level menu of its own, shown only as the drawing window's
                // context menu; the others sit on the menu bar.
                QMenu* menu = std::string(r.name) == "PopupMnu" ? new QMenu(caption, frame)
                                                                : frame->menuBar()->addMenu(caption);
                frame->AddMenu(r.name, menu);
                WatchMenuClosing(menu);
                open.push_back(menu);
                break;
            }
            case Row::Submenu: {
                QMenu* menu = open.back()->addMenu(caption);
                frame->AddMenu(r.name, menu);
                frame->AddMenuItem(r.name, menu->menuAction());
                WatchMenuClosing(menu);
                open.push_back(menu);
                break;
            }
            case Row::EndMenu:
                open.pop_back();
                break;
            case Row::Separator:
                frame->AddMenuItem(r.name, open.back()->addSeparator());
                break;
            case Row::Item: {
                QAction* item = open.back()->addAction(caption);
                item->setObjectName(QString::fromUtf8(r.name));
                if (*r.shortcut != '\0') item->setShortcut(QKeySequence(QString::fromUtf8(r.shortcut)));
                if (r.run != nullptr) {
                    QObject::connect(item, &QAction::triggered, frame, [frame, run = r.run] {
                        CloseMenusForCommand(frame);
                        run();
                    });
                } else {
                    item->setEnabled(false);
                    withoutCommand->push_back(r.name);
                }
                frame->AddMenuItem(r.name, item);
                break;
            }
        }
    }
}

namespace {

// Holds, for one main form, each menu with its enabling; watches the key presses of the form's window
// before their shortcuts are looked up.
class ShortcutEnabling : public QObject {
   public:
    explicit ShortcutEnabling(QWidget* frame) : QObject(frame), frame_(frame) {
        setObjectName("ShortcutEnabling");
        qApp->installEventFilter(this);
    }
    void Add(QMenu* menu, std::function<void()> enable) { menus_.push_back({menu, std::move(enable)}); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && InFrame(watched)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence pressed(key->keyCombination());
            for (const auto& [menu, enable] : menus_)
                if (menu != nullptr && HasShortcut(menu, pressed)) enable();
        }
        return QObject::eventFilter(watched, event);
    }

   private:
    bool InFrame(QObject* watched) const {
        if (frame_ == nullptr) return false;
        if (watched->isWidgetType()) return static_cast<QWidget*>(watched)->window() == frame_;
        return watched->isWindowType() && watched == frame_->windowHandle();
    }
    static bool HasShortcut(const QMenu* menu, const QKeySequence& pressed) {
        for (const QAction* item : menu->actions()) {
            if (item->menu() != nullptr && HasShortcut(item->menu(), pressed)) return true;
            for (const QKeySequence& shortcut : item->shortcuts())
                if (shortcut.matches(pressed) == QKeySequence::ExactMatch) return true;
        }
        return false;
    }

    QPointer<QWidget> frame_;
    std::vector<std::pair<QPointer<QMenu>, std::function<void()>>> menus_;
};

}  // namespace

void SetMenuEnabling(MainFormBase* frame, const std::string& menu, std::function<void()> enable) {
    QMenu* shown = frame->Menu(menu);
    if (shown == nullptr) return;
    QObject::connect(shown, &QMenu::aboutToShow, frame, enable);
    auto* watcher = frame->findChild<ShortcutEnabling*>("ShortcutEnabling", Qt::FindDirectChildrenOnly);
    if (watcher == nullptr) watcher = new ShortcutEnabling(frame);
    watcher->Add(shown, std::move(enable));
}
