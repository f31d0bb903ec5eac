/*
 * Builds sample board items through the layout document's own entry operations. PlacePart reads a
 * library component file into the temporary component list, turns and moves it, and copies it into
 * the layout; it then records the new group entry and each numbered pad's entry by pin. Route,
 * PlaceVia, PlaceText, SetBoardOutline and PlaceFilledPlane each fill one record and add or
 * replace entries. The library folder is shared state, so SetSampleLibraryFolder must run before
 * any PlacePart. Every failure prints a message and exits with status 1 rather than returning an
 * error.
 */
#include "apps/sample_boards/sample_board_parts.h"

#include <cstdio>
#include <cstdlib>

#include "components/component_files.h"
#include "components/component_library.h"
#include "components/temp_component.h"
#include "layout_document/board_settings.h"
#include "layout_document/edit_operations.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/trace_widths.h"

namespace {

// Function-local static that starts empty, so component paths stay relative to the working
// directory until the folder is set.
std::string& LibraryFolder() {
    static std::string folder;
    return folder;
}

// Ends the process, so callers never continue with a missing part, pin, width or file.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "make_sample_boards: %s\n", message.c_str());
    std::exit(1);
}

constexpr int32_t kLabelHeight = 50;  // mils, the Part IDs on the silkscreen

}  // namespace

void SetSampleLibraryFolder(const std::string& folder) {
    LibraryFolder() = folder;
}

PlacedPart PlacePart(int32_t footprint, const std::string& partId, Point pin1, int16_t orientation,
                     Point label) {
    const std::string name = LegacyFootprintComponentName(footprint);
    const std::string path = LibraryFolder() + name + ".p";
    if (ReadComponentFileIntoTempList(path) != 0) Fail("cannot read the component \"" + path + "\"");
    RotateTempComponent(orientation);
    Rect screen;
    MoveTempComponentTo(pin1, &screen);
    CopyComponentListToLayout();
    ClearSelection();
    PlacedPart part;
    // Rows are numbered from 1, and each row's NewEntry is only readable before
    // ClearTempComponentList. Only the group whose OldParent is 0 becomes the part's group. Pads
    // with pin 0 or less are left out, and a repeated pin number keeps the last pad seen.
    for (int32_t row = 1; row <= TempComponentCount(); ++row) {
        const TempComponentEntry& item = TempComponentRow(row);
        if (item.Kind == ItemKind::Group && item.OldParent == 0) part.Group = item.NewEntry;
        if (item.Kind == ItemKind::Pad) {
            const int16_t pin = PadRecordAt(LayoutEntryAt(item.NewEntry).RecordIndex).Pin;
            if (pin > 0) part.Pins[pin] = item.NewEntry;
        }
    }
    ClearTempComponentList();
    if (part.Group == 0) Fail("the component \"" + name + "\" has no group");
    // Copies the group record, edits its label fields and writes the copy back with ReplaceGroup;
    // changing the copy alone would leave the layout untouched.
    GroupRecord group = GroupRecordAt(LayoutEntryAt(part.Group).RecordIndex);
    group.Label = partId;
    group.LabelShown = kTrue;
    group.LabelHeight = kLabelHeight;
    group.LabelOrientation = 1;
    group.LabelX = label.x;
    group.LabelY = label.y;
    ReplaceGroup(part.Group, group);
    return part;
}

int32_t Pin(const PlacedPart& part, int16_t pin) {
    const auto found = part.Pins.find(pin);
    if (found == part.Pins.end()) {
        Fail("part " + GroupRecordAt(LayoutEntryAt(part.Group).RecordIndex).Label + " has no pin " +
             std::to_string(pin));
    }
    return found->second;
}

int32_t PlaceVia(Point at) {
    PadRecord via;
    via.Shape = PadShape::Via;
    via.Layer = Layer::AllCopper;
    via.Size1 = via.Size2 = Board().ViaDiameter;
    via.Hole = Board().ViaHole;
    via.X = at.x;
    via.Y = at.y;
    return AddPadToLayout(via);
}

