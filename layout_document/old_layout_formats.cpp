/*
 * Reads the pad, trace and other records of old layout formats, and their file header, into the
 * current record types. The header reader resolves the default via, fills the board settings that
 * old headers lack from fixed values, and seeds FileIO().ScrambleState, which the scrambled reads
 * of the link and of every later record rely on. Each record reader reads its fields in a fixed
 * order, stops reading after the first failed read, then range-checks the values. The output
 * record is written only when everything passed; otherwise the reader returns NotValid.
 * IsLegacyFormat picks between the text-pin layout and the packed-word layout of pads and traces.
 */
#include "layout_document/old_layout_formats.h"

#include <charconv>

#include "layout_document/board_settings.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_file_records.h"
#include "layout_document/layout_table.h"
#include "layout_document/legacy_footprints.h"
#include "layout_document/legacy_pad_types.h"
#include "platform/settings_store.h"

namespace {

// Passed as the last argument of every read: the header fields up to the seed are read plain, the
// link and all records after it scrambled.
constexpr int16_t kPlain = kFalse;
constexpr int16_t kScrambled = kTrue;

// What old headers fix for the settings they do not store.
constexpr int32_t kOldBoardClearance = 12;
// A header whose layer count is 0 gets this many copper layers; any other stored count is used as
// it is.
constexpr int16_t kOldCopperLayersWhenZero = 2;
// The via pad type used when the DefaultVia setting is empty, does not parse, or names no defined
// legacy pad type.
constexpr int16_t kFallbackDefaultVia = 2;

// Pad-type word of formats 10 and older: bits 0-12 the legacy pad type, bits 13-14 orientation - 1.
constexpr int32_t kPadTypeBits = 0x1FFF;
// Pin word of formats 8 to 10: bits 0-9 the pin number, bits 10-14 the plane connections.
constexpr int32_t kPinNumberBits = 0x3FF;
// Applied after shifting the pin word right by 10.
constexpr int32_t kPlaneConnectionBits = 0x1F;
// Flags word of a legacy component: bits 0-3 orientation, bit 4 no outline, bit 5 label hidden.
constexpr int32_t kComponentOrientationBits = 0xF;
// A set bit means the outline or label is absent, so the reader inverts these bits into Outline
// and LabelShown.
constexpr int32_t kNoOutlineBit = 0x10;
constexpr int32_t kLabelHiddenBit = 0x20;
// Label word of a legacy component: bits 0-3 the orientation, the rest the height times 16.
constexpr int32_t kLabelOrientationBits = 0xF;
// Used when the height bits of the label word are 0.
constexpr int32_t kDefaultLegacyLabelHeight = 50;

// Formats up to kNewestLegacyLayoutFormat store pads with a 32-bit point and a text pin, and
// traces as six 16-bit words; the formats after them use packed words.
bool IsLegacyFormat() {
    return Document().ReadFormat <= kNewestLegacyLayoutFormat;
}

// Both bounds are inclusive.
bool IsStoredCoordinate(int64_t value) {
    return value >= kSmallestStoredCoordinate && value <= kLargestStoredCoordinate;
}
bool IsStoredPoint(Point p) {
    return IsStoredCoordinate(p.x) && IsStoredCoordinate(p.y);
}

// A failed read and a failed check both become NotValid, so record readers never pass the read's
// own error code on.
int16_t RecordResult(int16_t code, bool valid) {
    return code == FileError::Ok && valid ? FileError::Ok : FileError::NotValid;
}

// Reads a pad-type word into the pad's shape, sizes, hole, layer and orientation; false when the
// word names no legacy pad type.
bool SetPadFromTypeWord(int16_t word, PadRecord* pad) {
    // Example: word 0x4005 gives legacy type 5 and orientation ((0x4005 >> 13) & 3) + 1 = 3. The
    // mask after the shift keeps a set sign bit out of the orientation.
    if (!SetPadFromLegacyType(word & kPadTypeBits, *pad)) return false;
    pad->Orientation = static_cast<int16_t>(((word >> 13) & 3) + 1);
    return true;
}

// Trims only spaces and tabs; text that is empty or all blanks gives "".
std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

int16_t GetDefaultViaPadType() {
    // One leading '+' is dropped, and the rest must parse completely as a decimal int32. For
    // example " +7 " gives 7 when type 7 is defined. A leading '-' parses, but the value must
    // still be a defined type.
    std::string text = TrimBlanks(platform::GetSetting("Tracemill", "Startup", "DefaultVia", ""));
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters, an empty text and int32 overflow all give the fallback.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return kFallbackDefaultVia;
    return IsLegacyPadTypeDefined(value) ? static_cast<int16_t>(value) : kFallbackDefaultVia;
}

// Accepts an optional leading '-' followed by digits only. An empty text, a lone "-", any
// non-digit, a negative nonzero value or a value above kLargestLegacyPinNumber gives 0. For
// example "12" gives 12, while "-5" and "1a" give 0.
int16_t GetLegacyPinNumber(const std::string& pinText) {
    size_t i = pinText.empty() || pinText[0] != '-' ? 0 : 1;
    const bool negative = i == 1;
    if (i == pinText.size()) return 0;
    int32_t value = 0;
    for (; i < pinText.size(); ++i) {
        if (pinText[i] < '0' || pinText[i] > '9') return 0;
        // Past 999 the value is out of range whatever follows; stop growing it.
        if (value <= kLargestLegacyPinNumber) value = value * 10 + (pinText[i] - '0');
    }
    // "-0" and "-000" pass and give 0.
    if (negative && value != 0) return 0;
    return value > kLargestLegacyPinNumber ? 0 : static_cast<int16_t>(value);
}

// Reads the origin, the layer count, the via type, two unused words and the seed, all plain, then
// a scrambled link path for framed formats. Board settings are written only after every read
// succeeded and the via type resolved, so a failed header leaves Board untouched.
int16_t ReadOldLayoutFileHeader(BinaryFile& file, const std::string& path) {
    Point origin;
    int16_t layers = 0, viaType = 0, reserved = 0, seed = 0;
    int16_t code = ReadPointFromFile(file, &origin, kPlain);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &layers, kPlain);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &viaType, kPlain);
    for (int i = 0; i < 2 && code == FileError::Ok; ++i) code = ReadInt16FromFile(file, &reserved, kPlain);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &seed, kPlain);
    // A file that ends inside its header answers with the read's own code (100).
    if (code != FileError::Ok) return code;
    // Must precede the link read, which is the first scrambled field.
    FileIO().ScrambleState = static_cast<uint16_t>(seed);
    std::string link;
    if (Document().ReadFormat >= kOldestFramedLayoutFormat) {
        code = ReadStringFromFile(file, &link, kScrambled);
        if (code != FileError::Ok) return code;
        // A link without a directory is taken relative to the layout file's directory.
        if (!link.empty() && HasDirectoryInPath(link) == kFalse) link = GetDirectoryOfPath(path) + link;
    }
    // A zero via type means the header names none, so the startup setting decides.
    if (viaType == 0) viaType = GetDefaultViaPadType();
    PadRecord via;
    if (!SetPadFromLegacyType(viaType, via)) return FileError::NotValid;

    BoardSettings& board = Board();
    board.UserOrigin = origin;
    board.CopperLayers = layers == 0 ? kOldCopperLayersWhenZero : layers;
    board.ViaDiameter = via.Size1;
    board.ViaHole = via.Hole;
    board.PlanesLocked = kFalse;
    board.TraceClearance = kOldBoardClearance;
    board.PadClearance = kOldBoardClearance;
    board.LinkPath = link;
    // The kind of link follows from the linked file's extension.
    board.LinkType = 0;
    return FileError::Ok;
}

