#include "schematic_document/netlist_tables.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "layout_document/file_errors.h"
#include "layout_document/file_primitives.h"
#include "schematic_document/schematic_fields.h"
#include "schematic_document/schematic_file.h"

namespace wiremill {

namespace {

// Rows by a 64-bit key: open addressing over a power-of-two table kept at most half full, each slot
// the key and its row together, so a look-up is a probe or two however many rows there are. A key may
// stand for more than one row (a hash): Find asks `matches` about each row stored under the key.
// `Spread::Spot` gives the slot a key starts its probe at, before the table's size is applied.
template <class Spread>
class RowsByKey {
public:
    // Empties the table and keeps its size, so that a run over the same schematic does not grow it
    // again step by step.
    void Clear() {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        count_ = 0;
    }
    template <class Matches>
    int32_t Find(uint64_t key, Matches matches) const {
        for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.Row == 0) return 0;
            if (slot.Key == key && matches(slot.Row)) return slot.Row;
        }
    }
    void Add(uint64_t key, int32_t row) {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        Place(key, row);
        ++count_;
    }
    // Adds the row under a key that stands for one row only, unless the key has a row already.
    void AddIfAbsent(uint64_t key, int32_t row) {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        size_t i = Home(key);
        for (; slots_[i].Row != 0; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].Key == key) return;
        }
        slots_[i] = {key, row};
        ++count_;
    }

private:
    struct Slot {
        uint64_t Key = 0;
        int32_t Row = 0;  // 0: empty
    };
    static constexpr size_t kInitialSize = 64;

    size_t Home(uint64_t key) const { return static_cast<size_t>(Spread::Spot(key)) & (slots_.size() - 1); }
    void Place(uint64_t key, int32_t row) {
        size_t i = Home(key);
        while (slots_[i].Row != 0) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = {key, row};
    }
    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.Row != 0) Place(slot.Key, slot.Row);
        }
    }

    std::vector<Slot> slots_ = std::vector<Slot>(kInitialSize);
    size_t count_ = 0;
};

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

// Part IDs by their hash: any bits of it will do.
struct SpreadHash {
    static uint64_t Spot(uint64_t hash) { return (hash * kGolden) >> 32; }
};

uint64_t PinKey(int32_t part, int16_t pinNumber) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(part)) << 16) | static_cast<uint16_t>(pinNumber);
}

// Pins by part and number: each part has eight slots of its own, one after the other in the order
// parts were found, for its pins 0 to 7 (a component's pins are looked up while its part is among the
// latest, so they stay in the caches); higher numbers go to places spread over the whole table.
struct SpreadPins {
    static uint64_t Spot(uint64_t key) {
        const uint64_t part = key >> 16;
        const uint64_t pin = key & 0xFFFF;
        return part * 8 + (pin & 7) + (((pin >> 3) * kGolden) >> 40);
    }
};

// FNV-1a over the codes.
uint64_t TextHash(const std::string& text) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (const char c : text) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    return h;
}

NetlistTables g_netlist;
// Look-ups by upper-case Part ID and by part and pin number (the first entry of each), so that a
// large netlist is not searched row by row per pin.
RowsByKey<SpreadHash> g_partByID;
std::vector<std::string> g_upperPartID{1};  // per part row
RowsByKey<SpreadPins> g_pinByPartAndNumber;
constexpr int16_t kPlain = 0;
constexpr int16_t kScramble = -1;

}  // namespace

const NetlistTables& TheNetlist() { return g_netlist; }
NetlistTables& MutableNetlist() { return g_netlist; }

void InitNetList() { ResetNetlistTables(); }

void ResetNetlistTables() {
    g_netlist.Parts.assign(1, {});
    g_netlist.Nets.assign(1, {});
    g_netlist.Pins.assign(1, {});
    g_partByID.Clear();
    g_upperPartID.assign(1, {});
    g_pinByPartAndNumber.Clear();
}

int32_t AddNetlistNet(const std::string& partID, int16_t pinNumber) {
    SchematicNetlistNet& net = g_netlist.Nets.emplace_back();
    const std::string number = std::to_string(pinNumber);
    net.GeneratedName.reserve(partID.size() + number.size() + 2);
    net.GeneratedName.append(1, '_').append(partID).append(1, '_').append(number);
    return static_cast<int32_t>(g_netlist.Nets.size() - 1);
}