std::vector<int32_t> Route(int32_t from, const std::vector<Point>& bends, int32_t to, int16_t layer,
                           int32_t width) {
    std::vector<int32_t> corners;
    TraceRecord trace;
    // Row 0 means the width has no row in the trace width table, so only listed widths can be
    // routed.
    trace.WidthRow = GetTraceWidthRow(width);
    if (trace.WidthRow == 0) Fail("no trace width of " + std::to_string(width) + " mils");
    trace.Layer = layer;
    trace.PlaneClearance = -1;
    // Chains segments through the bends. From A through bends B1 and B2 to Z, this adds traces
    // A-B1, B1-B2 and B2-Z and returns the entries of B1 and B2. With no bends it adds the single
    // trace A-Z and returns an empty vector.
    int32_t node = from;
    for (const Point& bend : bends) {
        CornerRecord corner;
        corner.X = bend.x;
        corner.Y = bend.y;
        corner.Layer = layer;
        const int32_t next = AddCornerToLayout(corner);
        corners.push_back(next);
        trace.End1 = node;
        trace.End2 = next;
        AddTraceToLayout(trace);
        node = next;
    }
    trace.End1 = node;
    trace.End2 = to;
    AddTraceToLayout(trace);
    return corners;
}

int32_t PlaceText(Point at, const std::string& text, int16_t layer, int32_t height, int16_t style) {
    TextRecord record;
    record.Text = text;
    record.Layer = layer;
    record.Height = height;
    record.Style = style;
    record.X = at.x;
    record.Y = at.y;
    return AddTextToLayout(record);
}

void SetBoardOutline(const std::vector<Point>& points) {
    // The new layout's ring in order from its origin marker; its markers are reused, more are added.
    std::vector<int32_t> markers;
    // Finds the marker flagged as origin and walks its Next links until the ring closes, a link is
    // 0, or more markers than points are collected. That last bound keeps the walk finite and
    // makes the size check below fail.
    for (int32_t entry = 1; entry <= LayoutHighestUsed(); ++entry) {
        if (!IsLayoutEntryInUse(entry) || LayoutEntryAt(entry).Kind != ItemKind::BoardEdge) continue;
        if (BoardEdgeRecordAt(LayoutEntryAt(entry).RecordIndex).OriginFlag == kFalse) continue;
        int32_t marker = entry;
        do {
            markers.push_back(marker);
            marker = BoardEdgeRecordAt(LayoutEntryAt(marker).RecordIndex).Next;
        } while (marker != entry && marker != 0 && markers.size() <= points.size());
        break;
    }
    // Existing markers are only reused and never removed, so the new outline needs at least as
    // many points as there are markers.
    if (points.size() < markers.size() || points.empty() || points[0].x != 0 || points[0].y != 0)
        Fail("an outline needs its origin first and at least as many points as the new layout's");
    for (size_t k = markers.size(); k < points.size(); ++k) {
        BoardEdgeRecord marker;
        marker.Kind = 1;
        markers.push_back(AddBoardEdgeToLayout(marker));
    }
    const size_t n = markers.size();
    // Relinks every marker into a ring in point order. With n = 4, marker 0 gets Previous
    // markers[3], since (0 + 4 - 1) % 4 = 3, and Next markers[1]; marker 3's Next wraps to
    // markers[0].
    for (size_t k = 0; k < n; ++k) {
        BoardEdgeRecord marker = BoardEdgeRecordAt(LayoutEntryAt(markers[k]).RecordIndex);
        marker.X = points[k].x;
        marker.Y = points[k].y;
        marker.OriginFlag = k == 0 ? kTrue : kFalse;
        marker.Previous = markers[(k + n - 1) % n];
        marker.Next = markers[(k + 1) % n];
        ReplaceBoardEdge(markers[k], marker);
    }
    ScaleItemsInLayout();
}

int32_t PlaceFilledPlane(const std::vector<Point>& vertices, int16_t layer) {
    PlaneRecord plane;
    plane.Kind = PlaneKind::Filled;
    plane.Layer = layer;
    for (const Point& v : vertices) plane.PlaneVertices.push_back(PlaneVertex{v.x, v.y, 0});
    plane.VertexCount = static_cast<int16_t>(vertices.size());
    return AddPlaneToLayout(plane);
}

void ConnectPadToPlane(int32_t pad, int16_t layer) {
    PadRecord record = PadRecordAt(LayoutEntryAt(pad).RecordIndex);
    if (layer == Layer::TopCopper) {
        // Clears only the top-layer bits and sets top thermal, so the bottom connection is kept.
        // Any layer other than TopCopper is treated as bottom.
        record.PlaneConnections = static_cast<uint8_t>((record.PlaneConnections & ~PlaneConnection::TopMask) |
                                                       PlaneConnection::TopThermal);
    } else {
        record.PlaneConnections = static_cast<uint8_t>(
            (record.PlaneConnections & ~PlaneConnection::BottomMask) | PlaneConnection::BottomThermal);
    }
    ReplacePad(pad, record);
}

void SaveSample(const std::string& path) {
    const int16_t code = SaveLayoutFile(path);
    if (code != 0) Fail("cannot write \"" + path + "\" (" + std::to_string(code) + ")");
}
