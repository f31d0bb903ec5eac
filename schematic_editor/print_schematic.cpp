/*
 * Prints the schematic. PrintSchematic shows the shared print dialog, saves the printer settings
 * and opens one print run, then prints the live sheet or each sheet by position, copy after copy.
 * PrintPageKeepingView wraps PrintSchematicPage, which centres the layout extents on the printable
 * area, draws them into a white off-screen bitmap and hands that to the run, adding the footer
 * when the setting asks. For the whole run painting is suppressed and the print colours apply.
 * Afterwards the colours, the painting flag, the live sheet and the cursor come back, and any
 * failure shows one warning.
 */
#include "schematic_editor/print_schematic.h"

#include <memory>

#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"
#include "shell_common/print_layout.h"
#include "shell_common/print_frm.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "platform/print_jobs.h"
#include "platform/printers.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_drawing.h"
#include "schematic_editor/main_frm.h"
#include "schematic_editor/print_colors.h"
#include "schematic_editor/settings.h"

namespace wiremill {

namespace {

// One page with the view borrowed: the zoom and scroll offsets come back, the items rescaled.
int16_t PrintPageKeepingView(platform::PrintRun& run, int16_t enlargeToFit) {
    // PrintSchematicPage sets the zoom and scroll for the page, so they are saved here and put
    // back after it.
    const float zoom = View().Zoom;
    const int32_t scrollX = View().ScrollX;
    const int32_t scrollY = View().ScrollY;
    const int16_t result = PrintSchematicPage(run, enlargeToFit);
    View().Zoom = zoom;
    View().ScrollX = scrollX;
    View().ScrollY = scrollY;
    // Rescales the items to the restored zoom so the screen matches it again.
    CallRescaleLayout();
    return result;
}

}  // namespace

std::string PrintFooterText() {
    return SchematicDocument().FilePath + "  -  " + LiveSheetName();
}

void PrintFooterLine(platform::PrintRun& run, int32_t pageWidth, int32_t pageHeight) {
    PrintPageFooter(run, PrintFooterText(), {pageWidth, pageHeight, 0, 0});
}

int16_t PrintSchematicPage(platform::PrintRun& run, int16_t enlargeToFit) {
    const platform::PrintPageArea area = run.Area();
    // An unusable printable area fails before any page is begun.
    if (!PrintAreaIsUsable(area)) return -1;
    Rect extents = GetLayoutExtents();
    // A sheet with nothing counted (not even a page border) prints as an empty page.
    if (extents.left > extents.right || extents.top > extents.bottom) extents = {0, 0, 0, 0};
    CentreExtentsOnPrintPage(extents, area, enlargeToFit);

    // A page that cannot begin fails before any bitmap is made.
    if (!run.BeginPage()) return -1;
    // The sheet is drawn off-screen into a page-sized bitmap, whitened first so undrawn parts
    // print white.
    gdi::HBITMAP page = gdi::CreateCompatibleBitmap(gdi::HDC{}, area.Width, area.Height);
    gdi::HDC surface = gdi::CreateCompatibleDC(gdi::HDC{});
    gdi::HBITMAP previous = gdi::SelectObject(surface, page);
    gdi::PatBlt(surface, 0, 0, area.Width, area.Height, gdi::Rop3::Whiteness);
    // The whole page in canvas pixels: it holds the extents, and items on a sheet of no height or width
    // (a single line) still meet it.
    const Rect pageClip{View().ScrollX, View().ScrollY, View().ScrollX + area.Width, View().ScrollY + area.Height};
    DrawLayout(surface, pageClip, kFalse, kFalse, kFalse, kFalse, kTrue);
    // The previous bitmap goes back into the DC before the DC is deleted, and the page bitmap is
    // deleted only after the run has drawn it.
    gdi::SelectObject(surface, previous);
    gdi::DeleteDC(surface);
    run.DrawPicture(page);
    gdi::DeleteObject(page);
    // The footer is printed after the picture, on the same page, before the page ends.
    if (Settings().PrintPageFooter != kFalse) PrintFooterLine(run, area.Width, area.Height);
    return run.EndPage() ? 0 : -1;
}

void PrintSchematic() {
    PrintJobOptions request;
    request.Schematic = true;
    request.EnlargeToFit = kFalse;
    request.Copies = 1;
    ShowPrintFrm(MainWindow(), &request);
    if (request.Cancelled) return;
    SavePrinterSettings();
    platform::DoEvents();

    const std::unique_ptr<platform::PrintRun> run = OpenSettingsPrintRun(SchematicDocument().FilePath, false);  // each sheet a job of its own
    // A run that could not open ends the command without a message.
    if (run == nullptr) return;

    SetBusyCursor(kTrue);
    // The painting flag is saved and restored, not cleared, so a caller that had painting
    // suppressed keeps it suppressed.
    const int16_t painting = View().PaintingSuppressed;
    View().PaintingSuppressed = kTrue;
    SetPrintColors();
    bool failed = false;
    if (request.AllSheets != kFalse) {
        const std::string current = LiveSheetName();
        for (int16_t copy = 1; copy <= request.Copies && !failed; ++copy) {
            // Positions count from 1 until GetSheetNameAt gives an empty name; the first failed
            // page stops this loop and the copies loop.
            for (int32_t position = 1; !failed; ++position) {
                const std::string name = GetSheetNameAt(position);
                if (name.empty()) break;
                SwitchToSheet(name);
                // Each sheet is printed with nothing selected.
                ClearSelection();
                failed = PrintPageKeepingView(*run, request.EnlargeToFit) != 0;
            }
        }
        // The sheet that was live before printing comes back, rescaled to the restored view.
        SwitchToSheet(current);
        CallRescaleLayout();
    } else {
        ClearSelection();
        for (int16_t copy = 1; copy <= request.Copies && !failed; ++copy)
            failed = PrintPageKeepingView(*run, request.EnlargeToFit) != 0;
    }
    // Finish runs even after a failed page, and its own failure also counts as failed.
    if (!run->Finish()) failed = true;
    ApplyDrawingColors();
    View().PaintingSuppressed = painting;
    SetBusyCursor(kFalse);
    CallRepaintDirtyRect();
    // One warning covers every failure, whether of a page or of finishing the run.
    if (failed)
        platform::MessageBox(PrintFailedMessage(*run), "Wiremill", platform::Buttons::Ok,
                             platform::Icon::Warning);
}

}  // namespace wiremill
