#include "shell_common/menu_table.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "shell_common/main_form.h"

using menu_rows::MenuRow;
using menu_rows::Row;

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
                open.push_back(menu);
                break;
            }
            case Row::Submenu: {
                QMenu* menu = open.back()->addMenu(caption);
                frame->AddMenu(r.name, menu);
                frame->AddMenuItem(r.name, menu->menuAction());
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
                    QObject::connect(item, &QAction::triggered, frame, [run = r.run] { run(); });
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
