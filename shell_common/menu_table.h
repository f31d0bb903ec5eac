// The menus of a main form as a table: a menu opens a block of rows up to its EndMenu, items name
// their command, "-" rows are separators. BuildMenusFromTable puts the menus on the form's menu bar
// (the popup menu, named "PopupMnu", stays off it) and registers every menu and item by name; an
// item without a command is shown disabled and listed, so nothing pretends to work. A picked item
// closes every open menu and has the window drawn again before its command runs.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class MainFormBase;

namespace menu_rows {

enum class Row { Menu, Submenu, EndMenu, Item, Separator };

struct MenuRow {
    Row row;
    const char* name;
    const char* caption;
    const char* shortcut;
    void (*run)();
};

constexpr MenuRow M(const char* name, const char* caption) {
    return {Row::Menu, name, caption, "", nullptr};
}
constexpr MenuRow S(const char* name, const char* caption) {
    return {Row::Submenu, name, caption, "", nullptr};
}
constexpr MenuRow E() {
    return {Row::EndMenu, "", "", "", nullptr};
}
constexpr MenuRow I(const char* name, const char* caption, void (*run)() = nullptr, const char* key = "") {
    return {Row::Item, name, caption, key, run};
}
constexpr MenuRow Sep(const char* name) {
    return {Row::Separator, name, "-", "", nullptr};
}

}  // namespace menu_rows

// Builds the rows onto the form; the names of the items without a command go to withoutCommand.
void BuildMenusFromTable(MainFormBase* frame, const menu_rows::MenuRow* rows, size_t count,
                         std::vector<std::string>* withoutCommand);

// Runs enable when the named menu opens, and also just before a key that is the shortcut of one of its
// items is dispatched in the form's window: a shortcut acts on the state at the moment it is pressed,
// not on the state the menu was last opened with.
void SetMenuEnabling(MainFormBase* frame, const std::string& menu, std::function<void()> enable);
