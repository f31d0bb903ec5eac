// Writes layout files of the older formats (1 to 10), which the program only reads, for the tests and
// the fuzz seeds: the old header, the entry frames and the record forms of each format family, field
// by field through the file primitives. The records are given as the program's own records (plus two
// small structs for the pad and trace forms that differ) and written without checks, so that a test can
// also write values no valid file holds.
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/file_primitives.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_legacy_component.h"
#include "layout_document/item_line.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"

struct OldLayoutHeader {
    int16_t Format = 7;  // 1 to 10
    Point Origin{};
    int16_t CopperLayers = 2;
    int16_t ViaType = 2;   // legacy pad type of the default via; 0 leaves it to the "DefaultVia" setting
    int16_t Seed = 1234;   // scramble seed; 0 leaves the scrambled fields plain
    std::string LinkPath;  // formats 8 to 10 only
};

struct OldLayoutWriter {
    BinaryFile File;
    int16_t Format = 0;
    int16_t Code = 0;  // the first failure of a write; later writes are skipped
};

// Creates the file and writes the header. False when the file cannot be made or written.
bool BeginOldLayoutFile(OldLayoutWriter* writer, const std::string& path, const OldLayoutHeader& header);
// Closes the file; 0, or the first failure.
int16_t EndOldLayoutFile(OldLayoutWriter* writer);

// The entry frame's links. Formats 7 and older keep each as an int16, formats 8 to 10 as a uint24.
struct OldFrame {
    int32_t Index = 0;
    int32_t Parent = 0;
    int32_t Next = 0;
};

// A pad of formats 10 and older: a legacy pad type instead of shape and sizes.
struct OldPad {
    int16_t PadType = 6;
    int16_t Orientation = 1;
    int32_t X = 0;
    int32_t Y = 0;
    std::string PinText;           // formats 7 and older
    int16_t Pin = 0;               // formats 8 to 10
    uint8_t PlaneConnections = 0;  // formats 8 to 10
};

// A trace of formats 10 and older; the pins only in formats 7 and older.
struct OldTrace {
    int16_t WidthRow = 1;
    int16_t Layer = 10;
    int32_t End1 = 0;
    int16_t Pin1 = 0;
    int32_t End2 = 0;
    int16_t Pin2 = 0;
};

// One entry each: the frame with the kind, then the record in the writer's format. Formats 7 and older
// keep only the first member of a group; planes exist from format 8 and legacy components up to 7.
void WriteOldGroup(OldLayoutWriter& writer, const OldFrame& frame, const GroupRecord& group);
void WriteOldBoardEdge(OldLayoutWriter& writer, const OldFrame& frame, const BoardEdgeRecord& marker);
void WriteOldPad(OldLayoutWriter& writer, const OldFrame& frame, const OldPad& pad);
void WriteOldCorner(OldLayoutWriter& writer, const OldFrame& frame, const CornerRecord& corner);
void WriteOldTrace(OldLayoutWriter& writer, const OldFrame& frame, const OldTrace& trace);
void WriteOldLegacyComponent(OldLayoutWriter& writer, const OldFrame& frame, const LegacyComponentRecord& c);
void WriteOldText(OldLayoutWriter& writer, const OldFrame& frame, const TextRecord& text);
void WriteOldRect(OldLayoutWriter& writer, const OldFrame& frame, const RectRecord& rect);
void WriteOldLine(OldLayoutWriter& writer, const OldFrame& frame, const LineRecord& line);
void WriteOldArc(OldLayoutWriter& writer, const OldFrame& frame, const ArcRecord& arc);
void WriteOldPlane(OldLayoutWriter& writer, const OldFrame& frame, const PlaneRecord& plane);

// Raw pieces for damaged files: a frame of any kind, and single scrambled fields.
void WriteOldFrame(OldLayoutWriter& writer, const OldFrame& frame, int16_t kind);
void WriteOldInt16(OldLayoutWriter& writer, int32_t value);
void WriteOldInt32(OldLayoutWriter& writer, int32_t value);
