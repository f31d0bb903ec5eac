#include "layout_document/legacy_component_expansion.h"

#include <utility>
#include <vector>

#include "layout_document/delete_operations.h"
#include "layout_document/edit_operations.h"
#include "layout_document/file_errors.h"
#include "layout_document/grouping.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_file_records.h"
#include "layout_document/legacy_footprints.h"
#include "layout_document/legacy_pad_types.h"
#include "layout_document/old_layout_formats.h"
#include "layout_document/selection_list.h"
#include "platform/message_box.h"

namespace {

constexpr int16_t kScrambled = kTrue;
constexpr int32_t kOutlineWidth = 12;  // mils, every silkscreen item of an expanded footprint

// A point of a footprint placed on the board; 64-bit so that a far position cannot wrap.
struct PlacedPoint {
    int64_t x = 0;
    int64_t y = 0;
};

// Footprint coordinates (u, v) turned by the component's orientation and moved to its position.
PlacedPoint Place(const LegacyComponentRecord& c, int64_t u, int64_t v) {
    switch (c.Orientation) {
        case 2:
            return {c.X + v, c.Y - u};
        case 3:
            return {c.X - u, c.Y - v};
        case 4:
            return {c.X - v, c.Y + u};
        default:
            return {c.X + u, c.Y + v};
    }
}

bool IsStored(PlacedPoint p) {
    return p.x >= kSmallestStoredCoordinate && p.x <= kLargestStoredCoordinate &&
           p.y >= kSmallestStoredCoordinate && p.y <= kLargestStoredCoordinate;
}

// Orientation codes add by quarter turns: turning orientation b by component orientation o.
int16_t TurnOrientation(int32_t o, int32_t b) {
    return static_cast<int16_t>(((o + b - 2) % 4 + 4) % 4 + 1);
}

// The items of one expansion, in the order they are added (pads, then the outline in graphic order).
struct ExpansionItems {
    std::vector<PadRecord> Pads;
    std::vector<int16_t> OutlineKinds;  // ItemKind::Line or ItemKind::Arc, one per outline item
    std::vector<LineRecord> Lines;
    std::vector<ArcRecord> Arcs;
    bool Stored = true;  // every placed point fits the layout file
};

void AddOutlineLine(ExpansionItems* items, PlacedPoint a, PlacedPoint b) {
    items->Stored = items->Stored && IsStored(a) && IsStored(b);
    LineRecord line;
    line.X1 = static_cast<int32_t>(a.x);
    line.Y1 = static_cast<int32_t>(a.y);
    line.X2 = static_cast<int32_t>(b.x);
    line.Y2 = static_cast<int32_t>(b.y);
    line.Width = kOutlineWidth;
    line.Layer = Layer::Silkscreen;
    items->Lines.push_back(line);
    items->OutlineKinds.push_back(ItemKind::Line);
}

void AddOutlineArc(ExpansionItems* items, int16_t type, PlacedPoint centre, int32_t radius,
                   int16_t orientation) {
    items->Stored = items->Stored && IsStored(centre);
    ArcRecord arc;
    arc.Type = type;
    arc.X = static_cast<int32_t>(centre.x);
    arc.Y = static_cast<int32_t>(centre.y);
    arc.Radius = radius;
    arc.Width = kOutlineWidth;
    arc.Layer = Layer::Silkscreen;
    arc.Orientation = orientation;
    items->Arcs.push_back(arc);
    items->OutlineKinds.push_back(ItemKind::Arc);
}

// The round body's size code gives the arc's radius and its orientation before the turn.
bool GetRoundBodyArc(int32_t code, int32_t* radius, int16_t* orientation) {
    switch (code) {
        case -50:
            *radius = 100;
            *orientation = 3;
            return true;
        case -56:
            *radius = 113;
            *orientation = 3;
            return true;
        case -85:
            *radius = 225;
            *orientation = 4;
            return true;
        default:
            return false;
    }
}

void AddOutlineGraphic(const LegacyComponentRecord& c, const LegacyPrototypeGraphic& g,
                       ExpansionItems* items) {
    switch (g.Mode) {
        case LegacyGraphicMode::Line:
            AddOutlineLine(items, Place(c, g.A, g.B), Place(c, g.C, g.D));
            return;
        case LegacyGraphicMode::Rectangle: {
            const PlacedPoint p = Place(c, g.A, g.B);
            const PlacedPoint q = Place(c, g.C, g.D);
            AddOutlineLine(items, {p.x, p.y}, {q.x, p.y});
            AddOutlineLine(items, {q.x, q.y}, {q.x, p.y});
            AddOutlineLine(items, {q.x, q.y}, {p.x, q.y});
            AddOutlineLine(items, {p.x, p.y}, {p.x, q.y});
            return;
        }
        case LegacyGraphicMode::Circle:
            AddOutlineArc(items, ArcType::Circle, Place(c, g.A, g.B), g.E, 1);
            return;
        case LegacyGraphicMode::RoundBody: {
            int32_t radius = 0;
            int16_t orientation = 1;
            if (GetRoundBodyArc(g.A, &radius, &orientation)) {
                AddOutlineArc(items, ArcType::Arc300, Place(c, g.E, g.F), radius,
                              TurnOrientation(c.Orientation, orientation));
                return;
            }
            break;
        }
        default:
            break;
    }
    platform::ShowInternalError("Invalid case in ExpandCompIntoIndividualItems()");
}

// Works out every item of the expansion before anything is added. False when a pin's pad type names
// no pad type.
bool MakeExpansionItems(const LegacyComponentRecord& c, const LegacyPrototype& p, ExpansionItems* items) {
    for (int32_t i = 1; i <= p.PinCount; ++i) {
        const LegacyPrototypePin* pin = FindLegacyPrototypePin(c.PrototypeType, i);
        if (pin == nullptr) return false;
        const PlacedPoint at = Place(c, pin->X, pin->Y);
        items->Stored = items->Stored && IsStored(at);
        PadRecord pad;
        if (!SetPadFromLegacyType(pin->PadType, pad)) return false;
        pad.X = static_cast<int32_t>(at.x);
        pad.Y = static_cast<int32_t>(at.y);
        pad.Orientation = TurnOrientation(c.Orientation, pin->Orientation);
        pad.Pin = static_cast<int16_t>(i);
        pad.PlaneConnections = 0;
        items->Pads.push_back(pad);
    }
    if (c.Outline == 0) return true;
    for (int32_t i = 1; i <= p.GraphicCount; ++i) {
        const LegacyPrototypeGraphic* graphic = FindLegacyPrototypeGraphic(c.PrototypeType, i);
        if (graphic != nullptr) AddOutlineGraphic(c, *graphic, items);
    }
    return true;
}

// ---- The passes ----

template <class Record>
int16_t ReadItemEntry(BinaryFile& file, bool create, int16_t (*read)(BinaryFile&, Record*),
                      int32_t (*add)(const Record&), void (*screenRect)(int32_t, Rect*, Rect*),
                      LayoutEntry* entry) {
    Record record;
    if (read(file, &record) != FileError::Ok) return FileError::NotValid;
    if (!create) return FileError::Ok;
    entry->RecordIndex = add(record);
    if (screenRect != nullptr) screenRect(entry->RecordIndex, &entry->ItemRect, &entry->RepaintRect);
    return FileError::Ok;
}

// Traces are stored as read, ends on components included; pass 3 re-points them.
int16_t ReadTraceEntry(BinaryFile& file, int16_t pass, int32_t index, LayoutEntry* entry) {
    TraceRecord trace;
    int16_t pin1 = 0, pin2 = 0;
    if (ReadOldTraceFromFile(file, &trace, &pin1, &pin2) != FileError::Ok) return FileError::NotValid;
    if (pass == LegacyReadPass::CreateItems) entry->RecordIndex = AddTrace(trace);
    if (pass == LegacyReadPass::RelinkTraces) RelinkLegacyTraceEnds(index, pin1, pin2);
    return FileError::Ok;
}

// The row of a legacy component before pass 2: a group row without a record, which keeps the index.
bool IsComponentPlaceholder(const LayoutEntry& row) {
    return row.Kind == ItemKind::Group && row.RecordIndex == 0;
}

int16_t ReadComponentEntry(BinaryFile& file, int16_t pass, int32_t index, LayoutEntry* entry) {
    LegacyComponentRecord component;
    if (ReadLegacyComponentFromFile(file, &component) != FileError::Ok) return FileError::NotValid;
    if (pass == LegacyReadPass::CreateItems) {
        entry->Kind = ItemKind::Group;
        entry->RecordIndex = 0;
    }
    if (pass != LegacyReadPass::ExpandComponents) return FileError::Ok;
    if (!IsComponentPlaceholder(LayoutEntryAt(index))) return FileError::NotValid;
    if (ExpandCompIntoIndividualItems(component, index, kTrue) != FileError::Ok) return FileError::NotValid;
    LayoutEntry& row = MutableLayoutEntry(index);
    row.Parent = entry->Parent;
    row.NextMember = entry->NextMember;
    return FileError::Ok;
}

// Stores an entry read by pass 1 at its index. An index no row can have, or one already taken, makes
// the file invalid; the entry's record is freed then.
bool StoreCreatedEntry(const LayoutEntry& entry, int32_t index) {
    if (index < 1 || IsLayoutEntryInUse(index)) {
        if (entry.RecordIndex != 0) DeleteItem(entry.Kind, entry.RecordIndex);
        return false;
    }
    SetLayoutEntryAt(entry, index);
    return true;
}

bool HasComponentPlaceholder() {
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i)
        if (IsComponentPlaceholder(LayoutEntryAt(i))) return true;
    return false;
}

