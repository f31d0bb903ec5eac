// The drawing colours of prints and pictures: every item of the sheet black. ApplyDrawingColors gives
// the settings' screen colours back when the print or picture is done.
#pragma once

namespace wiremill {

void SetPrintColors();

}  // namespace wiremill
