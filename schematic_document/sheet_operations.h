// The sheet level of the schematic: new sheets with their page border and title block, deleting,
// renaming and moving the live sheet, and the Sheet menu's commands that need no dialog. Owns the
// date the title block shows when one is fixed.
#pragma once

#include <cstdint>
#include <string>

namespace wiremill {

// 0 added; -1 refused when 30 sheets exist. A page size code of 0 adds no border and no title block.
int16_t AddNewSheetWithPage(const std::string& name, int16_t pageSize);
// Removes the live sheet and its items; the first sheet left becomes live, or a new one is added.
void DeleteCurrentSheet();
// False when the name is empty, longer than 30 characters or taken by another sheet.
bool RenameCurrentSheet(const std::string& name);
void MoveCurrentSheetRight();
void MoveCurrentSheetLeft();

// The title block with its lower right corner at the point (mils): a plain group of a rectangle and
// five lines, and six texts outside it.
void AddTitleBlock(int32_t x, int32_t y);
// The date the title block shows: the system's short date, or the given text while one is fixed.
void SetFixedTitleBlockDate(const std::string& date);  // "" returns to the clock
std::string TitleBlockDate();

// Why a name typed for the live sheet (blanks already trimmed) is refused, "" when it is accepted;
// the icon flag is set for the refusals shown with a warning icon.
std::string SheetRenameRefusal(const std::string& name, bool* warningIcon);

void AddSheetCommand();
void DeleteSheetCommand();
void MoveSheetTabLeftCommand();
void MoveSheetTabRightCommand();
// Whether the Sheet menu's move entries apply to the live sheet.
bool CanMoveSheetTabLeft();
bool CanMoveSheetTabRight();

}  // namespace wiremill
