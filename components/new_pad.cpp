/*
 * Backs the new-pad dialog. It keeps the values the dialog remembers between openings, supplies
 * the rows of its shape and drill lists, and turns the dialog's text fields into a pad.
 * GetPadFromDialogFields checks quietly for the live preview, while CreateNewPadFromFields checks
 * with warning messages and refuses duplicates. On success it records the accepted values, adds
 * the pad to the library as a custom pad, makes it the pad choice and writes the custom pads file.
 * DrawPadPreview adds a temporary pad record, draws it inside a preview view scope at a zoom
 * chosen from the pad's size, then deletes the record.
 */
#include "components/new_pad.h"

#include <algorithm>

#include "components/component_manager.h"
#include "components/pad_library.h"
#include "components/pad_manager.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_types.h"
#include "layout_document/program_roles.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"

namespace {

constexpr int32_t kSmallestPadSize = 8;    // mils
constexpr int32_t kLargestPadSize = 750;   // mils
// NewPadDrillRows skips standard drills at or below this value.
constexpr int32_t kSmallestOfferedDrill = 200;
constexpr int32_t kPreviewSmallPad = 40;   // mils: drawn at the smallest zoom up to this size
constexpr double kPreviewSmallZoom = 0.4;  // pixels per mil

NewPadDialogValues g_values;

const char* const kCannotCreate = "Can not create the new pad.\r\n\r\n";

bool ReadSize(const std::string& text, int32_t* mils) {
    // ParseLengthInRange returns 0 on success, so any other code counts as an unreadable or
    // out-of-range size.
    return ParseLengthInRange(text, kSmallestPadSize, kLargestPadSize, mils) == 0;
}

void Refuse(const std::string& reason) {
    platform::MessageBox(kCannotCreate + reason, platform::ProgramName(), platform::Buttons::Ok,
                         platform::Icon::Warning);
}

const char* SlotTypeName(int16_t slotType) {
    if (slotType == PadSlot::BuiltIn) return "library";
    if (slotType == PadSlot::Custom) return "custom";
    return "????";
}

}  // namespace

NewPadDialogValues& NewPadValues() {
    return g_values;
}

void ResetNewPadDialogValues() {
    g_values = NewPadDialogValues{};
}

std::vector<NewPadListRow> NewPadShapeRows() {
    return {{" Via - through hole round via pad", PadShape::Via},
            {" Round - through hole round pad", PadShape::Round},
            {" Square - through hole square pad", PadShape::Square},
            {" SMT - rectangular surface mount pad", PadShape::SmtRect},
            {" BGA - round surface mount pad", PadShape::SmtRound}};
}

std::vector<NewPadListRow> NewPadDrillRows(int16_t units) {
    std::vector<NewPadListRow> rows;
    // Standard drill positions are one-based, from 1 to kStandardDrillCount.
    for (int32_t position = 1; position <= kStandardDrillCount; ++position) {
        const int32_t drill = StandardDrillAt(position);
        if (drill <= kSmallestOfferedDrill) continue;
        // For example, a finished size of 345 gives 34.5, which RoundHalfEven turns into 34.
        const int32_t finished = RoundHalfEven(GetFinishedHoleSize(drill) / 10.0);
        rows.push_back({" " + FormatLengthWithUnits(finished, units) + "   (" + "hole tolerance " +
                            GetHoleToleranceText(drill, units) + ")",
                        drill});
    }
    return rows;
}

std::string NewPadHoleHelpText() {
    // The inch mark is used for every DisplayUnits value other than 1.
    const std::string mark = Settings().DisplayUnits == 1 ? "mm" : "\"";
    return "Pads with through holes must be at least " + FormatLength(17) + mark +
           " larger in diameter than the hole.";
}

bool GetPadFromDialogFields(const NewPadFields& f, PadPreviewPad* pad) {
    PadPreviewPad p;
    p.Shape = f.Shape;
    switch (f.Shape) {
        case PadShape::SmtRect:
            // For SMT rectangles, parsing both sizes is enough for the preview; width against
            // height is checked only on creation.
            if (!ReadSize(f.SmtHeight, &p.Size2) || !ReadSize(f.SmtWidth, &p.Size1)) return false;
            p.Layer = f.Layer;
            *pad = p;
            return true;
        case PadShape::SmtRound:
            if (!ReadSize(f.BgaDiameter, &p.Size1)) return false;
            p.Size2 = p.Size1;
            p.Layer = f.Layer;
            *pad = p;
            return IsPadDefinitionValid(p.Size1, p.Size2, p.Shape, 0, p.Layer) != 0;
        case PadShape::Via:
        case PadShape::Round:
        case PadShape::Square:
            p.Drill = f.Drill;
            if (!ReadSize(f.ThDiameter, &p.Size1)) return false;
            p.Size2 = p.Size1;
            // Every through-hole pad gets layer 100, whatever f.Layer holds.
            p.Layer = 100;
            *pad = p;
            return IsPadDefinitionValid(p.Size1, p.Size2, p.Shape, p.Drill, p.Layer) != 0;
        default:
            return false;
    }
}

