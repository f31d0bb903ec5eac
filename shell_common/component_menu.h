// The Component menu's commands and the enabling of its items: turning and flipping the selection,
// grouping the selection into a component after its checks, saving a custom component, the component
// properties of the selection, and the component manager, information and pad manager dialogs.
#pragma once

#include <cstdint>
#include <vector>

#include "layout_document/geometry.h"

struct ProgramRoles;

// The roles this module answers: the pad type a new pad becomes.
void AddComponentMenuRoles(ProgramRoles& roles);

void UpdateComponentMenuItems();

void FlipSelectionRightToLeftCommand();
void GroupSelectionAsComponent();
void SaveCustomComponentCommand();
void ShowComponentPropertiesOfSelection();
void ShowComponentManagerCommand();
void ShowComponentInfoCommand();
void ShowPadManager();
// The pad tool bar's "Create new pad..." button.
void CreateNewPadFromToolbar();

// The live entries of the selection, in selection order.
std::vector<int32_t> LiveSelectedEntries();

// Whether the selection may become a component: the refusals and pin-number questions.
bool CheckItemsCanBeGroupedAsComponent();
// The selection's reference point: the first selected pad numbered 1, else the last selected pad, else
// the last text anchor, rectangle corner, line end or arc centre; (0, 0) when none.
Point GetSelectionRefPoint();
