/*
 * Writes and reads the current form of each layout item's record, and counts the bytes and
 * generator words a written record takes. Writers put a record as runs of scrambled fields and
 * strings, and readers take the same runs in the same order. Readers unpack the packed words and
 * check the kind, layer and orientation codes, and they store into the caller's record only when
 * every field was read and passed. Most readers pass legacy or old pad and trace formats to
 * old_layout_formats. While a SavedEntryNumbers object lives, the writers pass every stored index
 * through its renumbering table.
 */
#include "layout_document/layout_file_records.h"

#include <utility>

#include "layout_document/file_errors.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/old_layout_formats.h"
#include "layout_document/trace_widths.h"

namespace {

// Every string and field read or written here goes through the generator, so the byte and word
// counts below describe scrambled runs.
constexpr int16_t kScrambled = kTrue;

// Packed words of the current format.
constexpr int32_t kLabelShownBit = 8;
// The height word keeps the orientation in bits 0-2, the shown flag in bit 3 (kLabelShownBit) and
// the height from bit 4 up; for example, a height of 18 with orientation 3 packs to 291 (0x123).
constexpr int32_t kOrientationBits = 7;  // bits 0-2 of a label or text height word
// The pad word is shape + 16 * (orientation - 1) + 64 * layer; for example, shape 2, orientation 3
// and layer 5 give 354, which reads back as 354 & 15 = 2, ((354 >> 4) & 3) + 1 = 3 and (354 >> 6)
// & 0x1FF = 5.
constexpr int32_t kPadShapeBits = 15;
constexpr int32_t kPadLayerBits = 0x1FF;  // bits 6-14 of the pad shape word
// The arc byte is type + 32 * orientation; for example, type 2 with orientation 3 gives 98, which
// reads back as 98 & 31 = 2 and 98 >> 5 = 3.
constexpr int32_t kArcTypeBits = 31;

// Packs a height and an orientation as the label and text height words keep them: bits 4-15 the
// height, bits 0-2 the orientation.
int32_t HeightWord(int32_t height, int16_t orientation) {
    // Heights round-trip only within bits 4-15 (0 to 4095), because HeightOfWord returns nothing
    // above them, and orientations only within 0-7; the group writer adds the shown bit on top.
    return height * 16 + orientation;
}
// The height of a height word: bits 4-15, read as an unsigned field so the whole range comes back.
int32_t HeightOfWord(int16_t word) {
    // For example, the word -32765 (0x8003) gives a height of 2048 rather than a negative value,
    // and an orientation of 3.
    return static_cast<uint16_t>(word) >> 4;
}

// Formats 8 and newer store every record but pads and traces in the current form; the older forms
// are old_layout_formats.
bool IsCurrentFormat() {
    // The readers call this each time, so the document's ReadFormat must be set before any record
    // is read.
    return Document().ReadFormat >= kOldestFramedLayoutFormat && Document().ReadFormat <= kLayoutFileFormat;
}
// The readers test this before IsCurrentFormat, so a format that passes it never reaches the
// current-form code.
bool IsLegacyFormat() {
    return Document().ReadFormat >= kOldestLayoutFormat && Document().ReadFormat <= kNewestLegacyLayoutFormat;
}
// Formats 10 and older name a pad by its legacy pad type and store traces without plane clearance.
bool IsOldPadAndTraceFormat() {
    // The upper bound is exclusive. For a format that passes both this and IsCurrentFormat, pads
    // and traces take the old path while the other kinds read in the current form.
    return Document().ReadFormat >= kOldestLayoutFormat && Document().ReadFormat < kOldestCurrentLayoutFormat;
}

// The runs of fixed fields the writers put: bytes and generator words.
struct FieldRunSize {
    uint32_t Bytes;
    uint32_t Words;
};
// Each pair adds up the run's fields: a byte is 1 byte and 1 word, a 16-bit field 2 and 1, a
// 24-bit field 3 and 2, and a point 6 and 4. A trace, for example, is 1+1+2+3+3 = 10 bytes and
// 1+1+1+2+2 = 7 words. These must match the writers' fields and the readers' ReadFieldRun sizes.
constexpr FieldRunSize kGroupHead{4, 3}, kGroupLabel{8, 5}, kGroupTail{2, 1};
constexpr FieldRunSize kBoardEdgeFields{18, 12}, kPadFields{17, 10}, kCornerFields{7, 5}, kTraceFields{10, 7};
constexpr FieldRunSize kTextTail{10, 7}, kRectFields{14, 10}, kLineFields{16, 11}, kArcFields{14, 10};
constexpr FieldRunSize kPlaneHead{4, 3}, kPlaneVertex{6, 4};

// `times` counts repeated runs in one call; for example, a plane of 5 vertices adds 30 bytes and
// 20 words.
void AddRun(FieldRunSize run, uint64_t times, FileExtent* size) {
    size->Bytes += times * run.Bytes;
    size->Words += times * run.Words;
}
// A string: its count and a code per character, a word each.
void AddString(const std::string& text, FileExtent* size) {
    // A string takes one run for its count and one per written code; for example, 3 codes add 8
    // bytes and 4 words.
    AddRun({2, 1}, 1 + static_cast<uint64_t>(WrittenStringCodes(text)), size);
}

// A record reader's result: any failure of a field is the record's failure.
int16_t RecordResult(int16_t code, bool valid) {
    // Whatever field error occurred, the caller sees only NotValid, and it gets the same code for
    // a field that read but failed its check.
    return code == FileError::Ok && valid ? FileError::Ok : FileError::NotValid;
}

}  // namespace

