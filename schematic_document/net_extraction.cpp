#include "schematic_document/net_extraction.h"

#include <future>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "layout_document/file_primitives.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/netlist_tables.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/sheet_bank.h"

namespace wiremill {

namespace {

// The rows of the sheet being walked, live or parked; a slot outside them reads as a free row.
class SheetRows {
public:
    explicit SheetRows(const SchematicTableState& table) : table_(table) {}
    const SchematicEntry& At(int32_t slot) const {
        static const SchematicEntry kFreeRow;
        if (slot < 1 || slot > table_.Capacity) return kFreeRow;
        return table_.Rows[static_cast<size_t>(slot)];
    }
    int32_t Highest() const { return table_.HighestUsed; }
    const SchematicTableState& Table() const { return table_; }

private:
    const SchematicTableState& table_;
};

// The wires at each node of a sheet in ascending wire slot, built once per sheet.
struct WiresAtNodes {
    std::vector<int32_t> Start;  // per slot: first index into Wires; Start[slot + 1] ends it
    std::vector<int32_t> Wires;

    void Build(const SheetRows& rows) {
        const int32_t highest = rows.Highest();
        Start.assign(static_cast<size_t>(highest) + 2, 0);
        auto forEachEnd = [&](auto&& visit) {
            for (int32_t slot = 1; slot <= highest; ++slot) {
                const SchematicEntry& e = rows.At(slot);
                if (e.Kind != SchematicItemKind::Wire) continue;
                const WireRecord& w = TraceRecordAt(e.RecordIndex);
                if (w.EndA >= 1 && w.EndA <= highest) visit(w.EndA, slot);
                if (w.EndB >= 1 && w.EndB <= highest && w.EndB != w.EndA) visit(w.EndB, slot);
            }
        };
        forEachEnd([&](int32_t node, int32_t) { ++Start[static_cast<size_t>(node) + 1]; });
        for (size_t i = 1; i < Start.size(); ++i) Start[i] += Start[i - 1];
        Wires.assign(static_cast<size_t>(Start.back()), 0);
        std::vector<int32_t> fill(Start.begin(), Start.end() - 1);
        forEachEnd([&](int32_t node, int32_t wire) { Wires[static_cast<size_t>(fill[static_cast<size_t>(node)]++)] = wire; });
    }
    int32_t Begin(int32_t node) const { return Start[static_cast<size_t>(node)]; }
    int32_t End(int32_t node) const { return Start[static_cast<size_t>(node) + 1]; }
};

// The run state: which kind of run, the counts, and the sheet to make live again at the end.
struct RunState {
    bool Interactive = false;
    bool WarningsSuppressed = false;
    int32_t Errors = 0;
    int32_t Warnings = 0;
    std::string ReturnSheet;
    // A wire end that is no node stopped the walk: a fault of the program, whose box is shown once the
    // walk is over (on the thread that shows boxes when the walk ran beside the writing of a file).
    bool EndWithoutNode = false;
};
RunState g_run;

const char kCrLf[] = "\r\n";
const char kTwoNets[] = " is connected to two different nets.";

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Counts the problem; an interactive run shows it with the item selected. 0 goes on, -1 stops.
int16_t ReportNetlistProblem(int32_t slot, const std::string& message, bool warning) {
    if (warning) {
        ++g_run.Warnings;
    } else {
        ++g_run.Errors;
    }
    if (!g_run.Interactive) return 0;
    if (warning && g_run.WarningsSuppressed) return 0;
    View().PaintingSuppressed = 0;
    SelectAndShowItems(slot, 0);
    g_run.ReturnSheet = LiveSheetName();
    int16_t doNotShow = 0;
    const int16_t cancelled = CallShowNetlistReport(message, warning ? -1 : 0, &doNotShow);
    View().PaintingSuppressed = -1;
    if (!warning) return -1;
    g_run.WarningsSuppressed = doNotShow != 0;
    return cancelled != 0 ? -1 : 0;
}

std::string DuplicatePartIDMessage(const std::string& partID) {
    return "Duplicate use of:  " + partID + kCrLf + kCrLf +
           "The selected component has been assigned a \"PartID\" that is also assigned to another component.  "
           "Both components share the ID  " +
           Quoted(partID) + "  and both also share one or more pin numbers." + kCrLf + kCrLf +
           "Double click on the selected component and change the \"Part ID\" field so that it is unique.";
}

std::string TwoNetNamesMessage(const std::string& symbolName, const std::string& netName) {
    return std::string("The selected symbol is connected to a net with two different NetNames.  Only one NetName "
                       "is allowed.") +
           kCrLf + kCrLf + "This symbol has the NetName " + Quoted(symbolName) +
           ".  However it is attached to a net with the name " + Quoted(netName) + "." + kCrLf + kCrLf +
           "Either remove this symbol from the net or make sure that all symbols attached to the net have the "
           "same name." +
           kCrLf + kCrLf + "To change a symbol's NetName, double click on it.";
}

// The problems of a pin that belongs to no component; an overlay's pin is counted as one of a plain
// group, since an overlay is legal content and the walk must not stop at it.
std::string UngroupedPinMessage(int16_t ownerKind) {
    if (ownerKind == 0) {
        return std::string(kCrLf) +
               "The selected pin is not part of any component.  All pins in a schematic must be grouped together "
               "with their component." +
               kCrLf + kCrLf + "Use the \"Group to make component\" command to build pins into a component.";
    }
    return std::string(kCrLf) +
           "The selected group includes a pin, but the group has not been properly made into a component." + kCrLf +
           kCrLf +
           "The selection must be \"Ungrouped\", then built into a component using the \"Group to make "
           "component\" command.";
}

enum class Step : int16_t { Pad, Trace, Corner };

struct Frame {
    Step Kind;
    int32_t Slot;
    int32_t Next;   // next wire index (pad, corner) or next end (trace: 0 end A, 1 end B, 2 done)
    int32_t Count;  // wires met at a corner
};

// The part row of each component group met on the sheet being walked: a component's pins find
// their part by its Part ID once, not once per pin. Stamped with the sheet, so it is filled afresh
// for each sheet without being cleared.
struct PartsOfGroups {
    struct Cached {
        int32_t Stamp = 0;
        int32_t Part = 0;
    };
    std::vector<Cached> ByGroupRecord;
    int32_t Stamp = 0;
};

class NetWalk {
public:
    // `nets` holds the net of each slot of the sheet (0 none yet), one past its capacity.
    NetWalk(const SheetRows& rows, const WiresAtNodes& index, PartsOfGroups& parts, std::vector<int32_t>& nets)
        : rows_(rows), index_(index), parts_(parts), nets_(nets) {}

