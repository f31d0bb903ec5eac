/*
 * Writes layout files in the old formats for tests. BeginOldLayoutFile opens the file and writes a
 * plain header, each WriteOld* function writes one item as a frame followed by the item's fields,
 * and EndOldLayoutFile closes the file. Field widths follow the header's format, with format 7 and
 * below being legacy. The first failing write's code stays in Code, so a caller can write a whole
 * board and check once at the end.
 */
#include "tests/support/old_layout_writer.h"

#include "layout_document/layout_types.h"

namespace {

constexpr int16_t kPlain = kFalse;
constexpr int16_t kScrambled = kTrue;
// Written plain as the file's first field, ahead of the header.
constexpr int32_t kMagic = 19970503;
constexpr int16_t kNewestLegacyFormat = 7;

bool IsLegacy(const OldLayoutWriter& w) {
    return w.Format <= kNewestLegacyFormat;
}

// Each field writer does nothing once a write has failed.
void Byte(OldLayoutWriter& w, int32_t value) {
    if (w.Code == 0) w.Code = WriteByteToFile(w.File, value, kScrambled);
}
void Int16(OldLayoutWriter& w, int32_t value) {
    if (w.Code == 0) w.Code = WriteInt16ToFile(w.File, value, kScrambled);
}
void UInt24(OldLayoutWriter& w, int32_t value) {
    if (w.Code == 0) w.Code = WriteUInt24ToFile(w.File, value, kScrambled);
}
void Int24(OldLayoutWriter& w, int32_t value) {
    if (w.Code == 0) w.Code = WriteInt24ToFile(w.File, value, kScrambled);
}
void Int32(OldLayoutWriter& w, int32_t value) {
    if (w.Code == 0) w.Code = WriteInt32ToFile(w.File, value, kScrambled);
}
void String(OldLayoutWriter& w, const std::string& text) {
    if (w.Code == 0) w.Code = WriteStringToFile(w.File, text, kScrambled);
}
// A point in the writer's format: two int32 up to format 7, two int24 from format 8.
void PointField(OldLayoutWriter& w, int32_t x, int32_t y) {
    if (IsLegacy(w)) {
        Int32(w, x);
        Int32(w, y);
    } else {
        Int24(w, x);
        Int24(w, y);
    }
}
// A kind, layer or style: an int16 up to format 7, a byte from format 8.
void Small(OldLayoutWriter& w, int32_t value) {
    if (IsLegacy(w))
        Int16(w, value);
    else
        Byte(w, value);
}
// A coordinate or size outside a point: int32 up to format 7, int24 from format 8.
void Wide(OldLayoutWriter& w, int32_t value) {
    if (IsLegacy(w))
        Int32(w, value);
    else
        Int24(w, value);
}

}  // namespace

bool BeginOldLayoutFile(OldLayoutWriter* w, const std::string& path, const OldLayoutHeader& h) {
    w->Format = h.Format;
    w->Code = OpenBinaryFileForWriting(path, &w->File);
    if (w->Code != 0) return false;
    const auto plain16 = [w](int32_t value) {
        if (w->Code == 0) w->Code = WriteInt16ToFile(w->File, value, kPlain);
    };
    // The magic's write sets Code directly because it comes first; each later header field goes
    // through plain16, so the header also stops after a failure.
    w->Code = WriteInt32ToFile(w->File, kMagic, kPlain);
    plain16(3);  // version of the writing program: not read
    plain16(0);
    plain16(0);
    plain16(h.Format);
    if (w->Code == 0) w->Code = WritePointToFile(w->File, h.Origin, kPlain);
    plain16(h.CopperLayers);
    plain16(h.ViaType);
    plain16(0);
    plain16(0);
    plain16(h.Seed);
    // The seed goes into FileIO().ScrambleState after the plain header and before the first field
    // written with kScrambled, which is the link path that format 8 and later add.
    FileIO().ScrambleState = static_cast<uint16_t>(h.Seed);
    if (!IsLegacy(*w)) String(*w, h.LinkPath);
    return w->Code == 0;
}

