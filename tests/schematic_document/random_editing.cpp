#include "random_editing.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "layout_document/file_primitives.h"
#include "layout_document/internal_clipboard.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/grouping.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/internal_clipboard.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_operations.h"
#include "schematic_document/transform_selection.h"

// Inside the program's namespace, so that its procedures hide the layout program's of the same names.
namespace wiremill {

std::string DescribeSchematicSheets();
std::string DescribeBrokenLinks();

namespace {

using random_editing::Choices;

// Items land on a small part of the page, on the 100-mil grid, so that they meet and merge often.
constexpr int32_t kGridSteps = 30;
constexpr int32_t kGrid = 100;

bool Shown(int16_t flag) {
    return flag != 0;
}

void DescribeRecord(std::ostream& s, const SchematicEntry& e) {
    const int32_t r = e.RecordIndex;
    switch (e.Kind) {
        case SchematicItemKind::Group: {
            const SchematicGroupRecord& g = GroupRecordAt(r);
            s << g.Kind << " first " << g.FirstMember;
            for (const GroupLabel* l : {&g.Label1, &g.Label2}) {
                s << " [" << l->Text << "] " << l->Orientation << " " << Shown(l->Shown) << " " << l->Height << " "
                  << l->X << "," << l->Y;
            }
            s << " [" << g.OrderNumber << "]";
            break;
        }
        case SchematicItemKind::PageEdge: {
            const BoardEdgeRecord& v = BoardEdgeRecordAt(r);
            s << v.Kind << " " << v.Value << " " << v.X << "," << v.Y << " " << v.OriginFlag << " " << v.Previous << " "
              << v.Next;
            break;
        }
        case SchematicItemKind::Pin: {
            const PinRecord& p = PadRecordAt(r);
            s << p.InUse << " " << p.Orientation << " " << p.X << "," << p.Y << " [" << p.PinName << "] "
              << p.PinNumber << " [" << p.SymbolNetName << "]";
            for (const PinLabel* l : {&p.Name, &p.Number}) {
                s << " " << l->Orientation << " " << Shown(l->Shown) << " " << l->Height << " " << l->OffsetX << ","
                  << l->OffsetY;
            }
            break;
        }
        case SchematicItemKind::WireCorner: {
            const WireCornerRecord& c = CornerRecordAt(r);
            s << c.X << "," << c.Y;
            break;
        }
        case SchematicItemKind::Wire: {
            const WireRecord& w = TraceRecordAt(r);
            s << w.EndA << "-" << w.EndB;
            break;
        }
        case SchematicItemKind::Text: {
            const SchematicTextRecord& t = TextRecordAt(r);
            s << "[" << t.Text << "] " << t.Orientation << " " << t.Height << " " << t.Weight << " " << t.X << ","
              << t.Y;
            break;
        }
        case SchematicItemKind::Rectangle: {
            const SchematicRectRecord& b = RectRecordAt(r);
            s << b.Left << "," << b.Top << "," << b.Right << "," << b.Bottom;
            break;
        }
        case SchematicItemKind::Line: {
            const SchematicLineRecord& l = LineRecordAt(r);
            s << l.X1 << "," << l.Y1 << "," << l.X2 << "," << l.Y2;
            break;
        }
        case SchematicItemKind::Arc: {
            const SchematicArcRecord& a = ArcRecordAt(r);
            s << a.Type << " " << a.Orientation << " " << a.CenterX << "," << a.CenterY << " " << a.Radius;
            break;
        }
        default: s << "unknown kind"; break;
    }
}

// A session: the choices and the names of the commands run, for the report.
class Session {
public:
    explicit Session(Choices& choices) : choices_(choices) {}