// Only 1-4 are accepted, which lets the pad word keep orientation - 1 in two bits.
bool IsOrientationCode(int32_t value) {
    return value >= 1 && value <= 4;
}
bool IsCopperSideLayer(int32_t layer) {
    return layer == Layer::TopCopper || layer == Layer::BottomCopper;
}
bool IsDrawingLayer(int32_t layer) {
    return layer == Layer::Silkscreen || layer == Layer::TopMask || IsCopperSideLayer(layer) ||
           layer == Layer::BottomMask;
}
// Row 0 and any row at or beyond TraceWidthNextRow are refused before the table's own test is
// asked.
bool IsTraceWidthRowInTable(int32_t row) {
    return row >= 1 && row < TraceWidthNextRow() && IsTraceWidthRow(row);
}

// ---- Writers ----

namespace {
// This points to the table of the innermost live SavedEntryNumbers; while it is null, indices are
// written unchanged.
const std::vector<int32_t>* g_savedNumbers = nullptr;
}  // namespace

// Each instance moves the vector in, remembers the table that was current and installs its own, so
// instances must end in the reverse order of their creation.
SavedEntryNumbers::SavedEntryNumbers(std::vector<int32_t> numbers)
    : numbers_(std::move(numbers)), outer_(g_savedNumbers) {
    g_savedNumbers = &numbers_;
}

SavedEntryNumbers::~SavedEntryNumbers() {
    g_savedNumbers = outer_;
}

// With the table {0, 1, 5}, for example, index 2 is written as 5, and index 7, which lies outside
// the table, is written as 0.
int32_t SavedEntryNumber(int32_t index) {
    if (g_savedNumbers == nullptr) return index;
    return index >= 0 && static_cast<size_t>(index) < g_savedNumbers->size()
               ? (*g_savedNumbers)[static_cast<size_t>(index)]
               : 0;
}

// For example, with 1,000 as the highest row and 900 rows used there are 100 gaps, so dense
// numbers are needed when kSpareRows is below 100.
bool NeedsDenseEntryNumbers(int64_t highest, int64_t used) {
    return highest - used > kSpareRows;
}

// Each later step runs only while the code is still Ok, so the first failing step's code is
// returned. The order of the runs and strings must stay the one ReadGroupFromFile reads.
int16_t WriteGroupToFile(BinaryFile& file, int32_t index) {
    const GroupRecord& g = GroupRecordAt(index);
    // For example, a shown label of height 18 with orientation 3 packs to 291 + 8 = 299.
    const int32_t word = HeightWord(g.LabelHeight, g.LabelOrientation) + (g.LabelShown != 0 ? kLabelShownBit : 0);
    int16_t code = WriteFieldRun<kGroupHead.Bytes, kGroupHead.Words>(file, [&](auto& fields) {
        fields.Byte(g.Kind);
        fields.Int24(SavedEntryNumber(g.FirstMember));
    });
    if (code == FileError::Ok) code = WriteStringToFile(file, g.ComponentName, kScrambled);
    if (code == FileError::Ok) code = WriteStringToFile(file, g.Label, kScrambled);
    if (code == FileError::Ok) {
        code = WriteFieldRun<kGroupLabel.Bytes, kGroupLabel.Words>(file, [&](auto& fields) {
            fields.Int16(word);
            fields.Point24({g.LabelX, g.LabelY});
        });
    }
    if (code == FileError::Ok) code = WriteStringToFile(file, g.ExtraText, kScrambled);
    // The tail's value is always 0; the reader reads it into a local and drops it.
    if (code == FileError::Ok)
        code = WriteFieldRun<kGroupTail.Bytes, kGroupTail.Words>(file, [](auto& fields) { fields.Int16(0); });
    return code;
}

