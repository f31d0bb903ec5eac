/*
 * Prints the whole layout onto one page. PrintLayout takes the job options from the print dialog,
 * picks the printer and paper, then changes the shared view (zoom, scroll, print colours and a
 * white background) so the layout's extents fit and sit centred. It renders one page image through
 * the drawing routines and draws that image once per copy, with an optional footer line. The view
 * is saved before these changes and restored at the end. ComputePrintZoom and PrintFooterText do
 * their work from their arguments alone.
 */
#include "layout_shell/print_layout.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "drawing_window/render.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/view_transform.h"
#include "layout_shell/main_frm.h"
#include "layout_shell/settings.h"
#include "netlist_export/dialogs/print_frm.h"
#include "netlist_export/image_export.h"
#include "netlist_export/print_colors.h"
#include "platform/app_identity.h"
#include "platform/events.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/printers.h"

namespace {

// Pages are drawn at this resolution: sharp on paper, and a page of printer pixels stays a few tens
// of megabytes.
constexpr int kPrintResolution = 300;
// The footer's font size, in points.
constexpr double kFooterPoints = 11;
constexpr int kFooterLift = 10;  // printer pixels above the printable area's bottom

void Warn(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
}

// The printer of the saved name (the last match wins), or the system's default; the PDF entry asks
// for its file. False when the PDF file dialog was cancelled.
bool ChoosePrinter(QPrinter* printer, std::string* deviceName) {
    const std::string& saved = Settings().PrinterName;
    if (saved == platform::kPdfPrinterName) {
        const std::string path = AskPrintPdfPath(Document().FilePath);
        if (path.empty()) return false;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(path));
        *deviceName = saved;
        return true;
    }
    QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        if (info.printerName().toStdString() == saved) chosen = info;
    if (!chosen.isNull()) printer->setPrinterName(chosen.printerName());
    *deviceName = printer->printerName().toStdString();
    if (chosen.isNull()) {
        // No printer at all: the PDF file is the only way out.
        printer->setOutputFormat(QPrinter::PdfFormat);
    }
    return true;
}

// Orientation and paper size, each on its own; a value the printer refuses is ignored.
void SetUpPage(QPrinter* printer) {
    const EditorSettings& s = Settings();
    // Orientation setting 2 means landscape; every other value means portrait.
    printer->setPageOrientation(s.PrinterOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (s.PrinterPaperSize > 0) {
        // The stored number is read as a Windows paper size code. Codes that Qt cannot match come
        // back as Custom, and the printer's own size stays.
        const QPageSize::PageSizeId id = QPageSize::id(static_cast<int>(s.PrinterPaperSize));
        if (id != QPageSize::Custom) printer->setPageSize(QPageSize(id));
    }
}

DrawLayoutFlags PrintFlags(const PrintJobOptions& o) {
    DrawLayoutFlags f;
    f.DrawTopCopper = o.TopCopper;
    f.DrawBottomCopper = o.BottomCopper;
    f.DrawSilkscreen = o.Silkscreen;
    f.DrawSilkscreenWithPads = o.SilkscreenPadsOnly;
    // Holes and plane connection marks exclude each other: with inner connections on, the marks
    // replace the holes.
    f.DrawHoles = o.InnerConnections != 0 ? kFalse : kTrue;
    f.DrawPlaneConnectionMarks = o.InnerConnections;
    f.DrawPlanes = kTrue;
    return f;
}

// The page of printer pixels drawn by the renderer; white where nothing is drawn.
QImage RenderPage(int width, int height, const Rect& clip, const DrawLayoutFlags& flags) {
    gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC{});
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(gdi::HDC{}, width, height);
    gdi::HBITMAP previous = gdi::SelectObject(dc, bitmap);
    gdi::PatBlt(dc, 0, 0, width, height, gdi::Rop3::Whiteness);
    DrawLayout(dc, kTrue, clip, flags);
    // The previous bitmap is selected back into the context before the new bitmap's bits are read.
    gdi::SelectObject(dc, previous);
    int stride = 0;
    const uint8_t* bits = gdi::BitmapBits(bitmap, &stride);
    // copy() detaches the image from the bitmap's memory, which is deleted two lines later.
    // Without bits the result is a null image.
    QImage page = bits != nullptr ? QImage(bits, width, height, stride, QImage::Format_RGB32).copy() : QImage();
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    return page;
}

void PrintFooterLine(QPainter& painter, const PrintJobOptions& o, int width, int height) {
    const std::string text = PrintFooterText(Document().FilePath, o.TopCopper, o.BottomCopper, o.Silkscreen,
                                             o.SilkscreenPadsOnly);
    QFont font = painter.font();
    font.setPointSizeF(kFooterPoints);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font, painter.device());
    const QString line = QString::fromStdString(text);
    // The line is centred across the width. Its top sits one line height plus kFooterLift above
    // the bottom, and the ascent moves the text down to its baseline.
    const int x = width / 2 - metrics.horizontalAdvance(line) / 2;
    const int y = height - metrics.height() - kFooterLift;
    painter.drawText(x, y + metrics.ascent(), line);
}

}  // namespace