    // Walks from a pin with a fresh net, as the recursive steps would; 0 or the stopping result.
    int16_t FromPin(int32_t slot) {
        net_ = 0;
        stack_.clear();
        int16_t result = Enter(Step::Pad, slot);
        while (!stack_.empty()) {
            if (result != 0) {
                stack_.clear();
                break;
            }
            result = Resume();
        }
        return result;
    }

private:
    // Runs a step's opening checks; pushes it when it goes on to its wires or ends.
    int16_t Enter(Step kind, int32_t slot) {
        const SchematicEntry& e = rows_.At(slot);
        switch (kind) {
            case Step::Pad: return EnterPad(slot, PadRecordAt(e.RecordIndex));
            case Step::Trace: {
                int32_t& net = nets_[static_cast<size_t>(slot)];
                if (net != 0) return net == net_ ? 0 : TwoNets(slot, "wire");
                net = net_;
                stack_.push_back({Step::Trace, slot, 0, 0});
                return 0;
            }
            case Step::Corner: {
                int32_t& net = nets_[static_cast<size_t>(slot)];
                if (net != 0) return net == net_ ? 0 : TwoNets(slot, "corner");
                net = net_;
                stack_.push_back({Step::Corner, slot, index_.Begin(slot), 0});
                return 0;
            }
        }
        return 0;
    }