int16_t WriteBoardEdgeToFile(BinaryFile& file, int32_t index) {
    const BoardEdgeRecord& b = BoardEdgeRecordAt(index);
    return WriteFieldRun<kBoardEdgeFields.Bytes, kBoardEdgeFields.Words>(file, [&](auto& fields) {
        fields.Byte(b.Kind);
        fields.Int24(b.Value);
        fields.Point24({b.X, b.Y});
        fields.Int16(b.OriginFlag);
        // The neighbour links are renumbered like every other stored index, while Value is written
        // unchanged.
        fields.Int24(SavedEntryNumber(b.Previous));
        fields.Int24(SavedEntryNumber(b.Next));
    });
}

int16_t WritePadToFile(BinaryFile& file, int32_t index) {
    const PadRecord& p = PadRecordAt(index);
    return WriteFieldRun<kPadFields.Bytes, kPadFields.Words>(file, [&](auto& fields) {
        // The shape must stay below 16 and the orientation within 1-4, or the parts run into each
        // other's bits.
        fields.Int16(p.Shape + 16 * (p.Orientation - 1) + 64 * p.Layer);
        fields.Int16(p.Size1);
        fields.Int16(p.Size2);
        fields.Int16(p.Hole);
        fields.Point24({p.X, p.Y});
        fields.Int16(p.Pin);
        fields.Byte(p.PlaneConnections);
    });
}

int16_t WriteCornerToFile(BinaryFile& file, int32_t index) {
    const CornerRecord& c = CornerRecordAt(index);
    return WriteFieldRun<kCornerFields.Bytes, kCornerFields.Words>(file, [&](auto& fields) {
        fields.Point24({c.X, c.Y});
        fields.Byte(c.Layer);
    });
}

int16_t WriteTraceToFile(BinaryFile& file, int32_t index) {
    const TraceRecord& t = TraceRecordAt(index);
    return WriteFieldRun<kTraceFields.Bytes, kTraceFields.Words>(file, [&](auto& fields) {
        fields.Byte(t.WidthRow);
        fields.Byte(t.Layer);
        fields.Int16(t.PlaneClearance);
        // Both trace ends are indices of other entries, so they are renumbered.
        fields.Int24(SavedEntryNumber(t.End1));
        fields.Int24(SavedEntryNumber(t.End2));
    });
}

int16_t WriteTextToFile(BinaryFile& file, int32_t index) {
    const TextRecord& t = TextRecordAt(index);
    // The text's string comes before its fixed run, and ReadTextFromFile reads them in that order.
    const int16_t code = WriteStringToFile(file, t.Text, kScrambled);
    if (code != FileError::Ok) return code;
    return WriteFieldRun<kTextTail.Bytes, kTextTail.Words>(file, [&](auto& fields) {
        fields.Byte(t.Layer);
        fields.Int16(HeightWord(t.Height, t.Orientation));
        fields.Byte(t.Style);
        fields.Point24({t.X, t.Y});
    });
}

int16_t WriteRectToFile(BinaryFile& file, int32_t index) {
    const RectRecord& r = RectRecordAt(index);
    return WriteFieldRun<kRectFields.Bytes, kRectFields.Words>(file, [&](auto& fields) {
        fields.Byte(r.Kind);
        fields.Byte(r.Layer);
        fields.Int24(r.X1);
        fields.Int24(r.Y1);
        fields.Int24(r.X2);
        fields.Int24(r.Y2);
    });
}

int16_t WriteLineToFile(BinaryFile& file, int32_t index) {
    const LineRecord& l = LineRecordAt(index);
    return WriteFieldRun<kLineFields.Bytes, kLineFields.Words>(file, [&](auto& fields) {
        fields.Byte(l.Layer);
        fields.Point24({l.X1, l.Y1});
        fields.Point24({l.X2, l.Y2});
        fields.Int24(l.Width);
    });
}