bool CreateNewPadFromFields(const NewPadFields& f, int32_t* index) {
    PadLibraryEntry pad;
    pad.Shape = f.Shape;
    switch (f.Shape) {
        case PadShape::SmtRect:
            if (!ReadSize(f.SmtHeight, &pad.Size2)) {
                Refuse("The value set in the \"Pad height\" field is not valid.");
                return false;
            }
            if (!ReadSize(f.SmtWidth, &pad.Size1)) {
                Refuse("The value set in the \"Pad width\" field is not valid.");
                return false;
            }
            // For example, a pad 60 wide and 40 high is refused, while 40 wide and 60 high is
            // accepted.
            if (pad.Size1 > pad.Size2) {
                Refuse("The pad's width can not be greater than its height.  Define the pad vertically,\r\n"
                       "then rotate the pad after inserting it into the PCB layout.");
                return false;
            }
            pad.Layer = f.Layer;
            break;
        case PadShape::SmtRound:
            if (!ReadSize(f.BgaDiameter, &pad.Size1)) {
                Refuse("The value set in the \"Pad diameter\" field is not valid.");
                return false;
            }
            pad.Size2 = pad.Size1;
            pad.Layer = f.Layer;
            break;
        case PadShape::Via:
        case PadShape::Round:
        case PadShape::Square:
            pad.Drill = f.Drill;
            if (!ReadSize(f.ThDiameter, &pad.Size1)) {
                Refuse("The value set in the \"Pad diameter\" field is not valid.");
                return false;
            }
            // For example, drill 350 gives 35 + 10 = 45, so a diameter of 44 is refused and 45
            // passes.
            if (pad.Drill / 10.0 + 10 > pad.Size1) {
                Refuse("The \"Pad diameter\" is too small for the selected hole size.");
                return false;
            }
            pad.Size2 = pad.Size1;
            pad.Layer = 100;
            break;
        default:
            return false;
    }
    // The option buttons always hold one layer; a pad the library could not hold is never added.
    if (IsPadDefinitionValid(pad.Size1, pad.Size2, pad.Shape, pad.Drill, pad.Layer) == 0) return false;
    // A result of 0 means no library pad has this shape, these sizes, this drill and this layer.
    const int32_t existing = LookupPadLibraryIdx(pad.Shape, pad.Size1, pad.Size2, pad.Drill, pad.Layer);
    if (existing != 0) {
        Refuse(std::string("A \"") + SlotTypeName(PadLibraryEntryAt(existing).SlotType) +
               "\" pad with these dimensions already exists.");
        return false;
    }

    // The remembered values change only after every check has passed; the fields of other shapes
    // keep their earlier values, and through-hole pads leave Layer unchanged.
    NewPadDialogValues& v = g_values;
    v.Shape = pad.Shape;
    if (pad.Shape == PadShape::SmtRect) {
        v.SmtHeight = pad.Size2;
        v.SmtWidth = pad.Size1;
        v.Layer = pad.Layer;
    } else if (pad.Shape == PadShape::SmtRound) {
        v.BgaDiameter = pad.Size1;
        v.Layer = pad.Layer;
    } else {
        v.Drill = pad.Drill;
        v.ThDiameter = pad.Size1;
    }

    pad.SlotType = PadSlot::Custom;
    pad.Favourite = 0;
    *index = AddPadToLibrary(pad);
    CallSetPadChoice(*index);
    // A failed write is only reported: the pad is already in the library, so the result stays
    // true.
    WriteCustomPadsFileOrReport("Failed to save the new pad in the \"Custom pad\" library file.");
    return true;
}

void DrawPadPreview(gdi::HDC dc, int32_t width, int32_t height, const PadPreviewPad& pad) {
    PadRecord record;
    record.Shape = pad.Shape;
    record.Size1 = pad.Size1;
    record.Size2 = pad.Size2;
    record.Hole = pad.Drill;
    record.Layer = pad.Layer;
    record.Orientation = 1;
    // A temporary record that exists only for drawing; it is deleted once the view scope has
    // closed.
    const int32_t index = AddPad(record);

    {
        const PreviewViewScope scope;
        ViewTransform& v = View();
        const double smaller = std::min(width, height);
        const double larger = std::max(pad.Size1, pad.Size2);
        double zoom = kPreviewSmallZoom;
        // Up to 40 mils the zoom stays 0.4 pixels per mil; above that it moves linearly to
        // smaller/750 at 750 mils, where the pad spans the box. For example, a 220-pixel box and a
        // 395-mil pad give 0.4 + 355 × (0.2933 − 0.4) / 710 ≈ 0.347.
        if (larger >= kPreviewSmallPad)
            zoom = kPreviewSmallZoom + (larger - kPreviewSmallPad) * (smaller / kLargestPadSize - kPreviewSmallZoom) /
                                           (kLargestPadSize - kPreviewSmallPad);
        v.Zoom = static_cast<float>(zoom);
        // The pixel size tables depend on the zoom, so they are recomputed right after it is set.
        CallRecomputePixelSizeTables();
        // The scroll is minus half the box, for example −110 for a 220-pixel width.
        v.ScrollX = -RoundHalfEven(width / 2.0);
        v.ScrollY = -RoundHalfEven(height / 2.0);
        Rect itemRect, repaintRect;
        GetPadScreenRect(index, &itemRect, &repaintRect);

        ClearComponentPreview(dc, width, height);
        PrepareDCForPads(dc);
        // The hole is drawn after the pad so it shows on top.
        DrawPad(dc, index, kFalse, kFalse);
        DrawPadHole(dc, index);
    }
    DeletePadRecord(index);
}