// ---- Pads and traces: formats 8 to 10 and 7 and older ----

int16_t ReadOldPadFromFile(BinaryFile& file, PadRecord* record) {
    // The pad-type word comes first in both layouts. Pins in the packed layout carry plane
    // connections, while legacy pads keep the record's default plane connections.
    PadRecord p;
    int16_t word = 0;
    Point at;
    int16_t code = ReadInt16FromFile(file, &word, kScrambled);
    bool valid = true;
    if (IsLegacyFormat()) {
        std::string pinText;
        if (code == FileError::Ok) code = ReadPoint32FromFile(file, &at, kScrambled);
        if (code == FileError::Ok) code = ReadStringFromFile(file, &pinText, kScrambled);
        // Runs even after a failed read. The pin is then discarded, because the code is no longer
        // Ok.
        p.Pin = GetLegacyPinNumber(pinText);
        // Only the legacy branch range-checks the point.
        valid = IsStoredPoint(at);
    } else {
        int16_t pinWord = 0;
        if (code == FileError::Ok) code = ReadPointFromFile(file, &at, kScrambled);
        if (code == FileError::Ok) code = ReadInt16FromFile(file, &pinWord, kScrambled);
        // Example: pin word 0x0C05 gives pin 5 and plane connections (0x0C05 >> 10) & 0x1F = 3.
        p.Pin = static_cast<int16_t>(pinWord & kPinNumberBits);
        p.PlaneConnections = static_cast<uint8_t>((pinWord >> 10) & kPlaneConnectionBits);
    }
    p.X = at.x;
    p.Y = at.y;
    // SetPadFromTypeWord fills the shape, sizes, hole, layer and orientation, and is called only
    // once the point has passed. Its false and a failed read both end in NotValid.
    if (RecordResult(code, valid && SetPadFromTypeWord(word, &p)) != FileError::Ok)
        return FileError::NotValid;
    *record = p;
    return FileError::Ok;
}

