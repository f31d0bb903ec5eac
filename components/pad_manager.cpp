/*
 * Holds the pad manager's state, one selection per view, and carries out its library changes:
 * adding and removing favourites and deleting custom pads. Each change is made in the pad library
 * first and the custom pads file is rewritten straight after, so a failed write is reported while
 * the change stays in memory for the run. PadManagerRows lists one view at a time, keeping that
 * view's selection.
 */
#include "components/pad_manager.h"

#include "components/pad_library.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_types.h"
#include "layout_document/program_roles.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"

namespace {

PadManagerState g_state;

const char* const kUserRights =
    "If you are running under Windows NT, 2000 or XP Professional, the problem may be related to \"User "
    "rights\".  On these systems, Tracemill requires that the user has \"Administrator\" or \"Power User\" "
    "rights.";

std::string PadText(int32_t index) {
    return GetPadDescription(index, Settings().DisplayUnits, kFalse);
}

}  // namespace

// The caller's failure text opens the message; false lets the caller skip its success message.
bool WriteCustomPadsFileOrReport(const std::string& failure) {
    const int16_t code = WriteCustomPadsFile();
    if (code == 0) return true;
    // What stopped the write, with the file's name, before the general advice.
    platform::MessageBox(failure + "\r\n\r\n" + CallGetFileErrorMessage(code, CustomPadsFilePath()) + "\r\n\r\n" +
                             kUserRights,
                         platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
    return false;
}

PadManagerState& PadManager() {
    return g_state;
}

void ResetPadManagerState() {
    g_state = PadManagerState{};
}

int32_t& PadManagerSelection(int16_t view) {
    // Any view other than custom or favourites reads and writes the library selection.
    if (view == PadManagerView::Custom) return g_state.CustomSelection;
    if (view == PadManagerView::Favourites) return g_state.FavouriteSelection;
    return g_state.LibrarySelection;
}

std::vector<PadListRow> PadManagerRows(int16_t view, int32_t* currentRow) {
    // Small drills of 1..189 tenths are offered only on boards with more than two copper layers.
    const int16_t smallDrills = Board().CopperLayers > 2 ? kTrue : kFalse;
    // No headings; each view turns on only its own source, and with selectFirstIfNone off the
    // current row is -1 when the selection is not in the list.
    return BuildPadNameRows(Settings().DisplayUnits, kFalse, view == PadManagerView::Favourites ? kTrue : kFalse,
                            view == PadManagerView::Library ? kTrue : kFalse,
                            view == PadManagerView::Custom ? kTrue : kFalse, kFalse, smallDrills,
                            PadManagerSelection(view), kFalse, currentRow);
}

void AddPadToFavourites(int32_t index) {
    // -1 is the favourite value; adding a pad twice only warns and writes nothing.
    if (PadLibraryEntryAt(index).Favourite == -1) {
        platform::MessageBox("The pad:\r\n\r\n    " + PadText(index) +
                                 "\r\n\r\nis already included in your favorites list.",
                             platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
        return;
    }
    SetPadFavourite(index, -1);
    // The selection is set before the write, so the favourites view shows the pad even when the
    // write fails; a failure skips the confirmation.
    g_state.FavouriteSelection = index;
    if (!WriteCustomPadsFileOrReport("Failed to save the \"Favorite pads\" file.")) return;
    platform::MessageBox("The pad:\r\n\r\n    " + PadText(index) + "\r\n\r\nhas been added to your favorites list.",
                         platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Information);
}

void RemovePadFromFavourites(int32_t index) {
    SetPadFavourite(index, 0);
    // Written at once, so that the removal outlives the run even when no other change follows.
    WriteCustomPadsFileOrReport("Failed to save the \"Favorite pads\" file.");
}

bool DeleteCustomPad(int32_t index) {
    if (platform::MessageBox("Delete pad:\r\n\r\n    " + PadText(index), platform::ProgramName(),
                             platform::Buttons::OkCancel, platform::Icon::Question,
                             platform::Answer::Cancel) != platform::Answer::Ok)
        return false;
    // The slot is freed whatever the write returns, and true follows once the user confirmed, so
    // the caller refreshes its list.
    FreePadLibrarySlot(index);
    WriteCustomPadsFileOrReport("Failed to update the \"Custom pad\" library file.");
    return true;
}