int16_t WriteArcToFile(BinaryFile& file, int32_t index) {
    const ArcRecord& a = ArcRecordAt(index);
    return WriteFieldRun<kArcFields.Bytes, kArcFields.Words>(file, [&](auto& fields) {
        // With an orientation of at most 4 and a type of at most 31, the byte stays at or below
        // 159.
        fields.Byte(a.Type + 32 * a.Orientation);
        fields.Point24({a.X, a.Y});
        fields.Int24(a.Radius);
        fields.Int24(a.Width);
        fields.Byte(a.Layer);
    });
}

int16_t WritePlaneToFile(BinaryFile& file, int32_t index) {
    const PlaneRecord& p = PlaneRecordAt(index);
    // The count is written as a 16-bit field ahead of the vertices, and the reader refuses a plane
    // with fewer than three.
    const int32_t count = PlaneVertexTotal(p);
    const int16_t code = WriteFieldRun<kPlaneHead.Bytes, kPlaneHead.Words>(file, [&](auto& fields) {
        fields.Byte(p.Kind);
        fields.Byte(p.Layer);
        fields.Int16(count);
    });
    if (code != FileError::Ok) return code;
    // One point run of 6 bytes and 4 words is written for each vertex index from 0 to count - 1.
    return WriteFieldRuns(file, count, kPlaneVertex.Bytes, kPlaneVertex.Words, [&](auto& fields, int32_t v) {
        const PlaneVertex& vertex = p.PlaneVertices[static_cast<size_t>(v)];
        fields.Point24({vertex.X, vertex.Y});
    });
}

// Adds only the record's own fields to `size`; for a kind it does not know it returns false and
// leaves `size` as it was.
bool AddRecordFileExtent(int16_t kind, int32_t index, FileExtent* size) {
    switch (kind) {
        case ItemKind::Group: {
            const GroupRecord& g = GroupRecordAt(index);
            // The group's fixed runs come to 14 bytes and 9 words. Strings of 4, 2 and 0 codes
            // then add (5 + 3 + 1) * 2 = 18 bytes and 9 words, for 32 bytes and 18 words in all.
            AddRun(kGroupHead, 1, size);
            AddRun(kGroupLabel, 1, size);
            AddRun(kGroupTail, 1, size);
            AddString(g.ComponentName, size);
            AddString(g.Label, size);
            AddString(g.ExtraText, size);
            return true;
        }
        case ItemKind::BoardEdge:
            AddRun(kBoardEdgeFields, 1, size);
            return true;
        case ItemKind::Pad:
            AddRun(kPadFields, 1, size);
            return true;
        case ItemKind::Corner:
            AddRun(kCornerFields, 1, size);
            return true;
        case ItemKind::Trace:
            AddRun(kTraceFields, 1, size);
            return true;
        case ItemKind::Text:
            AddRun(kTextTail, 1, size);
            AddString(TextRecordAt(index).Text, size);
            return true;
        case ItemKind::Rectangle:
            AddRun(kRectFields, 1, size);
            return true;
        case ItemKind::Line:
            AddRun(kLineFields, 1, size);
            return true;
        case ItemKind::Arc:
            AddRun(kArcFields, 1, size);
            return true;
        case ItemKind::Plane:
            AddRun(kPlaneHead, 1, size);
            // The vertex runs are counted from PlaneVertexTotal, the same count WritePlaneToFile
            // writes.
            AddRun(kPlaneVertex, static_cast<uint64_t>(PlaneVertexTotal(PlaneRecordAt(index))), size);
            return true;
        default:
            return false;
    }
}

// ---- Readers ----

