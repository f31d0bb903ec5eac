// File > Print of Wiremill: the shared print dialog in its schematic form, then the current sheet or
// every sheet, each sheet one page and one print job, drawn black on white at actual size when it
// fits the printable area less a margin (else scaled down to fit, or enlarged on request), centred,
// with an optional footer naming the file and the sheet. Copies come collated. Printing borrows the
// view (zoom, scroll offsets, colours) and the live sheet and gives them back.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class PrintRun;
}

namespace wiremill {

void PrintSchematic();
// The live sheet as one job of the run: 0, or -1 when the job could not start or end.
int16_t PrintSchematicPage(platform::PrintRun& run, int16_t enlargeToFit);
// The schematic's path (empty when never saved), "  -  " and the live sheet's name, in 11 points,
// centred, its lower edge 10 pixels above the printable area's bottom.
void PrintFooterLine(platform::PrintRun& run, int32_t pageWidth, int32_t pageHeight);
std::string PrintFooterText();

}  // namespace wiremill
