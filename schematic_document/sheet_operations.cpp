/*
 * Runs the sheet-level edits of the schematic on top of the sheet bank: adding a sheet with an
 * optional page border and title block, deleting, renaming and reordering the live sheet, and the
 * menu commands that wrap them. The edits clear the undo list once they go through, and the
 * command wrappers then set the document's Modified flag to -1. The title block is a group made of
 * a rectangle and five lines, plus separate texts. Its date text comes either from a fixed string
 * or from the local clock.
 */
#include "schematic_document/sheet_operations.h"

#include <cmath>
#include <ctime>

#include "layout_document/undo.h"
#include "platform/message_box.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/grouping.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/page_sizes.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"

namespace wiremill {

namespace {

// Both RenameCurrentSheet and SheetRenameRefusal refuse names longer than this, so the dialog's
// check and the edit agree.
constexpr size_t kMaxSheetNameLength = 30;
// While not empty, TitleBlockDate hands out this text instead of reading the clock.
std::string g_fixedDate;

// Finds the live sheet's 1-based position by comparing each sheet's name with the live one, and
// returns 0 when no name matches.
int32_t LivePosition() {
    for (int32_t n = 1; n <= SheetCount(); ++n) {
        if (GetSheetNameAt(n) == LiveSheetName()) return n;
    }
    return 0;
}

// Adds a text record with orientation 1 and weight 1 at (x, y) and returns the new entry's slot,
// which AddTitleBlock uses to read the date text back.
int32_t AddText(const std::string& text, int32_t height, int32_t x, int32_t y) {
    SchematicTextRecord t;
    t.Text = text;
    t.Height = height;
    t.Orientation = 1;
    t.Weight = 1;
    t.X = x;
    t.Y = y;
    return AddTextToLayout(t);
}

}  // namespace

int16_t AddNewSheetWithPage(const std::string& name, int16_t pageSize) {
    // A refused sheet returns here, before the undo list is cleared, so the undo history stays as
    // it was.
    if (!AddNewSheet(name)) return -1;
    if (pageSize != 0) {
        int32_t width = 0;
        int32_t height = 0;
        GetPageSize(pageSize, &width, &height);
        AddPagePerimeter();
        ResizePagePerimeter(width, height);
        // The title block's lower right corner sits 1050 mils in from the page edges; on a page
        // 11000 by 8500 it lands at (9950, 7450).
        AddTitleBlock(width - 1050, height - 1050);
    }
    ClearUndoList();
    return 0;
}

void DeleteCurrentSheet() {
    // When the bank will not delete the live sheet, every sheet is dropped and a fresh one with
    // the default page size is added in its place.
    if (!DeleteLiveSheet()) {
        DeleteAllSheets();
        AddNewSheetWithPage(GetNextFreeSheetName(), DefaultPageSize());
    }
    ClearUndoList();
}

bool RenameCurrentSheet(const std::string& name) {
    // The length is checked before the bank sees the name; a refused rename leaves the undo list
    // untouched.
    if (name.size() > kMaxSheetNameLength || !RenameLiveSheet(name)) return false;
    ClearUndoList();
    return true;
}

void MoveCurrentSheetRight() {
    MoveLiveSheet(1);
    ClearUndoList();
}

void MoveCurrentSheetLeft() {
    MoveLiveSheet(-1);
    ClearUndoList();
}

void SetFixedTitleBlockDate(const std::string& date) { g_fixedDate = date; }

std::string TitleBlockDate() {
    if (!g_fixedDate.empty()) return g_fixedDate;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64] = {};
    // The "%x" format gives the locale's short date, read from a local copy that localtime_r
    // fills.
    std::strftime(text, sizeof text, "%x", &local);
    return text;
}