int16_t ReadOldTraceFromFile(BinaryFile& file, TraceRecord* record, int16_t* pin1, int16_t* pin2) {
    TraceRecord t;
    int16_t row = 0, layer = 0, end1 = 0, end2 = 0;
    *pin1 = 0;
    *pin2 = 0;
    // The pins are zeroed first, so the packed layout, which stores no pins, hands back 0 for
    // both.
    int16_t code = FileError::Ok;
    if (IsLegacyFormat()) {
        code = ReadInt16FromFile(file, &row, kScrambled);
        if (code == FileError::Ok) code = ReadInt16FromFile(file, &layer, kScrambled);
        if (code == FileError::Ok) code = ReadInt16FromFile(file, &end1, kScrambled);
        if (code == FileError::Ok) code = ReadInt16FromFile(file, pin1, kScrambled);
        if (code == FileError::Ok) code = ReadInt16FromFile(file, &end2, kScrambled);
        if (code == FileError::Ok) code = ReadInt16FromFile(file, pin2, kScrambled);
        t.End1 = end1;
        t.End2 = end2;
    } else {
        code = ReadByteFromFile(file, &row, kScrambled);
        if (code == FileError::Ok) code = ReadByteFromFile(file, &layer, kScrambled);
        // The packed layout stores the ends as 24-bit values.
        if (code == FileError::Ok) code = ReadUInt24FromFile(file, &t.End1, kScrambled);
        if (code == FileError::Ok) code = ReadUInt24FromFile(file, &t.End2, kScrambled);
    }
    t.WidthRow = row;
    t.Layer = layer;
    t.PlaneClearance = -1;  // the board's default
    // The width row must exist in the trace width table, and the layer must be a copper side.
    if (RecordResult(code, IsTraceWidthRowInTable(row) && IsCopperSideLayer(layer)) != FileError::Ok)
        return FileError::NotValid;
    *record = t;
    return FileError::Ok;
}

// ---- The other records of formats 7 and older ----

int16_t ReadLegacyGroupFromFile(BinaryFile& file, GroupRecord* record) {
    int16_t first = 0;
    // A legacy group is one word, its first member. Its kind and label settings are fixed:
    // orientation 1, height 50, shown.
    if (ReadInt16FromFile(file, &first, kScrambled) != FileError::Ok) return FileError::NotValid;
    GroupRecord g;
    g.Kind = GroupKind::Plain;
    g.FirstMember = first;
    g.LabelOrientation = 1;
    g.LabelHeight = 50;
    g.LabelShown = kTrue;
    *record = std::move(g);
    return FileError::Ok;
}