int16_t ReadGroupFromFile(BinaryFile& file, GroupRecord* record) {
    // The record is built in a local and moved into `*record` only once everything has passed, so
    // a failed read leaves the caller's record unchanged.
    if (IsLegacyFormat()) return ReadLegacyGroupFromFile(file, record);
    if (!IsCurrentFormat()) return FileError::NotValid;
    GroupRecord g;
    int16_t kind = 0, word = 0, reserved = 0;
    Point label;
    int16_t code = ReadFieldRun<4, 3>(file, [&](auto& fields) {
        fields.Byte(&kind);
        // The member index is read as an unsigned 24-bit field, so indices up to 16,777,215 come
        // back whole.
        fields.UInt24(&g.FirstMember);
        return fields.Code();
    });
    if (code == FileError::Ok) code = ReadStringFromFile(file, &g.ComponentName, kScrambled);
    if (code == FileError::Ok) code = ReadStringFromFile(file, &g.Label, kScrambled);
    if (code == FileError::Ok) {
        code = ReadFieldRun<8, 5>(file, [&](auto& fields) {
            fields.Int16(&word);
            fields.Point24(&label);
            return fields.Code();
        });
    }
    if (code == FileError::Ok) code = ReadStringFromFile(file, &g.ExtraText, kScrambled);
    // The reserved tail is read only to keep the position and the generator in step with the
    // writer; its value is dropped.
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &reserved, kScrambled);
    g.Kind = kind;
    // The unpacking also runs after a failed read, but its values stay in locals unless
    // RecordResult passes.
    g.LabelOrientation = static_cast<int16_t>(word & kOrientationBits);
    g.LabelShown = (word & kLabelShownBit) != 0 ? kTrue : kFalse;
    g.LabelHeight = HeightOfWord(word);
    g.LabelX = label.x;
    g.LabelY = label.y;
    // The group's kind must be one of the three group kinds, and its label orientation must lie
    // within 1-4.
    const bool valid =
        (kind == GroupKind::Plain || kind == GroupKind::Component || kind == GroupKind::Overlay) &&
        IsOrientationCode(g.LabelOrientation);
    if (RecordResult(code, valid) != FileError::Ok) return FileError::NotValid;
    *record = std::move(g);
    return FileError::Ok;
}

int16_t ReadBoardEdgeFromFile(BinaryFile& file, BoardEdgeRecord* record) {
    if (IsLegacyFormat()) return ReadLegacyBoardEdgeFromFile(file, record);
    if (!IsCurrentFormat()) return FileError::NotValid;
    return ReadFieldRun<18, 12>(file, [record](auto& fields) {
        BoardEdgeRecord b;
        int16_t kind = 0;
        Point at;
        fields.Byte(&kind);
        fields.Int24(&b.Value);
        fields.Point24(&at);
        fields.Int16(&b.OriginFlag);
        fields.UInt24(&b.Previous);
        fields.UInt24(&b.Next);
        b.Kind = kind;
        b.X = at.x;
        b.Y = at.y;
        // Only kind 1 is accepted for a board edge.
        if (RecordResult(fields.Code(), kind == 1) != FileError::Ok) return FileError::NotValid;
        *record = b;
        return FileError::Ok;
    });
}

int16_t ReadPadFromFile(BinaryFile& file, PadRecord* record) {
    if (IsOldPadAndTraceFormat()) return ReadOldPadFromFile(file, record);
    if (!IsCurrentFormat()) return FileError::NotValid;
    return ReadFieldRun<17, 10>(file, [record](auto& fields) {
        int16_t word = 0, size1 = 0, size2 = 0, hole = 0, pin = 0, connections = 0;
        Point at;
        fields.Int16(&word);
        fields.Int16(&size1);
        fields.Int16(&size2);
        fields.Int16(&hole);
        fields.Point24(&at);
        fields.Int16(&pin);
        fields.Byte(&connections);
        const auto shape = static_cast<int16_t>(word & kPadShapeBits);
        // Bits 4-5 hold the orientation and are left for the record's own assignment below.
        const auto layer = static_cast<int16_t>((word >> 6) & kPadLayerBits);
        // The shape must lie between Via and SmtRound, and the layer must be all copper or one
        // copper side.
        const bool valid = shape >= PadShape::Via && shape <= PadShape::SmtRound &&
                           (layer == Layer::AllCopper || IsCopperSideLayer(layer));
        if (RecordResult(fields.Code(), valid) != FileError::Ok) return FileError::NotValid;
        // Every field set in place: a record put together on the stack field by field and then
        // copied whole makes the copy wait for the narrow stores.
        static_assert(sizeof(PadRecord) == 40, "a pad record gained a field: set it here too");
        // Nothing is written until the check has passed, so a refused pad leaves the caller's
        // record untouched.
        record->X = at.x;
        record->Y = at.y;
        record->CanvasX = 0;
        record->CanvasY = 0;
        record->Size1 = size1;
        record->Size2 = size2;
        record->Shape = shape;
        record->Hole = hole;
        record->Layer = layer;
        // For example, bits 4-5 holding 2 give orientation 3; the two bits can only give 1-4.
        record->Orientation = static_cast<int16_t>(((word >> 4) & 3) + 1);
        record->Pin = pin;
        record->PlaneConnections = static_cast<uint8_t>(connections);
        return FileError::Ok;
    });
}

