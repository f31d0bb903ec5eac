// File > Print of the layout program: the print dialog, then the board drawn onto the printer's pages
// by the renderer at true size when it fits (or scaled to the printable area, or enlarged on request),
// centred, with an optional footer naming the file and the printed layers. The print borrows the view
// (zoom, scroll offsets, item colours, background) and gives it back before it returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "layout_document/layout_types.h"
#include "platform/print_jobs.h"

// The margin taken once from the printable width and height, in mils.
constexpr int32_t kPrintMarginMils = 500;

// The zoom (printer pixels per mil) of a board of these extents on a printable area of W by H mils at
// these printer resolutions: 1:1 unless the board is wider than W - 500 or taller than H - 500, or
// enlarging is asked for; then the largest that fits the area less the margin.
float ComputePrintZoom(const Rect& extents, int32_t pageWidthMils, int32_t pageHeightMils, int32_t ppiX,
                       int32_t ppiY, int16_t enlargeToFit);
// The footer: the document path, two blanks, and the printed layers in brackets.
std::string PrintFooterText(const std::string& path, int16_t top, int16_t bottom, int16_t silkscreen,
                            int16_t silkscreenPadsOnly);
void PrintLayout();

// The print-run steps both programs share. The run on the saved printer with the saved orientation,
// paper and bin; on the PDF entry, or when no printer is installed, the PDF file is asked for once
// (null when that dialog is cancelled). With pagesInOneJob every page of the run is a page of one job
// (Tracemill's copies); otherwise each page is a job of its own (Wiremill's sheets).
std::unique_ptr<platform::PrintRun> OpenSettingsPrintRun(const std::string& documentPath, bool pagesInOneJob);
// Whether a page of this area can be printed at all (a size and a resolution on both axes).
bool PrintAreaIsUsable(const platform::PrintPageArea& area);
// Sets the view's zoom (ComputePrintZoom, items rescaled) and scroll offsets so that the extents are
// centred on the page; returns the extents in canvas pixels.
Rect CentreExtentsOnPrintPage(const Rect& extents, const platform::PrintPageArea& area, int16_t enlargeToFit);
// The footer text in 11 points, centred, just above the printable area's bottom.
void PrintPageFooter(platform::PrintRun& run, const std::string& text, const platform::PrintPageArea& area);
// The warning of a print that failed: "Printing to "<device>" failed.", and for a PDF file, after a
// blank line, the sentence naming the file and what stopped its writing (DescribeFileReplaceFailure).
std::string PrintFailedMessage(const platform::PrintRun& run);
