// The layout file formats older than the current family: the header of formats 10 and older and the
// record forms that differ from the current ones (pads and traces of formats 8 to 10, every record of
// formats 7 and older). The record readers of layout_file_records hand these formats here; the three
// reading passes of formats 7 and older are legacy_component_expansion. Owns no state.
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
#include "layout_document/item_pad.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"

constexpr int16_t kOldestLayoutFormat = 1;
// Formats up to this one use the 16-bit entry frame, 32-bit points and legacy components.
constexpr int16_t kNewestLegacyLayoutFormat = 7;

// What the current format can keep: coordinates and sizes are int24 fields, text and label heights
// the 12 bits of a height word that every reader takes as a positive height. Values of the older
// formats beyond these are refused on reading, so that a later save never cuts a value.
constexpr int32_t kLargestStoredCoordinate = 8388607;
constexpr int32_t kSmallestStoredCoordinate = -8388608;
constexpr int32_t kLargestStoredHeight = 2047;

// Pins of formats 7 and older are texts; only 0 to 999 become pin numbers.
constexpr int32_t kLargestLegacyPinNumber = 999;

// The header of formats 1 to 10 (the magic, version and format already read): the board settings it
// holds and the fixed values of the others. 0, or 102 when a field cannot be read or the default via
// names no legacy pad type.
int16_t ReadOldLayoutFileHeader(BinaryFile& file, const std::string& path);

// The legacy pad type of the default via of files that store none: the "DefaultVia" setting, or 2
// when it is missing, no number, or names no pad type.
int16_t GetDefaultViaPadType();

// The pin number of a pin text of formats 7 and older: the value of an integer text ("-" and digits)
// from 0 to 999, else 0.
int16_t GetLegacyPinNumber(const std::string& pinText);

// Record readers of the older formats, by the current ReadFormat; each returns 0 or 102, and 102 also
// for a value that no current record can hold (a legacy pad type outside the table, a footprint type
// that names no footprint, a coordinate or height beyond the current format's fields).
int16_t ReadOldPadFromFile(BinaryFile& file, PadRecord* record);  // formats 1 to 10
// Formats 1 to 10; pins are the component pins the ends name (formats 7 and older, else 0).
int16_t ReadOldTraceFromFile(BinaryFile& file, TraceRecord* record, int16_t* pin1, int16_t* pin2);
int16_t ReadLegacyGroupFromFile(BinaryFile& file, GroupRecord* record);  // formats 1 to 7 from here on
int16_t ReadLegacyBoardEdgeFromFile(BinaryFile& file, BoardEdgeRecord* record);
int16_t ReadLegacyCornerFromFile(BinaryFile& file, CornerRecord* record);
int16_t ReadLegacyTextFromFile(BinaryFile& file, TextRecord* record);
int16_t ReadLegacyRectFromFile(BinaryFile& file, RectRecord* record);
int16_t ReadLegacyLineFromFile(BinaryFile& file, LineRecord* record);
int16_t ReadLegacyArcFromFile(BinaryFile& file, ArcRecord* record);
int16_t ReadLegacyComponentFromFile(BinaryFile& file, LegacyComponentRecord* record);
