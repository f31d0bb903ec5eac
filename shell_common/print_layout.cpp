/*
 * Prints the layout from the print dialog's choices. The choices are saved first. The layout's
 * extents are then scaled and centred on the printer's page, one page picture is rendered, and
 * that picture is handed to the print run once per copy, with an optional footer naming the file
 * and layers. The view's zoom and scroll are changed for the render and restored afterwards
 * through the saved view state. A failed page or finish ends in one warning that names the device
 * and, for a PDF file, what stopped the writer.
 */
#include "shell_common/print_layout.h"

#include <algorithm>

#include "drawing_window/render.h"
#include "layout_document/editor_settings.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/view_transform.h"
#include "shell_common/main_form.h"
#include "shell_common/settings.h"
#include "shell_common/print_frm.h"
#include "netlist_export/image_export.h"
#include "netlist_export/print_colors.h"
#include "platform/app_identity.h"
#include "platform/events.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/print_jobs.h"
#include "platform/printers.h"

namespace {

constexpr double kFooterPoints = 11;
constexpr int32_t kFooterLift = 10;  // device pixels above the printable area's bottom

void Warn(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
}

DrawLayoutFlags PrintFlags(const PrintJobOptions& o) {
    DrawLayoutFlags f;
    f.DrawTopCopper = o.TopCopper;
    f.DrawBottomCopper = o.BottomCopper;
    f.DrawSilkscreen = o.Silkscreen;
    f.DrawSilkscreenWithPads = o.SilkscreenPadsOnly;
    // Holes are drawn only when inner plane connection marks are not printed; planes are always
    // drawn.
    f.DrawHoles = o.InnerConnections != 0 ? kFalse : kTrue;
    f.DrawPlaneConnectionMarks = o.InnerConnections;
    f.DrawPlanes = kTrue;
    return f;
}

// The page of device pixels drawn by the renderer; white where nothing is drawn.
gdi::HBITMAP RenderPage(const platform::PrintPageArea& area, const Rect& clip, const DrawLayoutFlags& flags) {
    // Creates a memory device context and a bitmap of the page's pixel size, paints the bitmap
    // white and draws the layout into it. The bitmap is then unselected so the context can be
    // deleted; the caller owns the returned bitmap and deletes it.
    gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC{});
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(gdi::HDC{}, area.Width, area.Height);
    gdi::HBITMAP previous = gdi::SelectObject(dc, bitmap);
    gdi::PatBlt(dc, 0, 0, area.Width, area.Height, gdi::Rop3::Whiteness);
    DrawLayout(dc, kTrue, clip, flags);
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    return bitmap;
}

}  // namespace

float ComputePrintZoom(const Rect& e, int32_t pageWidthMils, int32_t pageHeightMils, int32_t ppiX, int32_t ppiY,
                       int16_t enlargeToFit) {
    const int32_t width = e.right - e.left;
    const int32_t height = e.bottom - e.top;
    // Extents larger than the page less the margin in either direction are always scaled down;
    // otherwise scaling happens only with enlargeToFit.
    const bool fit = width > pageWidthMils - kPrintMarginMils || height > pageHeightMils - kPrintMarginMils ||
                     enlargeToFit != 0;
    // Actual size is ppiX / 1000 printer pixels per mil, so at 600 ppi the zoom is 0.6.
    const double actual = ppiX / 1000.0;
    // A side of no length sets no limit (a line across fits by its width alone), and extents without
    // any size print at actual size: nothing is divided by zero.
    if (!fit || (width <= 0 && height <= 0)) return static_cast<float>(actual);
    const auto limit = [](int32_t pageMils, int32_t size, int32_t ppi) {
        return static_cast<float>(static_cast<double>(pageMils - kPrintMarginMils) / size * ppi / 1000.0);
    };
    if (width <= 0) return limit(pageHeightMils, height, ppiY);
    if (height <= 0) return limit(pageWidthMils, width, ppiX);
    // Taking the smaller of the two limits keeps both sides on the page. Example at 600 ppi with
    // 7500 usable mils across: extents 15000 mils wide give 7500 / 15000 * 600 / 1000 = 0.3.
    return std::min(limit(pageWidthMils, width, ppiX), limit(pageHeightMils, height, ppiY));
}

std::string PrintFooterText(const std::string& path, int16_t top, int16_t bottom, int16_t silkscreen,
                            int16_t silkscreenPadsOnly) {
    std::string layers;
    const auto add = [&](int16_t flag, const char* name) {
        if (flag == 0) return;
        if (!layers.empty()) layers += ", ";
        layers += name;
    };
    // Layers are listed in this order, separated by commas, and with none the text ends in "  ()".
    // Example: top and silkscreen give "path  (Silkscreen, Top layer)".
    add(silkscreen, "Silkscreen");
    add(top, "Top layer");
    add(bottom, "Bottom layer");
    add(silkscreenPadsOnly, "Silkscreen & pads");
    return path + "  (" + layers + ")";
}

std::unique_ptr<platform::PrintRun> OpenSettingsPrintRun(const std::string& documentPath, bool pagesInOneJob) {
    const EditorSettings& s = Settings();
    platform::PrintRunSettings setup;
    setup.PagesInOneJob = pagesInOneJob;
    setup.DeviceName = s.PrinterName;
    setup.Orientation = s.PrinterOrientation;
    setup.PaperSize = s.PrinterPaperSize;
    setup.PaperBin = s.PrinterPaperSource;
    // A printer that writes a PDF file needs the path first. Cancelling that dialog returns null,
    // and the caller then stops without a message.
    if (platform::PrintsToPdfFile(setup.DeviceName)) {
        setup.PdfPath = AskPrintPdfPath(documentPath);
        if (setup.PdfPath.empty()) return nullptr;
    }
    return platform::OpenPrintRun(setup);
}