// The ring links Previous and Next are stored as 16-bit words and read without checks; only kind 1
// is accepted.
int16_t ReadLegacyBoardEdgeFromFile(BinaryFile& file, BoardEdgeRecord* record) {
    BoardEdgeRecord b;
    int16_t kind = 0, previous = 0, next = 0;
    Point at;
    int16_t code = ReadInt16FromFile(file, &kind, kScrambled);
    if (code == FileError::Ok) code = ReadInt32FromFile(file, &b.Value, kScrambled);
    if (code == FileError::Ok) code = ReadPoint32FromFile(file, &at, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &b.OriginFlag, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &previous, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &next, kScrambled);
    b.Kind = kind;
    b.X = at.x;
    b.Y = at.y;
    b.Previous = previous;
    b.Next = next;
    // Value is range-checked like a coordinate.
    const bool valid = kind == 1 && IsStoredCoordinate(b.Value) && IsStoredPoint(at);
    if (RecordResult(code, valid) != FileError::Ok) return FileError::NotValid;
    *record = b;
    return FileError::Ok;
}

// A corner is a 32-bit point and a layer, which must be a copper side.
int16_t ReadLegacyCornerFromFile(BinaryFile& file, CornerRecord* record) {
    CornerRecord c;
    int16_t layer = 0;
    Point at;
    int16_t code = ReadPoint32FromFile(file, &at, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &layer, kScrambled);
    c.X = at.x;
    c.Y = at.y;
    c.Layer = layer;
    if (RecordResult(code, IsCopperSideLayer(layer) && IsStoredPoint(at)) != FileError::Ok)
        return FileError::NotValid;
    *record = c;
    return FileError::Ok;
}

int16_t ReadLegacyTextFromFile(BinaryFile& file, TextRecord* record) {
    TextRecord t;
    Point at;
    int16_t code = ReadStringFromFile(file, &t.Text, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &t.Layer, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &t.Orientation, kScrambled);
    if (code == FileError::Ok) code = ReadInt32FromFile(file, &t.Height, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &t.Style, kScrambled);
    if (code == FileError::Ok) code = ReadPoint32FromFile(file, &at, kScrambled);
    t.X = at.x;
    t.Y = at.y;
    // The layer must be silkscreen or a copper side, the style 1 or 2, and the height between 0
    // and kLargestStoredHeight.
    const bool valid = (t.Layer == Layer::Silkscreen || IsCopperSideLayer(t.Layer)) &&
                       IsOrientationCode(t.Orientation) && (t.Style == 1 || t.Style == 2) && t.Height >= 0 &&
                       t.Height <= kLargestStoredHeight && IsStoredPoint(at);
    if (RecordResult(code, valid) != FileError::Ok) return FileError::NotValid;
    *record = std::move(t);
    return FileError::Ok;
}

int16_t ReadLegacyRectFromFile(BinaryFile& file, RectRecord* record) {
    RectRecord r;
    int16_t code = ReadInt16FromFile(file, &r.Kind, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &r.Layer, kScrambled);
    if (code == FileError::Ok) code = ReadInt32FromFile(file, &r.X1, kScrambled);
    if (code == FileError::Ok) code = ReadInt32FromFile(file, &r.Y1, kScrambled);
    if (code == FileError::Ok) code = ReadInt32FromFile(file, &r.X2, kScrambled);
    if (code == FileError::Ok) code = ReadInt32FromFile(file, &r.Y2, kScrambled);
    // Only rectangle kind 1 on a drawing layer is accepted.
    const bool valid =
        r.Kind == 1 && IsDrawingLayer(r.Layer) && IsStoredPoint({r.X1, r.Y1}) && IsStoredPoint({r.X2, r.Y2});
    if (RecordResult(code, valid) != FileError::Ok) return FileError::NotValid;
    *record = r;
    return FileError::Ok;
}