int16_t EndOldLayoutFile(OldLayoutWriter* w) {
    const int16_t closeCode = CloseBinaryFile(&w->File);
    // A write failure outranks the close's code, but the file is closed either way.
    return w->Code != 0 ? w->Code : closeCode;
}

void WriteOldFrame(OldLayoutWriter& w, const OldFrame& frame, int16_t kind) {
    // Legacy frames are four int16; newer frames put a byte kind between 24-bit index, parent and
    // next fields.
    if (IsLegacy(w)) {
        Int16(w, frame.Index);
        Int16(w, kind);
        Int16(w, frame.Parent);
        Int16(w, frame.Next);
    } else {
        UInt24(w, frame.Index);
        Byte(w, kind);
        UInt24(w, frame.Parent);
        UInt24(w, frame.Next);
    }
}

void WriteOldInt16(OldLayoutWriter& w, int32_t value) {
    Int16(w, value);
}
void WriteOldInt32(OldLayoutWriter& w, int32_t value) {
    Int32(w, value);
}

void WriteOldGroup(OldLayoutWriter& w, const OldFrame& frame, const GroupRecord& g) {
    WriteOldFrame(w, frame, ItemKind::Group);
    if (IsLegacy(w)) {
        // A legacy group holds only its first member; the kind, names, label and extra text exist
        // only in the newer formats.
        Int16(w, g.FirstMember);
        return;
    }
    Byte(w, g.Kind);
    UInt24(w, g.FirstMember);
    String(w, g.ComponentName);
    String(w, g.Label);
    // Label height, shown flag and orientation share one int16: height 60, orientation 2 and shown
    // give 60 * 16 + 2 + 8 = 970.
    Int16(w, g.LabelHeight * 16 + g.LabelOrientation + (g.LabelShown != 0 ? 8 : 0));
    PointField(w, g.LabelX, g.LabelY);
    String(w, g.ExtraText);
    Int16(w, 0);
}

void WriteOldBoardEdge(OldLayoutWriter& w, const OldFrame& frame, const BoardEdgeRecord& b) {
    WriteOldFrame(w, frame, ItemKind::BoardEdge);
    Small(w, b.Kind);
    Wide(w, b.Value);
    PointField(w, b.X, b.Y);
    Int16(w, b.OriginFlag);
    if (IsLegacy(w)) {
        Int16(w, b.Previous);
        Int16(w, b.Next);
    } else {
        UInt24(w, b.Previous);
        UInt24(w, b.Next);
    }
}

void WriteOldPad(OldLayoutWriter& w, const OldFrame& frame, const OldPad& p) {
    WriteOldFrame(w, frame, ItemKind::Pad);
    // The pad type takes the low 13 bits, and orientation 1 to 4 goes into the top bits as 0 to 3:
    // type 5 with orientation 3 gives 5 | 2 << 13 = 16389.
    Int16(w, (p.PadType & 0x1FFF) | ((p.Orientation - 1) & 3) << 13);
    PointField(w, p.X, p.Y);
    // Legacy pads write the pin as text; newer ones pack the pin (10 bits) and plane connections
    // (5 bits) into an int16, so pin 7 with connections 3 gives 7 | 3 << 10 = 3079.
    if (IsLegacy(w))
        String(w, p.PinText);
    else
        Int16(w, (p.Pin & 0x3FF) | (p.PlaneConnections & 0x1F) << 10);
}

void WriteOldCorner(OldLayoutWriter& w, const OldFrame& frame, const CornerRecord& c) {
    WriteOldFrame(w, frame, ItemKind::Corner);
    PointField(w, c.X, c.Y);
    Small(w, c.Layer);
}