bool PrintAreaIsUsable(const platform::PrintPageArea& area) {
    return area.Width >= 1 && area.Height >= 1 && area.DpiX >= 1 && area.DpiY >= 1;
}

Rect CentreExtentsOnPrintPage(const Rect& extents, const platform::PrintPageArea& area, int16_t enlargeToFit) {
    // Converts the printable area from pixels and resolution to mils: 4800 pixels at 600 dpi give
    // 8000 mils.
    const int32_t pageWidthMils = RoundHalfEven(static_cast<double>(area.Width) / area.DpiX * 1000.0);
    const int32_t pageHeightMils = RoundHalfEven(static_cast<double>(area.Height) / area.DpiY * 1000.0);
    const float zoom = ComputePrintZoom(extents, pageWidthMils, pageHeightMils, area.DpiX, area.DpiY, enlargeToFit);
    // The zoom is stored in the view and the layout rescaled, so that the clip below is in the
    // same pixel scale as the render.
    View().Zoom = zoom;
    CallRescaleLayout();
    const double z = zoom;
    const Rect clip{RoundHalfEven(z * extents.left), RoundHalfEven(z * extents.top), RoundHalfEven(z * extents.right),
                    RoundHalfEven(z * extents.bottom)};
    // Scrolls so that the clip's centre lands on the page's centre. Example: a clip from 100 to
    // 1100 across on a 4800 pixel page gives 600 - 2400 = -1800.
    View().ScrollX = RoundHalfEven((clip.left + clip.right) / 2.0 - area.Width / 2.0);
    View().ScrollY = RoundHalfEven((clip.top + clip.bottom) / 2.0 - area.Height / 2.0);
    return clip;
}

void PrintPageFooter(platform::PrintRun& run, const std::string& text, const platform::PrintPageArea& area) {
    int32_t width = 0;
    int32_t height = 0;
    run.MeasureText(text, kFooterPoints, &width, &height);
    // The footer is centred across the page and lifted kFooterLift pixels above the bottom of the
    // printable area.
    run.DrawText(area.Width / 2 - width / 2, area.Height - height - kFooterLift, text, kFooterPoints);
}

std::string PrintFailedMessage(const platform::PrintRun& run) {
    std::string text = "Printing to \"" + run.DeviceName() + "\" failed.";
    const std::string pdf = run.PdfPath();
    if (pdf.empty()) return text;
    // What stopped the writer, naming the file; a PDF the printer could not draw names the file alone.
    const std::string told = DescribeFileReplaceFailure(pdf, run.PdfWriteResult());
    // When the failure cannot be described, the message falls back to naming the file alone.
    return text + "\n\n" + (told.empty() ? "The file \"" + pdf + "\" can not be written." : told);
}

void PrintLayout() {
    PrintJobOptions options;
    ShowPrintFrm(MainForm(), &options);
    if (options.Cancelled) return;
    // Saved straight after the dialog, so the choices are kept even when printing fails later.
    SavePrinterSettings();
    platform::DoEvents();
    // The layout is drawn with nothing selected.
    ClearSelection();
    CallRepaintDirtyRect();

    Rect extents;
    GetLayoutExtents(&extents);
    // Extents with left beyond right, or top beyond bottom, mean an empty layout.
    if (extents.left > extents.right || extents.top > extents.bottom) {
        Warn("There is nothing to print: the layout is empty.");
        return;
    }
    const std::unique_ptr<platform::PrintRun> run = OpenSettingsPrintRun(Document().FilePath, true);  // the copies are pages of one job
    if (run == nullptr) return;
    const platform::PrintPageArea area = run->Area();
    // An area without pixels or resolution skips drawing; ok stays false and the failure warning
    // follows.
    bool ok = PrintAreaIsUsable(area);
    if (ok) {
        const SavedViewState saved = SaveViewForRender();
        View().PaintingSuppressed = kTrue;
        SetPrintColors(Settings().PrintInColor,
                       options.TopCopper != 0 || options.SilkscreenPadsOnly != 0 ? kTrue : kFalse);
        Settings().RgbBackground = gdi::Rgb(255, 255, 255);
        const Rect clip = CentreExtentsOnPrintPage(extents, area, options.EnlargeToFit);
        const std::string footer = PrintFooterText(Document().FilePath, options.TopCopper, options.BottomCopper,
                                                   options.Silkscreen, options.SilkscreenPadsOnly);
        // The page is rendered once, and the same bitmap is drawn for every copy.
        const gdi::HBITMAP page = RenderPage(area, clip, PrintFlags(options));
        for (int copy = 1; ok && copy <= options.Copies; ++copy) {
            // The first page that fails to begin or end stops the remaining copies.
            ok = run->BeginPage();
            if (!ok) break;
            run->DrawPicture(page);
            if (Settings().PrintPageFooter != 0) PrintPageFooter(*run, footer, area);
            ok = run->EndPage();
        }
        gdi::DeleteObject(page);
        RestoreViewAfterRender(saved);
    }
    // Finish is called in every case, including when no page was drawn.
    const bool finished = run->Finish();
    if (!ok || !finished) Warn(PrintFailedMessage(*run));
}