int16_t ReadCornerFromFile(BinaryFile& file, CornerRecord* record) {
    if (IsLegacyFormat()) return ReadLegacyCornerFromFile(file, record);
    if (!IsCurrentFormat()) return FileError::NotValid;
    return ReadFieldRun<7, 5>(file, [record](auto& fields) {
        CornerRecord c;
        int16_t layer = 0;
        Point at;
        fields.Point24(&at);
        fields.Byte(&layer);
        c.X = at.x;
        c.Y = at.y;
        c.Layer = layer;
        if (RecordResult(fields.Code(), IsCopperSideLayer(layer)) != FileError::Ok) return FileError::NotValid;
        *record = c;
        return FileError::Ok;
    });
}

int16_t ReadTraceFromFile(BinaryFile& file, TraceRecord* record) {
    // The component pins of the ends (formats 7 and older) matter only to the passes of those formats.
    int16_t pin1 = 0, pin2 = 0;
    // The pins the old reader returns are dropped here.
    if (IsOldPadAndTraceFormat()) return ReadOldTraceFromFile(file, record, &pin1, &pin2);
    if (!IsCurrentFormat()) return FileError::NotValid;
    return ReadFieldRun<10, 7>(file, [record](auto& fields) {
        TraceRecord t;
        int16_t row = 0, layer = 0;
        fields.Byte(&row);
        fields.Byte(&layer);
        fields.Int16(&t.PlaneClearance);
        fields.UInt24(&t.End1);
        fields.UInt24(&t.End2);
        t.WidthRow = row;
        t.Layer = layer;
        // A trace needs a width row that exists in the width table and a copper-side layer.
        if (RecordResult(fields.Code(), IsTraceWidthRowInTable(row) && IsCopperSideLayer(layer)) != FileError::Ok)
            return FileError::NotValid;
        *record = t;
        return FileError::Ok;
    });
}

int16_t ReadTextFromFile(BinaryFile& file, TextRecord* record) {
    if (IsLegacyFormat()) return ReadLegacyTextFromFile(file, record);
    if (!IsCurrentFormat()) return FileError::NotValid;
    TextRecord t;
    int16_t layer = 0, word = 0, style = 0;
    Point at;
    // The fixed run is read only when the string was read.
    int16_t code = ReadStringFromFile(file, &t.Text, kScrambled);
    if (code == FileError::Ok) {
        code = ReadFieldRun<10, 7>(file, [&](auto& fields) {
            fields.Byte(&layer);
            fields.Int16(&word);
            fields.Byte(&style);
            fields.Point24(&at);
            return fields.Code();
        });
    }
    t.Layer = layer;
    t.Orientation = static_cast<int16_t>(word & kOrientationBits);
    t.Height = HeightOfWord(word);
    t.Style = style;
    t.X = at.x;
    t.Y = at.y;
    // A text needs the silkscreen or a copper side, an orientation within 1-4, and style 1 or 2.
    const bool valid = (layer == Layer::Silkscreen || IsCopperSideLayer(layer)) &&
                       IsOrientationCode(t.Orientation) && (style == 1 || style == 2);
    if (RecordResult(code, valid) != FileError::Ok) return FileError::NotValid;
    *record = std::move(t);
    return FileError::Ok;
}

int16_t ReadRectFromFile(BinaryFile& file, RectRecord* record) {
    if (IsLegacyFormat()) return ReadLegacyRectFromFile(file, record);
    if (!IsCurrentFormat()) return FileError::NotValid;
    return ReadFieldRun<14, 10>(file, [record](auto& fields) {
        RectRecord r;
        int16_t kind = 0, layer = 0;
        fields.Byte(&kind);
        fields.Byte(&layer);
        fields.Int24(&r.X1);
        fields.Int24(&r.Y1);
        fields.Int24(&r.X2);
        fields.Int24(&r.Y2);
        r.Kind = kind;
        r.Layer = layer;
        // Only kind 1 on a drawing layer is accepted for a rectangle.
        if (RecordResult(fields.Code(), kind == 1 && IsDrawingLayer(layer)) != FileError::Ok)
            return FileError::NotValid;
        *record = r;
        return FileError::Ok;
    });
}