int32_t FindOrAddPart(const std::string& partID, const std::string& partName) {
    std::string upper = UpperCaseWindows1252(partID);
    const uint64_t hash = TextHash(upper);
    const int32_t found =
        g_partByID.Find(hash, [&](int32_t row) { return g_upperPartID[static_cast<size_t>(row)] == upper; });
    if (found != 0) return found;
    g_netlist.Parts.push_back({partID, partName, ""});
    const auto row = static_cast<int32_t>(g_netlist.Parts.size() - 1);
    g_partByID.Add(hash, row);
    g_upperPartID.push_back(std::move(upper));
    return row;
}

int32_t FindPinOfPart(int32_t part, int16_t pinNumber) {
    return g_pinByPartAndNumber.Find(PinKey(part, pinNumber), [](int32_t) { return true; });
}

int32_t AppendNetlistPin(int32_t net, int32_t part, int16_t pinNumber, const std::string& pinName) {
    SchematicNetlistPin pin;
    pin.Net = net;
    pin.Part = part;
    pin.PinNumber = pinNumber;
    pin.PinName = pinName;
    g_netlist.Pins.push_back(std::move(pin));
    const auto row = static_cast<int32_t>(g_netlist.Pins.size() - 1);
    g_pinByPartAndNumber.AddIfAbsent(PinKey(part, pinNumber), row);
    SchematicNetlistNet& n = g_netlist.Nets[static_cast<size_t>(net)];
    if (n.FirstPin == 0) {
        n.FirstPin = row;
    } else {
        g_netlist.Pins[static_cast<size_t>(n.LastPin)].Next = row;
    }
    n.LastPin = row;
    return row;
}

int16_t WriteNetlistBlock(BinaryFile& file) {
    const auto seed = static_cast<int32_t>(std::rand() % 32000 + 1);
    int16_t code = WriteInt16ToFile(file, seed, kPlain);
    FileIO().ScrambleState = static_cast<uint16_t>(seed);
    for (int i = 0; i < 3 && code == FileError::Ok; ++i) code = WriteInt32ToFile(file, 0, kScramble);
    if (code == FileError::Ok) code = WriteInt32ToFile(file, g_netlist.ErrorCount, kScramble);
    if (code == FileError::Ok) code = WriteInt32ToFile(file, g_netlist.WarningCount, kScramble);
    // Each row's fields go to the file as one run (12 bytes bound the fixed fields of any row).
    for (size_t i = 1; i < g_netlist.Parts.size() && code == FileError::Ok; ++i) {
        const SchematicNetlistPart& p = g_netlist.Parts[i];
        const uint32_t bytes = ByteStringFieldBytes(p.PartID) + ByteStringFieldBytes(p.PartName) + ByteStringFieldBytes(p.Third);
        code = WriteSchematicFields(file, bytes, [&](auto& w) { w.Str(p.PartID).Str(p.PartName).Str(p.Third); });
    }
    if (code == FileError::Ok) code = wiremill::WriteByteStringToFile(file, "", kScramble);
    for (size_t i = 1; i < g_netlist.Nets.size() && code == FileError::Ok; ++i) {
        const SchematicNetlistNet& n = g_netlist.Nets[i];
        if (n.GeneratedName.empty()) continue;
        const std::string& name = n.NetName.empty() ? n.GeneratedName : n.NetName;
        const int32_t first = g_netlist.Pins[static_cast<size_t>(n.FirstPin)].Number;
        const int32_t last = g_netlist.Pins[static_cast<size_t>(n.LastPin)].Number;
        code = WriteSchematicFields(file, 12 + ByteStringFieldBytes(name), [&](auto& w) { w.Str(name).U24(first).U24(last); });
    }
    if (code == FileError::Ok) code = wiremill::WriteByteStringToFile(file, "", kScramble);
    for (size_t i = 1; i < g_netlist.Pins.size() && code == FileError::Ok; ++i) {
        const SchematicNetlistPin& p = g_netlist.Pins[i];
        if (p.Net == 0) continue;
        const int32_t net = g_netlist.Nets[static_cast<size_t>(p.Net)].Number;
        const int32_t next = p.Next == 0 ? 0 : g_netlist.Pins[static_cast<size_t>(p.Next)].Number;
        code = WriteSchematicFields(file, 12 + ByteStringFieldBytes(p.PinName), [&](auto& w) {
            w.U24(net).U24(p.Part).I16(p.PinNumber).Str(p.PinName).U24(next);
        });
    }
    if (code == FileError::Ok) code = WriteUInt24ToFile(file, 0, kScramble);
    return code;
}

}  // namespace wiremill