    static int16_t TwoNets(int32_t slot, const char* what) {
        return ReportNetlistProblem(slot, std::string(kCrLf) + "The selected " + what + kTwoNets, false);
    }

    int16_t EnterPad(int32_t slot, const PinRecord& pin) {
        int32_t& net = nets_[static_cast<size_t>(slot)];
        if (net != 0) return net == net_ ? 0 : TwoNets(slot, "pad");
        const PinOwner owner = GetPinOwnerKind(rows_.Table(), slot);
        switch (owner.Kind) {
            case SchematicGroupKind::Component: {
                const std::string& partID = owner.Group->Label2.Text;
                if (partID.empty()) {
                    return ReportNetlistProblem(
                        slot,
                        std::string(kCrLf) +
                            "The selected component has not been assigned a \"Part ID\" (i.e. U1 or R3)." + kCrLf +
                            kCrLf +
                            "Double click on the component and set its \"Part ID\" field in the \"Components "
                            "Properties\" dialog box.",
                        false);
                }
                if (pin.PinNumber == 0) {
                    return ReportNetlistProblem(
                        slot,
                        std::string("The selected component includes one or more pins that do not have pin "
                                    "numbers.") +
                            kCrLf + kCrLf +
                            "To correct the problem, the component must be first ungrouped.  Then assign pin "
                            "numbers by double clicking on each pin and filling in the \"Pin number\" field.  "
                            "Finally rebuild the component using the \"Group to make component\" command.  Be sure "
                            "to select the pin number for each lead of the schematic component so that it matches "
                            "the pin number of the PCB component footprint.",
                        false);
                }
                if (net_ == 0) net_ = AddNetlistNet(partID, pin.PinNumber);
                net = net_;
                // A duplicate means the part is there already, so finding or adding it first leaves the
                // parts in the order the search-then-append makes.
                const int32_t part = PartOfGroup(owner.GroupRecord, partID, owner.Group->Label1.Text);
                if (FindPinOfPart(part, pin.PinNumber) != 0) {
                    const int16_t r = ReportNetlistProblem(slot, DuplicatePartIDMessage(partID), false);
                    if (r != 0) return r;
                }
                AppendNetlistPin(net_, part, pin.PinNumber, pin.PinName);
                break;
            }
            case SchematicGroupKind::Symbol: {
                if (net_ == 0) return 0;
                net = net_;
                if (pin.SymbolNetName.empty()) {
                    return ReportNetlistProblem(
                        slot,
                        std::string(kCrLf) +
                            "The selected symbol does not have a NetName assigned to it.  Symbols are used to name "
                            "a net of wires and connections." +
                            kCrLf + kCrLf +
                            "Either remove this symbol from the schematic or double click on it and fill in the "
                            "\"NetName\" field.",
                        false);
                }
                SchematicNetlistNet& net = MutableNetlist().Nets[static_cast<size_t>(net_)];
                if (net.NetName.empty()) {
                    net.NetName = pin.SymbolNetName;
                } else if (UpperCaseWindows1252(net.NetName) != UpperCaseWindows1252(pin.SymbolNetName)) {
                    return ReportNetlistProblem(slot, TwoNetNamesMessage(pin.SymbolNetName, net.NetName), false);
                }
                break;
            }
            default:
                // No owner, a plain group, or an overlay: a pin that belongs to no component.
                return ReportNetlistProblem(slot, UngroupedPinMessage(owner.Kind), false);
        }
        stack_.push_back({Step::Pad, slot, index_.Begin(slot), 0});
        return 0;
    }

