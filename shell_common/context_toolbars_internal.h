// What the two halves of the context tool bar module share: the button table and the procedures that
// put a button of the table on a bar. Only context_toolbars.cpp and context_toolbar_buttons.cpp use it.
#pragma once

#include <cstdint>
#include <string>

struct ToolbarButtonDef {
    const char* Key;
    int16_t Image;
    int16_t Style;
    const char* ToolTip;
};

const ToolbarButtonDef* FindToolbarButtonDef(const std::string& key);
int32_t ToolbarPlaceholderStartWidth(const std::string& key);
// Appends the table's button of this key (a placeholder takes its start width) or a separator.
void AddToolbarButton(int16_t bar, const std::string& key);
void AddToolbarSeparator(int16_t bar);