    void RunCommand() {
        // Selecting, grouping and deleting come more often than the rest: their mixtures are where
        // links go wrong.
        static constexpr void (Session::*kCommands[])() = {
            &Session::PlacePin,     &Session::PlaceCorner, &Session::PlaceShape,  &Session::DrawWires,
            &Session::DrawWires,    &Session::DrawWires,   &Session::Click,       &Session::Click,
            &Session::Click,        &Session::AddClick,    &Session::AddClick,    &Session::Band,
            &Session::Group,        &Session::Group,       &Session::Ungroup,     &Session::Delete,
            &Session::Delete,       &Session::Delete,      &Session::Cut,         &Session::Copy,
            &Session::Paste,        &Session::TurnOrFlip,  &Session::TurnOrFlip,  &Session::Move,
            &Session::AddSheet,     &Session::DeleteSheet, &Session::RenameSheet, &Session::MoveSheet,
            &Session::SwitchSheet,  &Session::UndoLast,    &Session::UndoLast,    &Session::DragOntoNode,
            &Session::DragOntoNode, &Session::DragAndGroup};
        (this->*kCommands[Pick(std::size(kCommands))])();
    }

    const std::vector<std::string>& Log() const { return log_; }

private:
    uint32_t Pick(size_t bound) { return choices_.Next(static_cast<uint32_t>(bound)); }
    int32_t Coordinate() { return kGrid * static_cast<int32_t>(Pick(kGridSteps)); }
    int16_t Orientation() { return static_cast<int16_t>(1 + Pick(4)); }

    // A used slot of the live sheet, 0 when it has none: half of the time one of the items added last,
    // which the commands before have most likely just made or changed.
    int32_t AnyEntry() {
        const int32_t highest = LayoutHighestUsed();
        if (highest == 0) return 0;
        const int32_t span = Pick(2) == 0 ? std::min(highest, 8) : highest;
        const int32_t start = highest - static_cast<int32_t>(Pick(static_cast<size_t>(span)));
        for (int32_t i = 0; i < highest; ++i) {
            const int32_t slot = (start - 1 - i + highest) % highest + 1;
            if (IsEntryInUse(slot)) return slot;
        }
        return 0;
    }

    // A point on the grid, or where a pin or corner already stands, so that new nodes meet old ones.
    gdi::Point NodePoint() {
        const int32_t slot = AnyEntry();
        if (slot != 0 && Pick(2) == 0) {
            const int16_t kind = EntryAt(slot).Kind;
            if (kind == SchematicItemKind::Pin || kind == SchematicItemKind::WireCorner) return GetItemAPos(slot);
        }
        return {Coordinate(), Coordinate()};
    }

    void Note(const std::string& what) { log_.push_back(what); }

    // A person selects before a command on the selection: with nothing selected, a click and up to
    // two shift clicks come first.
    void SelectFirst() {
        if (CountSelectedEntries() != 0) return;
        Click();
        for (uint32_t n = Pick(3); n > 0; --n) AddClick();
    }

    // A command of the editor begins on an empty undo list with nothing selected.
    void BeginPlacing(const std::string& what) {
        Note(what);
        ClearUndoList();
        ClearSelection();
    }

    void PlacePin() {
        BeginPlacing("place pin");
        PinRecord p;
        const gdi::Point at = NodePoint();
        p.X = at.x;
        p.Y = at.y;
        p.Orientation = Orientation();
        p.PinName = Pick(2) == 0 ? "" : "IN";
        p.Name = {1, 50, 60, -90, 0, 0, p.PinName.empty() ? kFalse : kTrue};
        p.PinNumber = static_cast<int16_t>(Pick(4));
        p.Number = {1, 40, -120, -50, 0, 0, p.PinNumber == 0 ? kFalse : kTrue};
        ConnectItemToItemUnderIt(AddPadToLayout(p));
    }

    // The corner tool keeps a corner only where it splits a wire or joins a node.
    void PlaceCorner() {
        BeginPlacing("place corner");
        const gdi::Point at = NodePoint();
        const int32_t slot = AddCornerToLayout(WireCornerRecord{at.x, at.y});
        ConnectItemToItemUnderIt(slot);
        if (EntryAt(slot).Kind == SchematicItemKind::WireCorner) DeleteCornerIfUnused(slot);
        if (EntryAt(slot).Kind == SchematicItemKind::WireCorner) SelectEntryWithGroup(slot);
    }