void WriteOldTrace(OldLayoutWriter& w, const OldFrame& frame, const OldTrace& t) {
    WriteOldFrame(w, frame, ItemKind::Trace);
    Small(w, t.WidthRow);
    Small(w, t.Layer);
    // Only legacy traces carry a pin number for each end.
    if (IsLegacy(w)) {
        Int16(w, t.End1);
        Int16(w, t.Pin1);
        Int16(w, t.End2);
        Int16(w, t.Pin2);
    } else {
        UInt24(w, t.End1);
        UInt24(w, t.End2);
    }
}

void WriteOldLegacyComponent(OldLayoutWriter& w, const OldFrame& frame, const LegacyComponentRecord& c) {
    WriteOldFrame(w, frame, ItemKind::LegacyComponent);
    Int16(w, c.PrototypeType);
    // The low four bits hold the orientation; 0x10 is set when Outline is 0 and 0x20 when
    // LabelShown is 0, so when both are set, only the orientation remains.
    Int16(w, (c.Orientation & 0xF) | (c.Outline == 0 ? 0x10 : 0) | (c.LabelShown == 0 ? 0x20 : 0));
    // Every field of this item has a fixed width, whatever the writer's format.
    Int32(w, c.X);
    Int32(w, c.Y);
    String(w, c.PartId);
    Int16(w, c.LabelHeight * 16 + (c.LabelOrientation & 0xF));
    Int32(w, c.LabelOffsetX);
    Int32(w, c.LabelOffsetY);
}

void WriteOldText(OldLayoutWriter& w, const OldFrame& frame, const TextRecord& t) {
    WriteOldFrame(w, frame, ItemKind::Text);
    String(w, t.Text);
    if (IsLegacy(w)) {
        Int16(w, t.Layer);
        Int16(w, t.Orientation);
        Int32(w, t.Height);
        Int16(w, t.Style);
    } else {
        Byte(w, t.Layer);
        // Newer texts pack height and orientation as height * 16 + orientation, so height 60 in
        // orientation 3 gives 963.
        Int16(w, t.Height * 16 + t.Orientation);
        Byte(w, t.Style);
    }
    PointField(w, t.X, t.Y);
}

void WriteOldRect(OldLayoutWriter& w, const OldFrame& frame, const RectRecord& r) {
    WriteOldFrame(w, frame, ItemKind::Rectangle);
    Small(w, r.Kind);
    Small(w, r.Layer);
    Wide(w, r.X1);
    Wide(w, r.Y1);
    Wide(w, r.X2);
    Wide(w, r.Y2);
}

void WriteOldLine(OldLayoutWriter& w, const OldFrame& frame, const LineRecord& l) {
    WriteOldFrame(w, frame, ItemKind::Line);
    Small(w, l.Layer);
    PointField(w, l.X1, l.Y1);
    PointField(w, l.X2, l.Y2);
    Wide(w, l.Width);
}

void WriteOldArc(OldLayoutWriter& w, const OldFrame& frame, const ArcRecord& a) {
    WriteOldFrame(w, frame, ItemKind::Arc);
    if (IsLegacy(w)) {
        Int16(w, a.Type);
        PointField(w, a.X, a.Y);
        Int32(w, a.Radius);
        Int32(w, a.Width);
        Int16(w, a.Layer);
        Int16(w, a.Orientation);
        return;
    }
    // Newer arcs pack type and orientation into one byte as type + 32 * orientation, so type 3 in
    // orientation 2 gives 67.
    Byte(w, a.Type + 32 * a.Orientation);
    PointField(w, a.X, a.Y);
    Int24(w, a.Radius);
    Int24(w, a.Width);
    Byte(w, a.Layer);
}

void WriteOldPlane(OldLayoutWriter& w, const OldFrame& frame, const PlaneRecord& p) {
    WriteOldFrame(w, frame, ItemKind::Plane);
    // Kind, layer and vertex count have the same widths in every format; only the vertices follow
    // the writer's format.
    Byte(w, p.Kind);
    Byte(w, p.Layer);
    Int16(w, static_cast<int32_t>(p.PlaneVertices.size()));
    for (const PlaneVertex& v : p.PlaneVertices) PointField(w, v.X, v.Y);
}
