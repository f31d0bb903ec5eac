// The item records of the layout file, one reader and one writer per kind. Writers take a record
// index of the kind's array and return 0 or 104; readers fill a record and return 0, or 102 when a
// field cannot be read or holds a value outside its range (a free-slot marker included). The readers
// choose their form by Document().ReadFormat, so an older format adds its cases here.
#pragma once

#include <cstdint>
#include <vector>

#include "layout_document/file_primitives.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"

// The number a row is saved under. A save keeps each row's own number unless the table holds more
// free rows below its last row in use than a reader allows (GetLayoutFileIndexBound), as after most
// of a large board was deleted: the rows in use are then numbered 1, 2, 3 ... in table order, and
// every link the writers put (parents, next members, first members, trace ends, outline rings) is
// written through the same numbers. While a SavedEntryNumbers is alive the writers use its numbers
// (shared read-only by the threads a large save runs on); a row not in use is saved as 0.
class SavedEntryNumbers {
   public:
    explicit SavedEntryNumbers(std::vector<int32_t> numbers);
    ~SavedEntryNumbers();
    SavedEntryNumbers(const SavedEntryNumbers&) = delete;
    SavedEntryNumbers& operator=(const SavedEntryNumbers&) = delete;

   private:
    std::vector<int32_t> numbers_;
    const std::vector<int32_t>* outer_;
};
int32_t SavedEntryNumber(int32_t index);
// Whether a table of `used` rows in use up to row `highest` must be numbered anew to be read back.
bool NeedsDenseEntryNumbers(int64_t highest, int64_t used);
// Rows 1..highest numbered densely in order: element i is the rank of row i among the rows in use
// (`inUse`), 0 for a free row.
template <class InUse>
std::vector<int32_t> NumberRowsDensely(int32_t highest, InUse inUse) {
    std::vector<int32_t> numbers(static_cast<size_t>(highest) + 1, 0);
    int32_t next = 0;
    for (int32_t i = 1; i <= highest; ++i) {
        if (inUse(i)) numbers[static_cast<size_t>(i)] = ++next;
    }
    return numbers;
}

int16_t WriteGroupToFile(BinaryFile& file, int32_t index);
int16_t WriteBoardEdgeToFile(BinaryFile& file, int32_t index);
int16_t WritePadToFile(BinaryFile& file, int32_t index);
int16_t WriteCornerToFile(BinaryFile& file, int32_t index);
int16_t WriteTraceToFile(BinaryFile& file, int32_t index);
int16_t WriteTextToFile(BinaryFile& file, int32_t index);
int16_t WriteRectToFile(BinaryFile& file, int32_t index);
int16_t WriteLineToFile(BinaryFile& file, int32_t index);
int16_t WriteArcToFile(BinaryFile& file, int32_t index);
int16_t WritePlaneToFile(BinaryFile& file, int32_t index);

// The bytes and generator words a record's writer puts into the file (a field of 8 or 16 bits takes
// one word, a wider one two), added to *size; false for a kind no writer takes. What a writer puts
// depends only on the record, so a file's entries can be placed before they are written.
struct FileExtent {
    uint64_t Bytes = 0;
    uint64_t Words = 0;
};
bool AddRecordFileExtent(int16_t kind, int32_t index, FileExtent* size);
// The frame before each entry's record: index, kind, parent and next member.
inline constexpr uint32_t kEntryFrameBytes = 10;
inline constexpr uint32_t kEntryFrameWords = 7;

int16_t ReadGroupFromFile(BinaryFile& file, GroupRecord* record);
int16_t ReadBoardEdgeFromFile(BinaryFile& file, BoardEdgeRecord* record);
int16_t ReadPadFromFile(BinaryFile& file, PadRecord* record);
int16_t ReadCornerFromFile(BinaryFile& file, CornerRecord* record);
int16_t ReadTraceFromFile(BinaryFile& file, TraceRecord* record);
int16_t ReadTextFromFile(BinaryFile& file, TextRecord* record);
int16_t ReadRectFromFile(BinaryFile& file, RectRecord* record);
int16_t ReadLineFromFile(BinaryFile& file, LineRecord* record);
int16_t ReadArcFromFile(BinaryFile& file, ArcRecord* record);
int16_t ReadPlaneFromFile(BinaryFile& file, PlaneRecord* record);

// Range checks shared by the readers of every format.
bool IsOrientationCode(int32_t value);     // 1 to 4
bool IsCopperSideLayer(int32_t layer);     // 10 or 20
bool IsDrawingLayer(int32_t layer);        // 2, 5, 10, 20 or 25
bool IsTraceWidthRowInTable(int32_t row);  // a row of the trace width table