    void PlaceShape() {
        BeginPlacing("place shape");
        const int32_t x = Coordinate();
        const int32_t y = Coordinate();
        switch (Pick(4)) {
            case 0: {
                SchematicTextRecord t;
                t.Text = Pick(2) == 0 ? "R1" : "Clock";
                t.Orientation = Orientation();
                t.Height = 60 + 10 * static_cast<int32_t>(Pick(8));
                t.Weight = static_cast<int16_t>(1 + Pick(2));
                t.X = x;
                t.Y = y;
                AddTextToLayout(t);
                break;
            }
            case 1: AddRectToLayout(SchematicRectRecord{1, x, y, x + 200, y + 100, {}}); break;
            case 2: AddLineToLayout(SchematicLineRecord{1, x, y, Coordinate(), Coordinate(), 0, 0, 0, 0}); break;
            default: {
                SchematicArcRecord a;
                a.Type = static_cast<int16_t>(1 + Pick(6));
                a.Orientation = Orientation();
                a.CenterX = x;
                a.CenterY = y;
                a.Radius = 50 + 50 * static_cast<int32_t>(Pick(4));
                AddArcToLayout(a);
                break;
            }
        }
    }

    // A run of the wire tool: a corner at each end of every segment and a wire between them, then
    // every corner joined with what lies under it.
    void DrawWires() {
        BeginPlacing("wire");
        const int32_t segments = 1 + static_cast<int32_t>(Pick(3));
        std::vector<int32_t> corners;
        gdi::Point from = NodePoint();
        for (int32_t i = 0; i < segments; ++i) {
            gdi::Point to = NodePoint();
            if (to.x == from.x && to.y == from.y) to.x += kGrid;
            corners.push_back(AddCornerToLayout(WireCornerRecord{from.x, from.y}));
            corners.push_back(AddCornerToLayout(WireCornerRecord{to.x, to.y}));
            AddTraceToLayout(WireRecord{1, corners[corners.size() - 2], 0, 0, corners.back()});
            from = to;
        }
        for (int32_t corner : corners) {
            if (EntryAt(corner).Kind == SchematicItemKind::WireCorner) ConnectItemToItemUnderIt(corner);
        }
    }

    // A used slot, half of the time a wire, pin or corner when the sheet has one near the slot drawn.
    int32_t AnyItem() {
        const int32_t slot = AnyEntry();
        if (slot == 0 || Pick(2) == 0) return slot;
        for (int32_t s = slot; s >= 1 && s > slot - 16; --s) {
            const int16_t kind = EntryAt(s).Kind;
            if (kind == SchematicItemKind::Wire || kind == SchematicItemKind::WireCorner || kind == SchematicItemKind::Pin) {
                return s;
            }
        }
        return slot;
    }

    // A click on an item: its whole group tree becomes the selection.
    void Click() {
        Note("click");
        ClearUndoList();
        ClearSelection();
        const int32_t slot = AnyItem();
        if (slot != 0) SelectEntryWithGroup(slot);
    }

    void AddClick() {
        Note("shift click");
        ClearUndoList();
        const int32_t slot = AnyItem();
        if (slot != 0) ToggleEntrySelection(slot);
    }

    // A band drawn around part of the sheet.
    void Band() {
        Note("band");
        ClearUndoList();
        if (Pick(2) == 0) ClearSelection();
        const double zoom = View().Zoom;
        const int32_t x = Coordinate();
        const int32_t y = Coordinate();
        const int32_t size = kGrid * (1 + static_cast<int32_t>(Pick(12)));
        SelectLayoutItemsInRect({static_cast<int32_t>(x * zoom), static_cast<int32_t>(y * zoom),
                                 static_cast<int32_t>((x + size) * zoom), static_cast<int32_t>((y + size) * zoom)});
    }

