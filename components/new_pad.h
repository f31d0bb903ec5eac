// What the new-pad dialog does apart from its controls: the values it remembers between openings, the
// rows of its lists, reading its fields into a pad, the checks of OK with their messages, adding the
// pad to the library as a custom pad, and the pad preview the pad manager draws the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi.h"

struct NewPadDialogValues {
    int16_t Shape = 2;          // PadShape
    int32_t Drill = 420;        // tenths of a mil
    int32_t SmtHeight = 80;     // mils
    int32_t SmtWidth = 20;      // mils
    int16_t Layer = 10;         // of SMT and BGA pads: 10 top, 20 bottom
    int32_t ThDiameter = 100;   // mils
    int32_t BgaDiameter = 25;   // mils
};
NewPadDialogValues& NewPadValues();
// Start-up: the values above.
void ResetNewPadDialogValues();

// A row of a drop-down list: its text and item data.
struct NewPadListRow {
    std::string Text;
    int32_t ItemData = 0;
};
// The five shapes with their codes; the standard drills above 20 mils with their finished holes.
std::vector<NewPadListRow> NewPadShapeRows();
std::vector<NewPadListRow> NewPadDrillRows(int16_t units);
// The note beside the information icon, in the display units.
std::string NewPadHoleHelpText();

// The dialog's fields as the form holds them: the shape and drill rows' item data (0 none), the four
// boxes' texts and the layer of the option buttons (10, 20, or 0 when neither is set).
struct NewPadFields {
    int16_t Shape = 0;
    int32_t Drill = 0;
    std::string ThDiameter;
    std::string SmtWidth;
    std::string SmtHeight;
    std::string BgaDiameter;
    int16_t Layer = 0;
};

// A pad to draw: shape, sizes, drill and layer.
struct PadPreviewPad {
    int16_t Shape = 0;
    int32_t Size1 = 0;
    int32_t Size2 = 0;
    int32_t Drill = 0;
    int16_t Layer = 0;
};
// Reads the fields into a pad; true when it can be previewed (an SMT pad wider than high included).
bool GetPadFromDialogFields(const NewPadFields& fields, PadPreviewPad* pad);

// OK: checks the fields in order, showing the first refusal (the dialog stays open: false); else
// remembers the values, adds the custom pad, makes it the pad tool's pad type, writes the custom pads
// file (a failure is reported, the pad stays) and returns true with the new slot in *index.
bool CreateNewPadFromFields(const NewPadFields& fields, int32_t* index);

// Draws the pad centred into a picture of width by height pixels on the background colour, at 0.4
// pixels per mil up to 40 mils and growing so that a 750-mil pad fills the smaller side. The view's
// zoom and scroll are borrowed and given back.
void DrawPadPreview(gdi::HDC dc, int32_t width, int32_t height, const PadPreviewPad& pad);
