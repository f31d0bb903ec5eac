#include "shell_common/menu_table.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegion>
#include <QWindow>

#include <vector>

#include "shell_common/main_form.h"

using menu_rows::MenuRow;
using menu_rows::Row;

namespace {

// The screen areas of the table's menus that have closed since the last command ran: a picked item's
// menu closes before the item's command is called, a shortcut's command has no menu to clear away.
std::vector<QRect>& ClosedMenuAreas() {
    static std::vector<QRect> areas;
    return areas;
}

// Draws the form again where the menus were, at once. The opaque widgets (the tool bars, the drawing
// window) are drawn only when they themselves are marked: a repaint of the form alone would leave the
// menu's picture on them. So every shown widget under the areas is marked first, and the one repaint
// then draws them all.
void RepaintUnder(QWidget* frame, const std::vector<QRect>& screenAreas) {
    QRegion screen;
    for (const QRect& area : screenAreas) screen += area;
    for (QWidget* widget : frame->findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisible()) continue;
        const QRegion under = screen.translated(-widget->mapToGlobal(QPoint(0, 0))) & widget->rect();
        if (!under.isEmpty()) widget->update(under);
    }
    const QRegion under = screen.translated(-frame->mapToGlobal(QPoint(0, 0))) & frame->rect();
    if (!under.isEmpty()) frame->repaint(under);
}

// Before an item's command runs: every menu still open closes (a command on a large board may keep the
// program from drawing for a while), and where a menu was, the window with its tool bars is drawn
// again at once, so that no menu is left standing on the screen while the command works.
void CloseMenusForCommand(QWidget* frame) {
    std::vector<QRect>& areas = ClosedMenuAreas();
    // One popup closes at a time, the innermost first; the count bounds a popup that stays open.
    for (int open = 0; open < 16; ++open) {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr) break;
        areas.push_back(popup->geometry());
        popup->close();
    }
    if (!areas.empty() && frame != nullptr && frame->isVisible()) RepaintUnder(frame, areas);
    areas.clear();
}

void WatchMenuClosing(QMenu* menu) {
    QObject::connect(menu, &QMenu::aboutToHide, menu,
                     [menu] { ClosedMenuAreas().push_back(menu->geometry()); });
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