    // Group as the Edit and Component menus offer it: wires only with both their ends.
    void Group() {
        SelectFirst();
        Note("group");
        int32_t count = 0;
        int32_t pins = 0;
        CountSelectedTopLevelItems(&count, &pins);
        bool loose = false;
        ForEachSelectedEntry([&](int32_t, const SchematicEntry& row) {
            if (row.Kind != SchematicItemKind::Wire) return;
            const WireRecord& w = TraceRecordAt(row.RecordIndex);
            if (EntryAt(w.EndA).Selected == 0 || EntryAt(w.EndB).Selected == 0) loose = true;
        });
        if (count < 1 || loose) return;
        static constexpr int16_t kKinds[] = {SchematicGroupKind::Plain, SchematicGroupKind::Component,
                                             SchematicGroupKind::Symbol, SchematicGroupKind::Overlay};
        ClearUndoList();
        GroupSelectedItems(kKinds[Pick(std::size(kKinds))]);

    }

    void Ungroup() {
        SelectFirst();
        Note("ungroup");
        ClearUndoList();
        UngroupSelectedGroup();
    }

    void Delete() {
        SelectFirst();
        Note("delete");
        ClearUndoList();
        DeleteSelectedItems();
    }

    void Cut() {
        SelectFirst();
        Note("cut");
        wiremill::CopySelectionToClipboard();
        ClearUndoList();
        DeleteSelectedItems();
    }

    void Copy() {
        SelectFirst();
        Note("copy");
        wiremill::CopySelectionToClipboard();
    }

    void Paste() {
        Note("paste");
        if (TheInternalClipboard().NextSlot <= 1) return;
        ClearUndoList();
        wiremill::PasteClipboardIntoLayout(Coordinate(), Coordinate());
    }

    // A quarter turn, with or without the texts, or a mirror either way.
    void TurnOrFlip() {
        SelectFirst();
        Note("turn or flip");
        ClearUndoList();
        static constexpr void (*kTransforms[])() = {&RotateSelectionIncludingText, &RotateSelectionExcludingText,
                                                    &FlipSelectionRightToLeft, &FlipSelectionTopToBottom};
        kTransforms[Pick(std::size(kTransforms))]();
    }

    // A drag of the selection, joined with what it then touches, as the select tool ends a drag.
    void Move() {
        SelectFirst();
        Note("move");
        if (Selection().LiveCount == 0) return;
        ClearUndoList();
        const int32_t dx = kGrid * (static_cast<int32_t>(Pick(9)) - 4);
        const int32_t dy = kGrid * (static_cast<int32_t>(Pick(9)) - 4);
        MoveSelectedItems(dx, dy, kFalse);
        int16_t noQuestion = kTrue;
        MergeSelectionWithTouchingItems(&noQuestion);
    }

    // A pin or corner of the live sheet, 0 when it has none, searched from a random slot on.
    int32_t AnyNode(bool selected) {
        const int32_t highest = LayoutHighestUsed();
        if (highest == 0) return 0;
        const int32_t start = 1 + static_cast<int32_t>(Pick(static_cast<size_t>(highest)));
        for (int32_t i = 0; i < highest; ++i) {
            const int32_t slot = (start - 1 + i) % highest + 1;
            const SchematicEntry& e = EntryAt(slot);
            if ((e.Kind == SchematicItemKind::Pin || e.Kind == SchematicItemKind::WireCorner) &&
                (e.Selected != 0) == selected) {
                return slot;
            }
        }
        return 0;
    }

    // A node clicked (or shift-clicked into the selection) and dragged with the selection until it
    // lies on another node, which the end of the drag merges it into when it is a free corner or pin.
    void DragOntoNode() {
        Note("drag onto a node");
        ClearUndoList();
        if (Pick(2) == 0) ClearSelection();
        const int32_t dragged = AnyNode(false);
        if (dragged == 0) return;
        SelectEntryWithGroup(dragged);
        const int32_t target = AnyNode(false);
        if (target == 0) return;
        const gdi::Point from = GetItemAPos(dragged);
        const gdi::Point to = GetItemAPos(target);
        MoveSelectedItems(to.x - from.x, to.y - from.y, kFalse);
        int16_t noQuestion = kTrue;
        MergeSelectionWithTouchingItems(&noQuestion);
    }