int16_t ReadLegacyLineFromFile(BinaryFile& file, LineRecord* record) {
    LineRecord l;
    Point end1, end2;
    int16_t code = ReadInt16FromFile(file, &l.Layer, kScrambled);
    if (code == FileError::Ok) code = ReadPoint32FromFile(file, &end1, kScrambled);
    if (code == FileError::Ok) code = ReadPoint32FromFile(file, &end2, kScrambled);
    if (code == FileError::Ok) code = ReadInt32FromFile(file, &l.Width, kScrambled);
    l.X1 = end1.x;
    l.Y1 = end1.y;
    l.X2 = end2.x;
    l.Y2 = end2.y;
    // The width is checked against the coordinate range.
    const bool valid =
        IsDrawingLayer(l.Layer) && IsStoredPoint(end1) && IsStoredPoint(end2) && IsStoredCoordinate(l.Width);
    if (RecordResult(code, valid) != FileError::Ok) return FileError::NotValid;
    *record = l;
    return FileError::Ok;
}

int16_t ReadLegacyArcFromFile(BinaryFile& file, ArcRecord* record) {
    ArcRecord a;
    Point centre;
    int16_t code = ReadInt16FromFile(file, &a.Type, kScrambled);
    if (code == FileError::Ok) code = ReadPoint32FromFile(file, &centre, kScrambled);
    if (code == FileError::Ok) code = ReadInt32FromFile(file, &a.Radius, kScrambled);
    if (code == FileError::Ok) code = ReadInt32FromFile(file, &a.Width, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &a.Layer, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &a.Orientation, kScrambled);
    a.X = centre.x;
    a.Y = centre.y;
    // The type must lie between ArcType::Circle and ArcType::Corner, inclusive.
    const bool valid = a.Type >= ArcType::Circle && a.Type <= ArcType::Corner &&
                       IsOrientationCode(a.Orientation) && IsDrawingLayer(a.Layer) && IsStoredPoint(centre) &&
                       IsStoredCoordinate(a.Radius) && IsStoredCoordinate(a.Width);
    if (RecordResult(code, valid) != FileError::Ok) return FileError::NotValid;
    *record = a;
    return FileError::Ok;
}

int16_t ReadLegacyComponentFromFile(BinaryFile& file, LegacyComponentRecord* record) {
    LegacyComponentRecord c;
    int16_t flags = 0, labelWord = 0;
    Point at, offset;
    // The field order is prototype type, flags word, position, Part ID, label word and label
    // offset. The prototype must be a known legacy footprint.
    int16_t code = ReadInt16FromFile(file, &c.PrototypeType, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &flags, kScrambled);
    if (code == FileError::Ok) code = ReadPoint32FromFile(file, &at, kScrambled);
    if (code == FileError::Ok) code = ReadStringFromFile(file, &c.PartId, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &labelWord, kScrambled);
    if (code == FileError::Ok) code = ReadPoint32FromFile(file, &offset, kScrambled);
    c.Orientation = static_cast<int16_t>(flags & kComponentOrientationBits);
    c.Outline = (flags & kNoOutlineBit) != 0 ? kFalse : kTrue;
    c.LabelShown = (flags & kLabelHiddenBit) != 0 ? kFalse : kTrue;
    c.X = at.x;
    c.Y = at.y;
    c.LabelOrientation = static_cast<int16_t>(labelWord & kLabelOrientationBits);
    // The cast to uint16_t before shifting stops a set bit 15 from sign-extending. For example,
    // label word 0x0323 gives orientation 3 and height 0x32 = 50.
    c.LabelHeight = static_cast<uint16_t>(labelWord) >> 4;
    if (c.LabelHeight == 0) c.LabelHeight = kDefaultLegacyLabelHeight;
    c.LabelOffsetX = offset.x;
    c.LabelOffsetY = offset.y;
    // The label's own orientation is used only with a Part ID; without one the footprint's applies.
    const bool valid = FindLegacyPrototype(c.PrototypeType) != nullptr && IsOrientationCode(c.Orientation) &&
                       (c.PartId.empty() || IsOrientationCode(c.LabelOrientation)) &&
                       c.LabelHeight <= kLargestStoredHeight && IsStoredPoint(at) && IsStoredPoint(offset);
    if (RecordResult(code, valid) != FileError::Ok) return FileError::NotValid;
    *record = std::move(c);
    return FileError::Ok;
}
