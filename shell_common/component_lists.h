// The pad and component lists of the pad and component tool bars, filled from the pad library and the
// component name lists and favourites, and the program roles through which the drawing window's
// placing tools and the component modules reach the tool bars, the folders and help.
#pragma once

#include <cstdint>
#include <string>

// Refills PadTypesLB and selects the row of the pad index, else the first heading.
void FillPadList(int32_t padIndex);
// Refills CompTypesLB and selects the row of the component, else the first heading.
void FillComponentList(const std::string& name, int16_t source);
// The text bar's text box without surrounding blanks, the height list's chosen mils (0 with none
// chosen) and the style.
void GetToolbarTextChoices(std::string* text, int32_t* height, int16_t* style);

// Fills the components-and-pads roles and the placing tools' roles of the installed program roles.
struct ProgramRoles;
void AddComponentRoles(ProgramRoles& roles);