    // Grouping what is left selected after a drag that merged selected nodes away.
    void DragAndGroup() {
        DragOntoNode();
        Group();
    }

    void AddSheet() {
        Note("add sheet");
        AddNewSheetWithPage(GetNextFreeSheetName(), static_cast<int16_t>(Pick(8)));
    }

    void DeleteSheet() {
        Note("delete sheet");
        DeleteCurrentSheet();
    }

    void RenameSheet() {
        static const char* const kNames[] = {"Power", "Sheet1", "Sheet2", "Inputs"};
        Note("rename sheet");
        RenameCurrentSheet(kNames[Pick(std::size(kNames))]);
    }

    void MoveSheet() {
        Note("move sheet");
        if (Pick(2) == 0)
            MoveCurrentSheetLeft();
        else
            MoveCurrentSheetRight();
    }

    void SwitchSheet() {
        Note("switch sheet");
        SwitchToSheet(GetSheetNameAt(1 + static_cast<int32_t>(Pick(static_cast<size_t>(SheetCount())))));
    }

    void UndoLast() {
        Note("undo");
        Undo();
    }

    Choices& choices_;
    std::vector<std::string> log_;
};

// The first line that differs between two descriptions, with its neighbour before.
std::string FirstDifference(const std::string& held, const std::string& read) {
    std::istringstream a(held);
    std::istringstream b(read);
    std::string la;
    std::string lb;
    std::string before;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) return "";
        if (!moreA) la = "(nothing)";
        if (!moreB) lb = "(nothing)";
        if (la != lb) return "after: " + before + "\nheld:  " + la + "\nread:  " + lb + "\n";
        before = la;
    }
}

// Saves, reopens and compares; "" when the same sheets came back. The sheet that was live stays live.
std::string SaveAndReopen(const std::string& path) {
    const std::string live = LiveSheetName();
    const std::string held = DescribeSchematicSheets();
    // The file is written as a save writes it, without the save's safe replacement of the target,
    // whose flush to disk would cost more than all the rest.
    BinaryFile file;
    int16_t saved = OpenBinaryFileForWriting(path, &file);
    if (saved == 0) {
        saved = WriteSchematicFile(file);
        CloseBinaryFile(&file);
    }
    if (saved != 0) return "the save failed with code " + std::to_string(saved) + "\n";
    const int16_t read = ReadSchematicFile(path);
    if (read != 0) return "the saved file was refused with code " + std::to_string(read) + "\n" + held;
    SwitchToSheet(live);
    return FirstDifference(held, DescribeSchematicSheets());
}

}  // namespace

std::string DescribeSchematicSheets() {
    std::ostringstream s;
    const std::string live = LiveSheetName();
    for (int32_t n = 1; !GetSheetNameAt(n).empty(); ++n) {
        const std::string name = GetSheetNameAt(n);
        SwitchToSheet(name);
        s << "sheet " << n << " [" << name << "]\n";
        for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
            const SchematicEntry& e = EntryAt(slot);
            if (e.Kind == SchematicItemKind::Free) continue;
            s << "  " << slot << ": kind " << e.Kind << " parent " << e.Parent << " next " << e.NextMember << " | ";
            DescribeRecord(s, e);
            s << "\n";
        }
    }
    if (!live.empty()) SwitchToSheet(live);
    return s.str();
}