// A trace end on a component group moves to the component's pad of the pin (0 when it has none).
int32_t PadOfComponentEnd(int32_t end, int16_t pin) {
    const LayoutEntry& row = LayoutEntryAt(end);
    if (row.Kind != ItemKind::Group || row.RecordIndex == 0) return end;
    if (GroupRecordAt(row.RecordIndex).Kind != GroupKind::Component) return end;
    return FindPadInComponentByPin(end, pin);
}

// Takes an entry out of its parent's member chain, so that removing it leaves the chain whole.
void TakeOutOfMemberChain(int32_t entry) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    const LayoutEntry& parent = LayoutEntryAt(row.Parent);
    if (row.Parent == 0 || parent.Kind != ItemKind::Group || parent.RecordIndex == 0) return;
    GroupRecord& group = GroupRecordAt(parent.RecordIndex);
    if (group.FirstMember == entry) {
        group.FirstMember = row.NextMember;
        return;
    }
    // A damaged chain cannot hold the walk longer than the table has rows.
    int32_t steps = LayoutHighestUsed();
    for (int32_t m = group.FirstMember; m != 0 && steps-- > 0; m = LayoutEntryAt(m).NextMember) {
        if (LayoutEntryAt(m).NextMember == entry) {
            MutableLayoutEntry(m).NextMember = row.NextMember;
            return;
        }
    }
}

}  // namespace

