// Writes the seed corpus of the layout file fuzz target: a few small, valid layout files that between
// them hold every item kind, nested groups, a board outline, a link path and a gap in the table, and
// files of the older formats (legacy components, pins on traces, the old headers and record forms).
// Usage: make_layout_file_corpus <folder>. The seed is fixed, so the files come out the same each run.
#include <cstdio>
#include <string>

#include "layout_document/board_settings.h"
#include "layout_document/delete_operations.h"
#include "layout_document/document_tables.h"
#include "layout_document/edit_operations.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "layout_document/new_layout.h"
#include "layout_document/trace_widths.h"
#include "layout_document/undo.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "tests/support/old_layout_writer.h"

namespace {

int32_t Pad(int32_t x, int32_t y, int16_t shape, int16_t layer) {
    PadRecord pad;
    pad.X = x;
    pad.Y = y;
    pad.Size1 = 60;
    pad.Size2 = 40;
    pad.Shape = shape;
    pad.Layer = layer;
    pad.Hole = layer == Layer::AllCopper ? 350 : 0;
    pad.Pin = 1;
    return AddPadToLayout(pad);
}

int32_t Corner(int32_t x, int32_t y) {
    CornerRecord corner;
    corner.X = x;
    corner.Y = y;
    corner.Layer = Layer::TopCopper;
    return AddCornerToLayout(corner);
}

int32_t Trace(int32_t end1, int32_t end2) {
    TraceRecord trace;
    trace.WidthRow = GetTraceWidthRow(10);
    trace.Layer = Layer::TopCopper;
    trace.PlaneClearance = -1;
    trace.End1 = end1;
    trace.End2 = end2;
    return AddTraceToLayout(trace);
}

int32_t Group(int16_t kind, int32_t first, int32_t second, const std::string& label) {
    GroupRecord group;
    group.Kind = kind;
    group.FirstMember = first;
    group.Label = label;
    group.LabelHeight = 50;
    group.LabelShown = kTrue;
    const int32_t entry = AddGroupToLayout(group, kFalse);
    SetItemGroupLinks(first, entry, second);
    SetItemGroupLinks(second, entry, 0);
    return entry;
}

bool Save(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name;
    if (WriteLayoutFileToPath(path) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The current board saved, then labelled with an older format of the same form.
bool SaveWithFormat(const std::string& folder, const std::string& name, int16_t format) {
    if (!Save(folder, name)) return false;
    const std::string path = folder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) return false;
    const unsigned char word[2] = {static_cast<unsigned char>(format & 0xFF), static_cast<unsigned char>(format >> 8)};
    constexpr long kFormatOffset = 10;  // after the magic and the three version words
    const bool written = std::fseek(file, kFormatOffset, SEEK_SET) == 0 && std::fwrite(word, 1, 2, file) == 2;
    return std::fclose(file) == 0 && written;
}

// Formats 7 and older: an outline, a legacy component inside a plain group with a pad, traces from
// component pins, and one item of each other kind.
void WriteLegacyEntries(OldLayoutWriter& w) {
    for (int32_t i = 0; i < 4; ++i) {
        BoardEdgeRecord m;
        m.Kind = 1;
        m.X = i == 1 || i == 2 ? 1000 : 0;
        m.Y = i >= 2 ? 800 : 0;
        m.OriginFlag = i == 0 ? kTrue : kFalse;
        m.Previous = 1 + (i + 3) % 4;
        m.Next = 1 + (i + 1) % 4;
        WriteOldBoardEdge(w, {1 + i}, m);
    }
    LegacyComponentRecord component;
    component.PrototypeType = 115;  // an LED: pads, a round body and its flat
    component.Orientation = 2;
    component.X = 300;
    component.Y = 300;
    component.PartId = "D1";
    WriteOldLegacyComponent(w, {5, 9, 6}, component);
    OldPad pad;
    pad.PadType = 7;
    pad.X = 600;
    pad.Y = 300;
    pad.PinText = "3";
    WriteOldPad(w, {6, 9, 0}, pad);
    CornerRecord corner;
    corner.X = corner.Y = 500;
    corner.Layer = Layer::TopCopper;
    WriteOldCorner(w, {7}, corner);
    OldTrace trace;
    trace.WidthRow = GetTraceWidthRow(10);
    trace.Layer = Layer::TopCopper;
    trace.End1 = 5;
    trace.Pin1 = 2;
    trace.End2 = 7;
    WriteOldTrace(w, {8}, trace);
    GroupRecord group;
    group.FirstMember = 5;
    WriteOldGroup(w, {9}, group);
    TextRecord text;
    text.Text = "R1";
    text.Layer = Layer::Silkscreen;
    text.Height = 50;
    WriteOldText(w, {10}, text);
    RectRecord rect;
    rect.Kind = 1;
    rect.Layer = Layer::TopMask;
    rect.X2 = rect.Y2 = 40;
    WriteOldRect(w, {11}, rect);
    LineRecord line;
    line.Layer = Layer::Silkscreen;
    line.X2 = 90;
    line.Width = 8;
    WriteOldLine(w, {12}, line);
    ArcRecord arc;
    arc.Type = ArcType::Arc90;
    arc.Radius = 30;
    arc.Width = 6;
    arc.Layer = Layer::Silkscreen;
    WriteOldArc(w, {13}, arc);
}

// Formats 8 to 10: pads by legacy pad type with pin words, a trace without pins, a component group.
void WriteFramedOldEntries(OldLayoutWriter& w) {
    OldPad smt;
    smt.PadType = 31;
    smt.Orientation = 2;
    smt.Pin = 1;
    smt.PlaneConnections = 5;
    WriteOldPad(w, {1, 3, 2}, smt);
    OldPad via;
    via.PadType = 1;
    via.X = 200;
    via.Pin = 2;
    WriteOldPad(w, {2, 3, 0}, via);
    GroupRecord group;
    group.Kind = GroupKind::Component;
    group.FirstMember = 1;
    group.Label = "Q1";
    group.LabelHeight = 50;
    group.LabelShown = kTrue;
    WriteOldGroup(w, {3}, group);
    OldTrace trace;
    trace.WidthRow = GetTraceWidthRow(10);
    trace.Layer = Layer::BottomCopper;
    trace.End1 = 1;
    trace.End2 = 2;
    WriteOldTrace(w, {4}, trace);
}

bool SaveOld(const std::string& folder, const std::string& name, const OldLayoutHeader& header,
             void (*entries)(OldLayoutWriter&)) {
    const std::string path = folder + "/" + name;
    OldLayoutWriter w;
    if (BeginOldLayoutFile(&w, path, header)) entries(w);
    if (EndOldLayoutFile(&w) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    platform::SetMessageBoxSink([](const platform::MessageBoxCall&) { return platform::Answer::Ok; });
    platform::SetFixedRandomForTests(1999);
    InitLayoutDocumentTables();
    InstallLayoutProgramRoles();

    ClearLayout();
    bool ok = Save(folder, "empty.pct");

    NewLayout();
    ok = ok && Save(folder, "outline.pct");

    // Nodes, traces and a component.
    const int32_t a = Pad(100, 100, PadShape::Round, Layer::AllCopper);
    const int32_t b = Pad(300, 100, PadShape::SmtRect, Layer::BottomCopper);
    const int32_t c = Corner(200, 300);
    Trace(a, c);
    Trace(c, b);
    Group(GroupKind::Component, a, b, "U1");
    Board().LinkPath = folder + "/board.net";
    Board().LinkType = 2;
    ok = ok && Save(folder, "traces.pct");

    // The other kinds, nested groups and a free row.
    NewLayout();
    TextRecord text;
    text.Text = "T1";
    text.Layer = Layer::Silkscreen;
    text.Height = 60;
    const int32_t t = AddTextToLayout(text);
    RectRecord rect;
    rect.Kind = 1;
    rect.Layer = Layer::TopMask;
    rect.X2 = rect.Y2 = 50;
    const int32_t r = AddRectToLayout(rect);
    LineRecord line;
    line.X2 = 80;
    line.Width = 8;
    line.Layer = Layer::Silkscreen;
    const int32_t l = AddLineToLayout(line);
    ArcRecord arc;
    arc.Type = ArcType::Arc180;
    arc.Radius = 40;
    arc.Width = 6;
    arc.Layer = Layer::BottomCopper;
    AddArcToLayout(arc);
    PlaneRecord plane;
    plane.Kind = PlaneKind::Filled;
    plane.Layer = Layer::TopCopper;
    plane.VertexCount = 3;
    plane.PlaneVertices = {{0, 0, 0}, {90, 0, 0}, {0, 90, 0}};
    AddPlaneToLayout(plane);
    const int32_t inner = Group(GroupKind::Plain, t, r, "");
    Group(GroupKind::Overlay, inner, l, "lid");
    const int32_t gone = Corner(5, 5);
    Corner(7, 7);
    DeleteCorner(gone);
    ok = ok && Save(folder, "kinds.pct");

    // One seed per older format: each reads its own header and record forms.
    for (int16_t format = 1; format <= 10; ++format) {
        OldLayoutHeader header;
        header.Format = format;
        const bool framed = format >= kOldestFramedLayoutFormat;
        if (format == 7) header.ViaType = 0;
        if (format == 10) header.CopperLayers = 0;
        if (framed) header.LinkPath = "board.sch";
        ok = ok && SaveOld(folder, "format" + std::to_string(format) + ".pct", header,
                           framed ? WriteFramedOldEntries : WriteLegacyEntries);
    }
    // Formats 11 to 13 share the current header and records; only the format word differs.
    for (int16_t format = 11; format < kLayoutFileFormat; ++format)
        ok = ok && SaveWithFormat(folder, "format" + std::to_string(format) + ".pct", format);
    return ok ? 0 : 1;
}
