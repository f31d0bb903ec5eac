// The system's printers as the print dialog and printing see them: device names in the system's order
// plus one entry that prints into a PDF file (so printing works with no printer installed), each
// printer's paper sizes and paper sources with their Windows numbers, and its current paper and
// source. Tests replace the list with printers of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The device name of the entry that writes a PDF file; printing to it asks for the file.
extern const char* const kPdfPrinterName;

struct PaperChoice {
    int16_t Number = 0;  // Windows paper or bin number
    std::string Name;
};

struct PrinterDescription {
    std::string DeviceName;
    std::vector<PaperChoice> Papers;
    std::vector<PaperChoice> Bins;  // empty for a printer without sources
    int16_t CurrentPaper = 0;
    int16_t CurrentBin = 0;
    bool ListingFails = false;  // tests: a driver that cannot list its papers
};

std::vector<std::string> PrinterDeviceNames();
std::string DefaultPrinterName();  // "" when there is none
// The printer's papers and bins; false (both empty) for an unknown printer or a failed listing.
bool GetPrinterPapers(const std::string& deviceName, std::vector<PaperChoice>* papers,
                      std::vector<PaperChoice>* bins);
// The printer's current paper and bin; false and 0, 0 for a printer that is not in the list.
bool GetPrinterCurrentPaper(const std::string& deviceName, int16_t* paper, int16_t* bin);

// Tests: these printers (the first the default) in place of the system's; an empty list restores them.
void SetPrintersForTests(const std::vector<PrinterDescription>& printers);

}  // namespace platform