int16_t ReadLineFromFile(BinaryFile& file, LineRecord* record) {
    if (IsLegacyFormat()) return ReadLegacyLineFromFile(file, record);
    if (!IsCurrentFormat()) return FileError::NotValid;
    return ReadFieldRun<16, 11>(file, [record](auto& fields) {
        LineRecord l;
        int16_t layer = 0;
        Point end1, end2;
        fields.Byte(&layer);
        fields.Point24(&end1);
        fields.Point24(&end2);
        fields.Int24(&l.Width);
        l.Layer = layer;
        l.X1 = end1.x;
        l.Y1 = end1.y;
        l.X2 = end2.x;
        l.Y2 = end2.y;
        if (RecordResult(fields.Code(), IsDrawingLayer(layer)) != FileError::Ok) return FileError::NotValid;
        *record = l;
        return FileError::Ok;
    });
}

int16_t ReadArcFromFile(BinaryFile& file, ArcRecord* record) {
    if (IsLegacyFormat()) return ReadLegacyArcFromFile(file, record);
    if (!IsCurrentFormat()) return FileError::NotValid;
    return ReadFieldRun<14, 10>(file, [record](auto& fields) {
        ArcRecord a;
        int16_t word = 0, layer = 0;
        Point centre;
        fields.Byte(&word);
        fields.Point24(&centre);
        fields.Int24(&a.Radius);
        fields.Int24(&a.Width);
        fields.Byte(&layer);
        a.Type = static_cast<int16_t>(word & kArcTypeBits);
        // The orientation comes from bits 5-7 of the byte, giving 0-7, and only 1-4 pass below.
        a.Orientation = static_cast<int16_t>(word >> 5);
        a.X = centre.x;
        a.Y = centre.y;
        a.Layer = layer;
        const bool valid = a.Type >= ArcType::Circle && a.Type <= ArcType::Corner &&
                           IsOrientationCode(a.Orientation) && IsDrawingLayer(layer);
        if (RecordResult(fields.Code(), valid) != FileError::Ok) return FileError::NotValid;
        *record = a;
        return FileError::Ok;
    });
}

int16_t ReadPlaneFromFile(BinaryFile& file, PlaneRecord* record) {
    // A plane has no legacy or old reader; any format outside the current range is refused.
    if (!IsCurrentFormat()) return FileError::NotValid;
    constexpr int32_t kVertexBytes = 6;
    PlaneRecord p;
    int16_t kind = 0, layer = 0, count = 0;
    int16_t code = ReadByteFromFile(file, &kind, kScrambled);
    if (code == FileError::Ok) code = ReadByteFromFile(file, &layer, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &count, kScrambled);
    // A plane's kind must lie between Filled and InnerKeepOut, its layer must be a copper side or
    // an inner ground or power plane, and it needs at least three vertices.
    const bool valid =
        kind >= PlaneKind::Filled && kind <= PlaneKind::InnerKeepOut &&
        (IsCopperSideLayer(layer) || layer == Layer::InnerGround || layer == Layer::InnerPower) && count >= 3;
    // The count is checked against the bytes left before any vertex is kept, so a damaged count
    // cannot make the list grow beyond the file.
    if (code != FileError::Ok || !valid || static_cast<int32_t>(count) * kVertexBytes > FileIO().BytesLeft)
        return FileError::NotValid;
    p.Kind = kind;
    p.Layer = layer;
    p.VertexCount = count;
    // The count has already been bounded by the bytes left, so this reservation cannot exceed what
    // the file can hold.
    p.PlaneVertices.reserve(static_cast<size_t>(count));
    // The loop stops at the first failing point; the partly filled local is then dropped, and
    // nothing reaches `*record`.
    for (int32_t v = 0; v < count && code == FileError::Ok; ++v) {
        Point at;
        code = ReadPointFromFile(file, &at, kScrambled);
        // The third member of each vertex starts at 0, since the file keeps only X and Y.
        p.PlaneVertices.push_back(PlaneVertex{at.x, at.y, 0});
    }
    if (code != FileError::Ok) return FileError::NotValid;
    *record = std::move(p);
    return FileError::Ok;
}