int16_t ReadLegacyLayoutEntryFromFile(BinaryFile& file, int16_t pass, int32_t* index, LayoutEntry* entry,
                                      int16_t* endOfData) {
    *endOfData = kFalse;
    *entry = LayoutEntry{};
    int16_t index16 = 0, kind = 0, parent = 0, next = 0;
    if (ReadInt16FromFile(file, &index16, kScrambled) != FileError::Ok) {
        *endOfData = kTrue;
        return FileError::Ok;
    }
    *index = index16;
    int16_t code = ReadInt16FromFile(file, &kind, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &parent, kScrambled);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &next, kScrambled);
    if (code != FileError::Ok) return FileError::NotValid;
    entry->Kind = kind;
    entry->Parent = parent;
    entry->NextMember = next;
    const bool create = pass == LegacyReadPass::CreateItems;
    switch (kind) {
        case ItemKind::Group:
            return ReadItemEntry(file, create, ReadGroupFromFile, AddGroup, GetGroupLabelScreenRect, entry);
        case ItemKind::BoardEdge:
            return ReadItemEntry<BoardEdgeRecord>(file, create, ReadBoardEdgeFromFile, AddBoardEdge, nullptr,
                                                  entry);
        case ItemKind::Pad:
            return ReadItemEntry(file, create, ReadPadFromFile, AddPad, GetPadScreenRect, entry);
        case ItemKind::Corner:
            return ReadItemEntry(file, create, ReadCornerFromFile, AddCorner, GetCornerScreenRect, entry);
        case ItemKind::Trace:
            return ReadTraceEntry(file, pass, *index, entry);
        case ItemKind::LegacyComponent:
            return ReadComponentEntry(file, pass, *index, entry);
        case ItemKind::Text:
            return ReadItemEntry(file, create, ReadTextFromFile, AddText, GetTextScreenRect, entry);
        case ItemKind::Rectangle:
            return ReadItemEntry(file, create, ReadRectFromFile, AddRect, GetRectScreenRect, entry);
        case ItemKind::Line:
            return ReadItemEntry(file, create, ReadLineFromFile, AddLine, GetLineScreenRect, entry);
        case ItemKind::Arc:
            return ReadItemEntry(file, create, ReadArcFromFile, AddArc, GetArcScreenRect, entry);
        default:
            entry->Kind = ItemKind::Free;
            platform::ShowInternalError("Invalid case in ReadLayoutEntryFromFile()");
            return FileError::NotValid;
    }
}

