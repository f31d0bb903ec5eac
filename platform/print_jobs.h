// Print jobs on the printers of platform/printers.h. A print run is one print command's output: each
// page a job of its own on a printer, or every page of the run in one job when the settings ask so; on
// the PDF entry (and when no printer is installed) every page of the run goes into one PDF file. A page is a picture of the printable area in device pixels plus
// lines of text. Tests put a recorder in place of the printers: it keeps each job's settings, texts
// and where its picture is not white.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/safe_file_write.h"

namespace platform {

struct PrintRunSettings {
    // A name of PrinterDeviceNames(); any other name prints on the default printer.
    std::string DeviceName;
    // The file the PDF entry writes (also used when there is no printer at all).
    std::string PdfPath;
    int16_t Orientation = 1;  // 1 portrait, 2 landscape
    int16_t PaperSize = 0;    // Windows paper number; a number the printer does not know is ignored
    int16_t PaperBin = 0;     // Windows bin number; ignored where the system names no bins
    // Every page of the run in one job (each BeginPage after the first starts a new page of it).
    bool PagesInOneJob = false;
};

// The printable area of a page in device pixels and the device's pixels per inch.
struct PrintPageArea {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t DpiX = 0;
    int32_t DpiY = 0;
};

class PrintRun {
   public:
    virtual ~PrintRun() = default;
    // The device name the run prints on (the default printer's when the settings named none known).
    virtual std::string DeviceName() const = 0;
    virtual PrintPageArea Area() const = 0;
    // Starts a job and its page (a new page of the run's job when its pages share one); false when the
    // printer refuses.
    virtual bool BeginPage() = 0;
    // A colour bitmap of the area's size, drawn at the page's top left pixel for pixel and passed on
    // (to the printer, into the PDF file) without lossy compression.
    virtual void DrawPicture(gdi::HBITMAP picture) = 0;
    // Size in device pixels of a text in the printer font of this many points, and the text drawn
    // with its top left at (x, y).
    virtual void MeasureText(const std::string& text, double points, int32_t* width, int32_t* height) = 0;
    virtual void DrawText(int32_t x, int32_t y, const std::string& text, double points) = 0;
    // Ends the job (the page is sent; a job of several pages ends with the run); false when that fails.
    virtual bool EndPage() = 0;
    // Ends the run: the job its pages share is sent, and the whole PDF put in the place of the file at
    // its name (when it cannot be, that file stays as it was and no part of the PDF is left); false when
    // that fails. Nothing is printed after it.
    virtual bool Finish() = 0;
    // The PDF file the run writes; "" on a printer.
    virtual std::string PdfPath() const = 0;
    // What stopped the writing of the PDF file: the writer's whole outcome (the step, the system's
    // reason, the folder that refused a new file), or a refusal of a name that is not a file before
    // anything was drawn; Done when nothing stopped it (or on a printer).
    virtual FileReplaceResult PdfWriteResult() const = 0;
};

// Whether the settings print into a PDF file: the PDF entry, or no printer installed at all.
bool PrintsToPdfFile(const std::string& deviceName);
std::unique_ptr<PrintRun> OpenPrintRun(const PrintRunSettings& settings);

// Tests: what the recorder saw of one page.
struct RecordedText {
    int32_t X = 0;
    int32_t Y = 0;
    std::string Text;
    double Points = 0;
};
struct RecordedPrintJob {
    PrintRunSettings Settings;
    PrintPageArea Area;
    std::vector<RecordedText> Texts;
    // The smallest rectangle holding every pixel of the picture that is not white (empty: none).
    gdi::Rect Inked{0, 0, 0, 0};
    bool Ended = false;
    // The page's number within its job: 1, or 2 and up for the later pages of a one-job run.
    int32_t PageOfJob = 1;
};
struct PrintRecorder {
    PrintPageArea Area{2400, 3150, 300, 300};  // 8 by 10.5 inches at 300 dpi
    bool RefuseBegin = false;
    bool RefuseEnd = false;
    // As on a system with no printer installed: every run prints into its PDF file.
    bool NoPrinterInstalled = false;
    std::vector<RecordedPrintJob> Jobs;
};
// While set, print runs record into it (a text's size: 10 pixels a character by 3 pixels a point);
// null gives the printers back.
void SetPrintRecorderForTests(PrintRecorder* recorder);

}  // namespace platform