float ComputePrintZoom(const Rect& e, int32_t pageWidthMils, int32_t pageHeightMils, int32_t ppiX, int32_t ppiY,
                       int16_t enlargeToFit) {
    const int32_t width = e.right - e.left;
    const int32_t height = e.bottom - e.top;
    // The layout is scaled to fit when either side is larger than the page less the margin, or
    // when enlarging is asked for.
    const bool fit = width > pageWidthMils - kPrintMarginMils || height > pageHeightMils - kPrintMarginMils ||
                     enlargeToFit != 0;
    // Actual size is ppi / 1000 pixels per mil; for example, 300 ppi gives 0.3.
    const double actual = ppiX / 1000.0;
    // A side of no length sets no limit (a line across fits by its width alone), and extents without
    // any size print at actual size: nothing is divided by zero.
    if (!fit || (width <= 0 && height <= 0)) return static_cast<float>(actual);
    const auto limit = [](int32_t pageMils, int32_t size, int32_t ppi) {
        return static_cast<float>(static_cast<double>(pageMils - kPrintMarginMils) / size * ppi / 1000.0);
    };
    if (width <= 0) return limit(pageHeightMils, height, ppiY);
    if (height <= 0) return limit(pageWidthMils, width, ppiX);
    // Each side's limit is (page less margin) / size × ppi / 1000, and the smaller limit wins so
    // both sides fit. For example, 7500 usable mils across a 3000-mil width at 300 ppi gives 7500
    // / 3000 × 0.3 = 0.75.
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
    // Names appear in this fixed order. For example, top and bottom on gives "path  (Top layer,
    // Bottom layer)", and no layer on gives empty parentheses.
    add(silkscreen, "Silkscreen");
    add(top, "Top layer");
    add(bottom, "Bottom layer");
    add(silkscreenPadsOnly, "Silkscreen & pads");
    return path + "  (" + layers + ")";
}

void PrintLayout() {
    PrintJobOptions options;
    ShowPrintFrm(MainWindow(), &options);
    if (options.Cancelled) return;
    // Printer settings are saved as soon as the dialog is accepted, even if printing later fails.
    SavePrinterSettings();
    platform::DoEvents();
    ClearSelection();
    CallRepaintDirtyRect();

    Rect extents;
    GetLayoutExtents(&extents);
    // Inverted extents mean the layout has nothing to draw.
    if (extents.left > extents.right || extents.top > extents.bottom) {
        Warn("There is nothing to print: the layout is empty.");
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    std::string deviceName;
    if (!ChoosePrinter(&printer, &deviceName)) return;
    SetUpPage(&printer);
    printer.setResolution(kPrintResolution);

    const SavedViewState saved = SaveViewForRender();
    View().PaintingSuppressed = kTrue;
    SetPrintColors(Settings().PrintInColor, options.TopCopper != 0 || options.SilkscreenPadsOnly != 0 ? kTrue : kFalse);
    Settings().RgbBackground = gdi::Rgb(255, 255, 255);

    // The printable area is taken in pixels at the resolution just set.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const int horzRes = area.width();
    const int vertRes = area.height();
    const int ppiX = printer.logicalDpiX();
    const int ppiY = printer.logicalDpiY();
    // Printable size in mils; for example, 2400 pixels at 300 dpi gives 8000.
    const int32_t pageWidth = RoundHalfEven(static_cast<double>(horzRes) / ppiX * 1000.0);
    const int32_t pageHeight = RoundHalfEven(static_cast<double>(vertRes) / ppiY * 1000.0);
    View().Zoom = ComputePrintZoom(extents, pageWidth, pageHeight, ppiX, ppiY, options.EnlargeToFit);
    // The layout is rescaled to the new zoom before the zoom is read back for the clip.
    CallRescaleLayout();
    const double zoom = View().Zoom;
    const Rect clip{RoundHalfEven(zoom * extents.left), RoundHalfEven(zoom * extents.top),
                    RoundHalfEven(zoom * extents.right), RoundHalfEven(zoom * extents.bottom)};
    // The scroll centres the clip on the page. For example, a width of 2400 and a clip from 300 to
    // 1500 (centre 900) give ScrollX = -(1200 - 900) = -300.
    View().ScrollX = RoundHalfEven(-(horzRes / 2.0 - (clip.left + clip.right) / 2.0));
    View().ScrollY = RoundHalfEven(-(vertRes / 2.0 - (clip.top + clip.bottom) / 2.0));

    // One rendered image serves every copy.
    const QImage page = RenderPage(horzRes, vertRes, clip, PrintFlags(options));
    QPainter painter;
    bool ok = painter.begin(&printer);
    for (int copy = 1; ok && copy <= options.Copies; ++copy) {
        painter.drawImage(0, 0, page);
        if (Settings().PrintPageFooter != 0) PrintFooterLine(painter, options, horzRes, vertRes);
        // A new page is started only between copies, and a failed one stops the loop.
        if (copy < options.Copies) ok = printer.newPage();
    }
    if (painter.isActive()) painter.end();
    // The view is restored before any warning, whether printing worked or not.
    RestoreViewAfterRender(saved);
    if (!ok) Warn("Printing to \"" + deviceName + "\" failed.");
}