void AddTitleBlock(int32_t x, int32_t y) {
    // The selection is cleared first and each shape is selected as it is added, so
    // GroupSelectedItems groups exactly the frame and the five lines.
    ClearSelection();
    SchematicRectRecord frame;
    frame.InUse = 1;
    frame.Left = x - 3500;
    frame.Top = y - 900;
    frame.Right = x;
    frame.Bottom = y;
    SelectEntryWithGroup(AddRectToLayout(frame));
    // The first two lines cross the frame 600 and 300 above its bottom edge. The two uprights
    // split the bottom 300 band into thirds of the 3500 width, and the last line halves the middle
    // third at 150.
    const int32_t lines[5][4] = {{x - 3500, y - 600, x, y - 600},
                                 {x - 3500, y - 300, x, y - 300},
                                 {x - 2333, y - 300, x - 2333, y},
                                 {x - 1167, y - 300, x - 1167, y},
                                 {x - 2333, y - 150, x - 1167, y - 150}};
    for (const auto& l : lines) {
        SchematicLineRecord line;
        line.InUse = 1;
        line.X1 = l[0];
        line.Y1 = l[1];
        line.X2 = l[2];
        line.Y2 = l[3];
        SelectEntryWithGroup(AddLineToLayout(line));
    }
    GroupSelectedItems(SchematicGroupKind::Plain);
    // Cleared again so that the texts added next stay outside the group.
    ClearSelection();
    AddText("Company Name", 125, x - 2475, y - 800);
    AddText("Schematic Name", 125, x - 2600, y - 500);
    AddText("Designer's name", 70, x - 3450, y - 175);
    AddText("Page # or name", 70, x - 1075, y - 175);
    AddText("Rev 1.0", 60, x - 1975, y - 250);
    const int32_t date = AddText(TitleBlockDate(), 60, x - 1750, y - 100);
    gdi::Point topLeft;
    gdi::Point bottomRight;
    // The date is first placed at x - 1750, then measured and moved left by half its width, which
    // centres it on x - 1750. A text 400 wide ends with X = x - 1950.
    GetTextAbsRect(EntryAt(date).RecordIndex, &topLeft, &bottomRight);
    SchematicTextRecord t = TextRecordAt(EntryAt(date).RecordIndex);
    const double width = bottomRight.x - topLeft.x;
    t.X = static_cast<int32_t>(std::nearbyint(x - 1750 - width / 2));
    ReplaceText(date, t);
}

std::string SheetRenameRefusal(const std::string& name, bool* warningIcon) {
    *warningIcon = true;
    if (name.empty()) return "Can not rename the sheet.  Enter a new name in the \"To\" field.";
    if (name.size() > kMaxSheetNameLength) return "Can not rename the sheet.  The sheet name is too long.";
    *warningIcon = false;
    // The flag is cleared before this test, so only the empty and too-long refusals carry the
    // warning icon. The live sheet's own name passes, so keeping the same name is accepted.
    if (name != LiveSheetName() && IsSheetNameUsed(name)) return "Can not rename the sheet.  That name is already used.";
    return "";
}

void AddSheetCommand() {
    if (AddNewSheetWithPage(GetNextFreeSheetName(), DefaultPageSize()) != 0) {
        platform::MessageBox("Can not add more sheets.  The maximum number of sheets has been exceeded.", "Wiremill",
                             platform::Buttons::Ok, platform::Icon::None);
    }
    SchematicDocument().Modified = -1;
}

void DeleteSheetCommand() {
    const platform::Answer answer =
        platform::MessageBox("Delete the sheet \"" + LiveSheetName() + "\" and all of its contents?", "Wiremill",
                             platform::Buttons::OkCancel, platform::Icon::Question, platform::Answer::Cancel);
    // Cancel is the default answer, and anything but Ok leaves the sheet and the Modified flag as
    // they were.
    if (answer != platform::Answer::Ok) return;
    DeleteCurrentSheet();
    SchematicDocument().Modified = -1;
}

void MoveSheetTabLeftCommand() {
    MoveCurrentSheetLeft();
    SchematicDocument().Modified = -1;
}

void MoveSheetTabRightCommand() {
    MoveCurrentSheetRight();
    SchematicDocument().Modified = -1;
}

bool CanMoveSheetTabLeft() { return LivePosition() > 1; }
bool CanMoveSheetTabRight() { return LivePosition() < SheetCount(); }

}  // namespace wiremill
