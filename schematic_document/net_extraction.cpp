#include "schematic_document/net_extraction.h"

#include <vector>

#include "layout_document/program_roles.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/netlist_tables.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"

namespace wiremill {

namespace {

// The wires at each node of the live sheet in ascending wire slot, built once per sheet.
struct WiresAtNodes {
    std::vector<int32_t> Start;  // per slot: first index into Wires; Start[slot + 1] ends it
    std::vector<int32_t> Wires;

    void Build() {
        const int32_t highest = LayoutHighestUsed();
        Start.assign(static_cast<size_t>(highest) + 2, 0);
        auto forEachEnd = [&](auto&& visit) {
            for (int32_t slot = 1; slot <= highest; ++slot) {
                const SchematicEntry& e = EntryAt(slot);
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

int32_t g_errors = 0;
int32_t g_warnings = 0;

// Silent run: the problem is counted and the walk goes on.
int16_t ReportNetlistProblem(int32_t /*slot*/, bool warning) {
    if (warning) {
        ++g_warnings;
    } else {
        ++g_errors;
    }
    return 0;
}

enum class Step : int16_t { Pad, Trace, Corner };

struct Frame {
    Step Kind;
    int32_t Slot;
    int32_t Next;   // next wire index (pad, corner) or next end (trace: 0 end A, 1 end B, 2 done)
    int32_t Count;  // wires met at a corner
};

class NetWalk {
public:
    explicit NetWalk(const WiresAtNodes& index) : index_(index) {}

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
        const SchematicEntry& e = EntryAt(slot);
        switch (kind) {
            case Step::Pad: return EnterPad(slot, PadRecordAt(e.RecordIndex));
            case Step::Trace: {
                WireRecord& w = TraceRecordAt(e.RecordIndex);
                if (w.NetNumber != 0) return w.NetNumber == net_ ? 0 : ReportNetlistProblem(slot, false);
                w.NetNumber = net_;
                stack_.push_back({Step::Trace, slot, 0, 0});
                return 0;
            }
            case Step::Corner: {
                WireCornerRecord& c = CornerRecordAt(e.RecordIndex);
                if (c.NetNumber != 0) return c.NetNumber == net_ ? 0 : ReportNetlistProblem(slot, false);
                c.NetNumber = net_;
                stack_.push_back({Step::Corner, slot, index_.Begin(slot), 0});
                return 0;
            }
        }
        return 0;
    }

    int16_t EnterPad(int32_t slot, PinRecord& pin) {
        if (pin.NetNumber != 0) return pin.NetNumber == net_ ? 0 : ReportNetlistProblem(slot, false);
        int16_t owner = 0;
        std::string partID;
        std::string partName;
        std::string netName;
        GetPinOwnerKind(slot, &owner, &partID, &partName, &netName);
        switch (owner) {
            case SchematicGroupKind::Component: {
                if (partID.empty() || pin.PinNumber == 0) return ReportNetlistProblem(slot, false);
                if (net_ == 0) net_ = AddNetlistNet(partID, pin.PinNumber);
                pin.NetNumber = net_;
                if (FindPinWithPartAndNumber(partID, pin.PinNumber) != 0) {
                    const int16_t r = ReportNetlistProblem(slot, false);
                    if (r != 0) return r;
                }
                AppendNetlistPin(net_, partID, partName, pin.PinNumber, pin.PinName);
                break;
            }
            case SchematicGroupKind::Symbol: {
                if (net_ == 0) return 0;
                pin.NetNumber = net_;
                if (pin.SymbolNetName.empty()) return ReportNetlistProblem(slot, false);
                SchematicNetlistNet& net = MutableNetlist().Nets[static_cast<size_t>(net_)];
                if (net.NetName.empty()) {
                    net.NetName = pin.SymbolNetName;
                } else if (ToUpperAscii(net.NetName) != ToUpperAscii(pin.SymbolNetName)) {
                    return ReportNetlistProblem(slot, false);
                }
                break;
            }
            default:
                // No owner, a plain group, or an overlay: a pin that belongs to no component.
                return ReportNetlistProblem(slot, false);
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
                return lone ? ReportNetlistProblem(slot, true) : 0;
            }
            case Step::Trace: {
                if (f.Next >= 2) {
                    stack_.pop_back();
                    return 0;
                }
                const WireRecord& w = TraceRecordAt(EntryAt(f.Slot).RecordIndex);
                const int32_t end = f.Next++ == 0 ? w.EndA : w.EndB;
                const int16_t kind = EntryAt(end).Kind;
                if (kind == SchematicItemKind::Pin) return Enter(Step::Pad, end);
                if (kind == SchematicItemKind::WireCorner) return Enter(Step::Corner, end);
                return -1;  // an end that is no node: the file reader refuses these
            }
        }
        return 0;
    }

    const WiresAtNodes& index_;
    std::vector<Frame> stack_;
    int32_t net_ = 0;
};

}  // namespace

void GetPinOwnerKind(int32_t slot, int16_t* ownerKind, std::string* partID, std::string* partName,
                     std::string* netName) {
    *ownerKind = 0;
    partID->clear();
    partName->clear();
    netName->clear();
    const int32_t parent = EntryAt(slot).Parent;
    if (parent == 0 || EntryAt(parent).Kind != SchematicItemKind::Group) return;
    const SchematicGroupRecord& g = GroupRecordAt(EntryAt(parent).RecordIndex);
    *ownerKind = g.Kind;
    if (g.Kind == SchematicGroupKind::Component) {
        *partID = g.Label2.Text;
        *partName = g.Label1.Text;
    } else if (g.Kind == SchematicGroupKind::Symbol) {
        *netName = g.Label1.Text;
    }
}

void ClearAllNets() {
    ResetNetlistTables();
    for (int32_t n = 1; !GetSheetNameAt(n).empty(); ++n) {
        SwitchToSheet(GetSheetNameAt(n));
        for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
            const SchematicEntry& e = EntryAt(slot);
            if (e.Kind == SchematicItemKind::Pin) PadRecordAt(e.RecordIndex).NetNumber = 0;
            if (e.Kind == SchematicItemKind::WireCorner) CornerRecordAt(e.RecordIndex).NetNumber = 0;
            if (e.Kind == SchematicItemKind::Wire) TraceRecordAt(e.RecordIndex).NetNumber = 0;
        }
    }
}

int16_t PropagateNetsOnAllSheets() {
    for (int32_t n = 1; !GetSheetNameAt(n).empty(); ++n) {
        SwitchToSheet(GetSheetNameAt(n));
        WiresAtNodes index;
        index.Build();
        NetWalk walk(index);
        const int32_t highest = LayoutHighestUsed();
        for (int32_t slot = 1; slot <= highest; ++slot) {
            const SchematicEntry& e = EntryAt(slot);
            if (e.Kind != SchematicItemKind::Pin || PadRecordAt(e.RecordIndex).NetNumber != 0) continue;
            const int16_t r = walk.FromPin(slot);
            if (r != 0) return r;
        }
        for (int32_t slot = 1; slot <= highest; ++slot) {
            const SchematicEntry& e = EntryAt(slot);
            if (e.Kind != SchematicItemKind::Wire || TraceRecordAt(e.RecordIndex).NetNumber != 0) continue;
            const int16_t r = ReportNetlistProblem(slot, true);
            if (r != 0) return r;
        }
    }
    return 0;
}

void MergeNetsByNetName() {
    NetlistTables& t = MutableNetlist();
    for (size_t i = 1; i < t.Nets.size(); ++i) {
        if (t.Nets[i].GeneratedName.empty() || t.Nets[i].NetName.empty()) continue;
        const std::string name = ToUpperAscii(t.Nets[i].NetName);
        for (size_t j = i + 1; j < t.Nets.size(); ++j) {
            SchematicNetlistNet& other = t.Nets[j];
            if (other.GeneratedName.empty() || ToUpperAscii(other.NetName) != name) continue;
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

void ExtractNetlistSilently() {
    g_errors = 0;
    g_warnings = 0;
    const std::string returnSheet = LiveSheetName();
    ClearAllNets();
    const int16_t r = PropagateNetsOnAllSheets();
    if (r == 0) {
        MergeNetsByNetName();
        RemoveSinglePinNets();
        NumberNetsAndPins();
    } else {
        // A walk that stopped leaves nets unnumbered; the block then lists the parts only, with the
        // stop counted as an error, so the layout program never reads a list cut short by a 0.
        ++g_errors;
        NetlistTables& t = MutableNetlist();
        t.Nets.resize(1);
        t.Pins.resize(1);
    }
    if (!returnSheet.empty() && LiveSheetName() != returnSheet) SwitchToSheet(returnSheet);
    MutableNetlist().ErrorCount = g_errors;
    MutableNetlist().WarningCount = g_warnings;
}

}  // namespace wiremill