    // Takes the top step one move on: into its next wire or end, or finishes it.
    int16_t Resume() {
        Frame& f = stack_.back();
        switch (f.Kind) {
            case Step::Pad:
            case Step::Corner: {
                if (f.Next < index_.End(f.Slot)) {
                    const int32_t wire = index_.Wires[static_cast<size_t>(f.Next++)];
                    ++f.Count;
                    return Enter(Step::Trace, wire);
                }
                const bool lone = f.Kind == Step::Corner && f.Count == 1;
                const int32_t slot = f.Slot;
                stack_.pop_back();
                if (!lone) return 0;
                return ReportNetlistProblem(
                    slot,
                    std::string("The selected corner is only connected to one wire.  This indicates a wire that is "
                                "not properly connected at both ends.") +
                        kCrLf + kCrLf +
                        "Check the wire and either delete it or drag the wire's end to the desired connection point "
                        "(either a corner or component pin)." +
                        kCrLf + kCrLf + "Another option is to terminate the wire by connecting it to a \"Port\" symbol.",
                    true);
            }
            case Step::Trace: {
                if (f.Next >= 2) {
                    stack_.pop_back();
                    return 0;
                }
                const WireRecord& w = TraceRecordAt(rows_.At(f.Slot).RecordIndex);
                const int32_t end = f.Next++ == 0 ? w.EndA : w.EndB;
                const int16_t kind = rows_.At(end).Kind;
                if (kind == SchematicItemKind::Pin) return Enter(Step::Pad, end);
                if (kind == SchematicItemKind::WireCorner) return Enter(Step::Corner, end);
                // An end that is no node: the file reader refuses these, so only a fault of the program.
                g_run.EndWithoutNode = true;
                return -1;
            }
        }
        return 0;
    }

    int32_t PartOfGroup(int32_t groupRecord, const std::string& partID, const std::string& partName) {
        std::vector<PartsOfGroups::Cached>& cache = parts_.ByGroupRecord;
        if (static_cast<size_t>(groupRecord) >= cache.size()) cache.resize(static_cast<size_t>(groupRecord) + 1);
        PartsOfGroups::Cached& cached = cache[static_cast<size_t>(groupRecord)];
        if (cached.Stamp != parts_.Stamp) cached = {parts_.Stamp, FindOrAddPart(partID, partName)};
        return cached.Part;
    }