int16_t ReadLegacyLayoutEntries(BinaryFile& file) {
    // Every pass starts where the header ended, with the generator and the budget as they were there.
    const int64_t start = GetBinaryFilePosition(file);
    const uint16_t state = FileIO().ScrambleState;
    const int32_t bytesLeft = FileIO().BytesLeft;
    if (start < 0) return FileError::NotValid;
    for (int16_t pass = LegacyReadPass::CreateItems; pass <= LegacyReadPass::RelinkTraces; ++pass) {
        if (pass != LegacyReadPass::CreateItems) {
            if (!SetBinaryFilePosition(file, start)) return FileError::NotValid;
            FileIO().ScrambleState = state;
            FileIO().BytesLeft = bytesLeft;
        }
        for (;;) {
            int32_t index = 0;
            LayoutEntry entry;
            int16_t endOfData = kFalse;
            if (ReadLegacyLayoutEntryFromFile(file, pass, &index, &entry, &endOfData) != FileError::Ok)
                return FileError::NotValid;
            if (endOfData != kFalse) break;
            if (pass == LegacyReadPass::CreateItems && !StoreCreatedEntry(entry, index))
                return FileError::NotValid;
        }
        // No row may stay a group without a record.
        if (pass == LegacyReadPass::ExpandComponents && HasComponentPlaceholder()) return FileError::NotValid;
    }
    return FileError::Ok;
}

void RelinkLegacyTraceEnds(int32_t traceEntry, int16_t pin1, int16_t pin2) {
    const LayoutEntry& row = LayoutEntryAt(traceEntry);
    if (row.Kind != ItemKind::Trace) return;
    TraceRecord trace = TraceRecordAt(row.RecordIndex);
    trace.End1 = PadOfComponentEnd(trace.End1, pin1);
    trace.End2 = PadOfComponentEnd(trace.End2, pin2);
    // Both ends on one node is a trace of no length, which the current format drops as well.
    if (trace.End1 != 0 && trace.End2 != 0 && trace.End1 != trace.End2) {
        TraceRecordAt(row.RecordIndex) = trace;
        return;
    }
    TakeOutOfMemberChain(traceEntry);
    DeleteTrace(traceEntry);
}

int16_t ExpandCompIntoIndividualItems(const LegacyComponentRecord& component, int32_t index,
                                      int16_t clearSelection) {
    const LegacyPrototype* prototype = FindLegacyPrototype(component.PrototypeType);
    if (prototype == nullptr || !IsOrientationCode(component.Orientation)) return FileError::NotValid;
    ExpansionItems items;
    if (!MakeExpansionItems(component, *prototype, &items)) return FileError::NotValid;

    GroupRecord group;
    group.Kind = GroupKind::Component;
    group.ComponentName = GetLegacyComponentName(*prototype);
    group.Label = component.PartId;
    group.LabelHeight = component.LabelHeight;
    group.LabelShown = component.LabelShown;
    const bool ownLabel = !component.PartId.empty();
    const int16_t base = ownLabel ? component.LabelOrientation : prototype->LabelOrientation;
    const PlacedPoint label = ownLabel ? Place(component, component.LabelOffsetX, component.LabelOffsetY)
                                       : Place(component, prototype->LabelX, prototype->LabelY);
    group.LabelOrientation = TurnOrientation(component.Orientation, base);
    group.LabelX = static_cast<int32_t>(label.x);
    group.LabelY = static_cast<int32_t>(label.y);
    // A component of no items could not be a group; one that the file cannot store is refused whole.
    if (items.Pads.empty() && items.OutlineKinds.empty()) return FileError::NotValid;
    if (!items.Stored || !IsStored(label)) return FileError::NotValid;

    std::vector<int32_t> members;
    for (const PadRecord& pad : items.Pads) members.push_back(AddPadToLayout(pad));
    size_t line = 0, arc = 0;
    for (int16_t kind : items.OutlineKinds)
        members.push_back(kind == ItemKind::Line ? AddLineToLayout(items.Lines[line++])
                                                 : AddArcToLayout(items.Arcs[arc++]));
    for (int32_t member : members) SelectEntryWithGroup(member);

    // The selected items become the group at the component's own index, then the group record gets
    // the component's name and label.
    if (GroupSelectedItems(GroupKind::Component, index) != index) return FileError::NotValid;
    LayoutEntry& row = MutableLayoutEntry(index);
    GroupRecord& stored = GroupRecordAt(row.RecordIndex);
    group.FirstMember = stored.FirstMember;
    stored = std::move(group);
    GetGroupLabelScreenRect(row.RecordIndex, &row.ItemRect, &row.RepaintRect);
    if (clearSelection != 0) ClearSelection();
    return FileError::Ok;
}