// The first fault of the live sheet's group links and selection list, "" when there is none.
std::string DescribeBrokenLinks() {
    const int32_t highest = LayoutHighestUsed();
    const auto fault = [](int32_t slot, const std::string& what) {
        return "broken links: entry " + std::to_string(slot) + " " + what + "\n";
    };
    std::vector<int32_t> naming(static_cast<size_t>(highest) + 1, 0);  // entries naming each slot as parent
    for (int32_t slot = 1; slot <= highest; ++slot) {
        const SchematicEntry& e = EntryAt(slot);
        if (e.Kind == SchematicItemKind::Free) continue;
        if (e.Parent != 0) {
            if (e.Parent == slot || EntryAt(e.Parent).Kind != SchematicItemKind::Group) {
                return fault(slot, "names " + std::to_string(e.Parent) + " as its group");
            }
            ++naming[static_cast<size_t>(e.Parent)];
        }
        if (e.NextMember != 0 && (e.Parent == 0 || EntryAt(e.NextMember).Parent != e.Parent ||
                                  EntryAt(e.NextMember).Kind == SchematicItemKind::Free)) {
            return fault(slot, "chains on to " + std::to_string(e.NextMember) + " outside its group");
        }
        int32_t steps = 0;
        for (int32_t p = e.Parent; p != 0; p = EntryAt(p).Parent) {
            if (++steps > highest) return fault(slot, "has parents that run in a ring");
        }
    }
    for (int32_t slot = 1; slot <= highest; ++slot) {
        const SchematicEntry& e = EntryAt(slot);
        if (e.Kind != SchematicItemKind::Group) continue;
        int32_t length = 0;
        for (int32_t m = GroupRecordAt(e.RecordIndex).FirstMember; m != 0; m = EntryAt(m).NextMember) {
            if (EntryAt(m).Kind == SchematicItemKind::Free || EntryAt(m).Parent != slot ||
                ++length > highest) {
                return fault(slot,
                             "has a member chain through " + std::to_string(m) + " that leaves the group");
            }
            if (e.Selected != 0 && EntryAt(m).Selected == 0)
                return fault(slot, "is selected without member " + std::to_string(m));
        }
        if (length == 0) return fault(slot, "is a group without members");
        if (length != naming[static_cast<size_t>(slot)]) return fault(slot, "has members outside its chain");
    }
    const SelectionList& list = Selection();
    std::vector<char> listed(static_cast<size_t>(highest) + 1, 0);
    for (int32_t i = 1; i < list.NextSlot; ++i) {
        const int32_t slot = list.Slots[i];
        if (slot == kRemovedSelectionSlot) continue;
        if (slot < 1 || slot > highest || EntryAt(slot).Kind == SchematicItemKind::Free) {
            return fault(slot, "is free but listed in selection row " + std::to_string(i));
        }
        if (EntryAt(slot).Selected == 0 || listed[static_cast<size_t>(slot)] != 0) {
            return fault(slot, "is listed unselected or twice, in selection row " + std::to_string(i));
        }
        listed[static_cast<size_t>(slot)] = 1;
    }
    for (int32_t slot = 1; slot <= highest; ++slot) {
        const SchematicEntry& e = EntryAt(slot);
        if (e.Kind != SchematicItemKind::Free && e.Selected != 0 && listed[static_cast<size_t>(slot)] == 0) {
            return fault(slot, "is selected but not listed");
        }
    }
    return "";
}

std::string RunEditingSessionOn(Choices& choices, int32_t commands, int32_t saveEvery, const std::string& path) {
    ClearUndoList();
    NewSchematic();
    Session session(choices);
    std::string fault;
    int32_t run = 0;
    while (run < commands && !choices.UsedUp() && fault.empty()) {
        session.RunCommand();
        ++run;
        fault = DescribeBrokenLinks();
        if (fault.empty() && run % saveEvery == 0) fault = SaveAndReopen(path);
    }
    if (fault.empty() && run % saveEvery != 0) fault = SaveAndReopen(path);
    if (fault.empty()) return "";
    std::string report = "after the commands:";
    for (const std::string& what : session.Log()) report += " " + what + ";";
    return report + "\n" + fault;
}

}  // namespace wiremill

std::string random_editing::DescribeSchematic() {
    return wiremill::DescribeSchematicSheets();
}

std::string random_editing::DescribeBrokenLinks() {
    return wiremill::DescribeBrokenLinks();
}

std::string random_editing::RunEditingSession(Choices& choices, int32_t commands, int32_t saveEvery,
                                              const std::string& path) {
    return wiremill::RunEditingSessionOn(choices, commands, saveEvery, path);
}