    const SheetRows& rows_;
    const WiresAtNodes& index_;
    PartsOfGroups& parts_;
    std::vector<int32_t>& nets_;
    std::vector<Frame> stack_;
    int32_t net_ = 0;
};

}  // namespace

PinOwner GetPinOwnerKind(const SchematicTableState& table, int32_t slot) {
    const SheetRows rows(table);
    const int32_t parent = rows.At(slot).Parent;
    if (parent == 0) return {};
    const SchematicEntry& group = rows.At(parent);
    if (group.Kind != SchematicItemKind::Group) return {};
    const SchematicGroupRecord& g = GroupRecordAt(group.RecordIndex);
    return {g.Kind, group.RecordIndex, &g};
}

namespace {

// Puts each pin's, corner's and wire's net of a sheet into its record (0 for none).
void StoreNetNumbers(const SheetRows& rows, const std::vector<int32_t>& nets) {
    for (int32_t slot = 1; slot <= rows.Highest(); ++slot) {
        const SchematicEntry& e = rows.At(slot);
        const int32_t net = static_cast<size_t>(slot) < nets.size() ? nets[static_cast<size_t>(slot)] : 0;
        if (e.Kind == SchematicItemKind::Pin) PadRecordAt(e.RecordIndex).NetNumber = net;
        if (e.Kind == SchematicItemKind::WireCorner) CornerRecordAt(e.RecordIndex).NetNumber = net;
        if (e.Kind == SchematicItemKind::Wire) TraceRecordAt(e.RecordIndex).NetNumber = net;
    }
}

// The walk of one sheet from each of its pins, then the check of its wires: 0, or the stopping result.
// The nets are kept per slot while the sheet is walked (a small table that stays in the caches).
int16_t PropagateNetsOnSheet(const SheetRows& rows, PartsOfGroups& parts, std::vector<int32_t>& nets) {
    WiresAtNodes index;
    index.Build(rows);
    NetWalk walk(rows, index, parts, nets);
    const int32_t highest = rows.Highest();
    for (int32_t slot = 1; slot <= highest; ++slot) {
        if (rows.At(slot).Kind != SchematicItemKind::Pin || nets[static_cast<size_t>(slot)] != 0) continue;
        const int16_t r = walk.FromPin(slot);
        if (r != 0) return r;
    }
    for (int32_t slot = 1; slot <= highest; ++slot) {
        if (rows.At(slot).Kind != SchematicItemKind::Wire || nets[static_cast<size_t>(slot)] != 0) continue;
        const int16_t r = ReportNetlistProblem(
            slot,
            std::string("The selected wire is not connected to a net.  This indicates that the wire is not "
                        "properly connected to any component.") +
                kCrLf + kCrLf +
                "Check the wire and either delete it or drag the wire's ends to the desired connection points "
                "(either corners or component pins)." +
                kCrLf + kCrLf +
                "Use the \"Line\" button on the side toolbar to draw lines in a schematic that are not wires.",
            true);
        if (r != 0) return r;
    }
    return 0;
}

}  // namespace

int16_t PropagateNetsOnAllSheets(bool fixUp, bool status) {
    PartsOfGroups parts;
    std::vector<std::vector<int32_t>> netsOfSheets(static_cast<size_t>(SheetCount()));
    int16_t r = 0;
    // The walk reads each sheet's rows where they are; a sheet is made live only to be fixed up or
    // for a problem to be shown on it.
    const bool makeLive = fixUp || g_run.Interactive;
    for (int32_t n = 1; n <= SheetCount() && r == 0; ++n) {
        parts.Stamp = n;
        const std::string sheet = GetSheetNameAt(n);
        if (makeLive) SwitchToSheet(sheet);
        if (status) CallSetInfoLineNow("Building the netlist for " + sheet + "...");
        if (fixUp) MergeOverlaidItemsInLayout();
        const SheetRows rows(SheetRowsAt(n));
        std::vector<int32_t>& nets = netsOfSheets[static_cast<size_t>(n - 1)];
        nets.assign(static_cast<size_t>(rows.Table().Capacity) + 2, 0);
        r = PropagateNetsOnSheet(rows, parts, nets);
    }
    // The nets go into the records once the walk is over (a file being written beside the walk reads
    // those records meanwhile); the sheets a stopped walk did not reach have none.
    for (int32_t n = 1; n <= SheetCount(); ++n) {
        StoreNetNumbers(SheetRows(SheetRowsAt(n)), netsOfSheets[static_cast<size_t>(n - 1)]);
    }
    return r;
}

void MergeNetsByNetName() {
    NetlistTables& t = MutableNetlist();
    // The first net of each name (letter case aside) takes in every later net of that name, in net
    // order; a net taken in is no first net of anything.
    std::unordered_map<std::string, size_t> firstOfName;
    for (size_t j = 1; j < t.Nets.size(); ++j) {
        SchematicNetlistNet& other = t.Nets[j];
        if (other.GeneratedName.empty() || other.NetName.empty()) continue;
        const auto [first, isFirst] = firstOfName.emplace(UpperCaseWindows1252(other.NetName), j);
        if (isFirst) continue;
        const size_t i = first->second;
        for (int32_t p = other.FirstPin; p != 0; p = t.Pins[static_cast<size_t>(p)].Next) {
            t.Pins[static_cast<size_t>(p)].Net = static_cast<int32_t>(i);
        }
        if (other.FirstPin != 0) {
            SchematicNetlistNet& net = t.Nets[i];
            if (net.FirstPin == 0) {
                net.FirstPin = other.FirstPin;
            } else {
                t.Pins[static_cast<size_t>(net.LastPin)].Next = other.FirstPin;
            }
            net.LastPin = other.LastPin;
        }
        other.GeneratedName.clear();
    }
}

void RemoveSinglePinNets() {
    NetlistTables& t = MutableNetlist();
    for (size_t i = 1; i < t.Nets.size(); ++i) {
        SchematicNetlistNet& net = t.Nets[i];
        if (net.GeneratedName.empty() || net.FirstPin != net.LastPin) continue;
        if (net.FirstPin != 0) t.Pins[static_cast<size_t>(net.FirstPin)].Net = 0;
        net.GeneratedName.clear();
    }
}

void NumberNetsAndPins() {
    NetlistTables& t = MutableNetlist();
    int32_t n = 0;
    for (size_t i = 1; i < t.Nets.size(); ++i) {
        if (!t.Nets[i].GeneratedName.empty()) t.Nets[i].Number = ++n;
    }
    n = 0;
    for (size_t i = 1; i < t.Pins.size(); ++i) {
        if (t.Pins[i].Net != 0) t.Pins[i].Number = ++n;
    }
}

namespace {

void ShowSummary() {
    const std::string title = platform::ProgramName();
    if (g_run.Warnings > 0) {
        platform::MessageBox(std::string("Checking the netlist is complete.") + kCrLf + kCrLf + "Summary of results:" +
                                 kCrLf + "      0 errors" + kCrLf + "      " + std::to_string(g_run.Warnings) +
                                 " warning" + (g_run.Warnings > 1 ? "s" : ""),
                             title, platform::Buttons::Ok, platform::Icon::Warning);
        return;
    }
    const std::string done =
        std::string("Checking the netlist for errors is complete.") + kCrLf + kCrLf + "No errors or warnings found.";
    if (SchematicDocument().Modified == 0) {
        platform::MessageBox(done, title, platform::Buttons::Ok, platform::Icon::Information);
        return;
    }
    const platform::Answer answer =
        platform::MessageBox(done + kCrLf + kCrLf + "The schematic has changed.  Save the file?", "Wiremill",
                             platform::Buttons::YesNo, platform::Icon::Warning);
    if (answer == platform::Answer::Yes) CallSaveLayoutCommand();
}

}  // namespace

namespace {

// The run without what it shows: the tables, counts and net numbers. 0, or the stopping result.
int16_t RunExtraction(bool interactive, bool fixUp, bool status) {
    g_run = RunState{};
    g_run.Interactive = interactive;
    g_run.ReturnSheet = LiveSheetName();
    ResetNetlistTables();
    const int16_t r = PropagateNetsOnAllSheets(fixUp, status);
    if (r == 0) {
        MergeNetsByNetName();
        RemoveSinglePinNets();
        NumberNetsAndPins();
    } else if (!interactive) {
        // A silent walk stops only at an internal error. Its nets are unnumbered, so the block lists
        // the parts only, with the stop counted as an error: the layout program never reads a list
        // cut short by a 0.
        ++g_run.Errors;
        NetlistTables& t = MutableNetlist();
        t.Nets.resize(1);
        t.Pins.resize(1);
    }
    MutableNetlist().ErrorCount = g_run.Errors;
    MutableNetlist().WarningCount = g_run.Warnings;
    return r;
}

void ShowEndWithoutNode() {
    if (g_run.EndWithoutNode) platform::ShowInternalError("Invalid case in PropagateNetToAttachmentsOfTrace()");
}

}  // namespace

void ExtractNetlist(bool interactive, bool fixUp, bool status) {
    View().PaintingSuppressed = -1;
    const int16_t r = RunExtraction(interactive, fixUp, status);
    ShowEndWithoutNode();
    if (!g_run.ReturnSheet.empty() && LiveSheetName() != g_run.ReturnSheet) SwitchToSheet(g_run.ReturnSheet);
    CallSetInfoLineNow("");
    View().PaintingSuppressed = 0;
    if (r == 0 && interactive) ShowSummary();
}

void ExtractNetlistSilently() {
    ExtractNetlist(false, false, false);
}

std::future<void> StartSilentNetlistBeside() {
    try {
        // The silent run makes no sheet live and shows nothing, so it only reads rows and records and
        // writes the records' net numbers and the netlist tables.
        return std::async(std::launch::async, [] { RunExtraction(false, false, false); });
    } catch (const std::system_error&) {
        RunExtraction(false, false, false);
        return {};
    }
}

void FinishSilentNetlistBeside(std::future<void>& run) {
    if (run.valid()) run.get();
    ShowEndWithoutNode();
}

}  // namespace wiremill
