#include "schematic_document/netlist_tables.h"

#include <cstdlib>
#include <map>
#include <unordered_map>

#include "layout_document/file_errors.h"
#include "layout_document/file_primitives.h"
#include "schematic_document/schematic_file.h"

namespace wiremill {

namespace {

NetlistTables g_netlist;
// Look-ups by upper-case Part ID, so that a large netlist is not searched row by row per pin.
std::unordered_map<std::string, int32_t> g_partByID;
std::map<std::pair<std::string, int16_t>, int32_t> g_pinByPartAndNumber;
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
    g_partByID.clear();
    g_pinByPartAndNumber.clear();
}

int32_t AddNetlistNet(const std::string& partID, int16_t pinNumber) {
    SchematicNetlistNet net;
    net.GeneratedName = "_" + partID + "_" + std::to_string(pinNumber);
    g_netlist.Nets.push_back(std::move(net));
    return static_cast<int32_t>(g_netlist.Nets.size() - 1);
}

int32_t FindOrAddPart(const std::string& partID, const std::string& partName) {
    const std::string upper = UpperCaseWindows1252(partID);
    const auto found = g_partByID.find(upper);
    if (found != g_partByID.end()) return found->second;
    g_netlist.Parts.push_back({partID, partName, ""});
    const auto row = static_cast<int32_t>(g_netlist.Parts.size() - 1);
    g_partByID.emplace(upper, row);
    return row;
}

int32_t FindPinWithPartAndNumber(const std::string& partID, int16_t pinNumber) {
    const auto found = g_pinByPartAndNumber.find({UpperCaseWindows1252(partID), pinNumber});
    return found == g_pinByPartAndNumber.end() ? 0 : found->second;
}

int32_t AppendNetlistPin(int32_t net, const std::string& partID, const std::string& partName,
                         int16_t pinNumber, const std::string& pinName) {
    const int32_t part = FindOrAddPart(partID, partName);
    SchematicNetlistPin pin;
    pin.Net = net;
    pin.Part = part;
    pin.PinNumber = pinNumber;
    pin.PinName = pinName;
    pin.UpperPartID = UpperCaseWindows1252(g_netlist.Parts[static_cast<size_t>(part)].PartID);
    g_netlist.Pins.push_back(std::move(pin));
    const auto row = static_cast<int32_t>(g_netlist.Pins.size() - 1);
    g_pinByPartAndNumber.emplace(std::make_pair(g_netlist.Pins.back().UpperPartID, pinNumber), row);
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
    for (size_t i = 1; i < g_netlist.Parts.size() && code == FileError::Ok; ++i) {
        const SchematicNetlistPart& p = g_netlist.Parts[i];
        code = wiremill::WriteByteStringToFile(file, p.PartID, kScramble);
        if (code == FileError::Ok) code = wiremill::WriteByteStringToFile(file, p.PartName, kScramble);
        if (code == FileError::Ok) code = wiremill::WriteByteStringToFile(file, p.Third, kScramble);
    }
    if (code == FileError::Ok) code = wiremill::WriteByteStringToFile(file, "", kScramble);
    for (size_t i = 1; i < g_netlist.Nets.size() && code == FileError::Ok; ++i) {
        const SchematicNetlistNet& n = g_netlist.Nets[i];
        if (n.GeneratedName.empty()) continue;
        code = wiremill::WriteByteStringToFile(file, n.NetName.empty() ? n.GeneratedName : n.NetName, kScramble);
        if (code == FileError::Ok) code = WriteUInt24ToFile(file, g_netlist.Pins[static_cast<size_t>(n.FirstPin)].Number, kScramble);
        if (code == FileError::Ok) code = WriteUInt24ToFile(file, g_netlist.Pins[static_cast<size_t>(n.LastPin)].Number, kScramble);
    }
    if (code == FileError::Ok) code = wiremill::WriteByteStringToFile(file, "", kScramble);
    for (size_t i = 1; i < g_netlist.Pins.size() && code == FileError::Ok; ++i) {
        const SchematicNetlistPin& p = g_netlist.Pins[i];
        if (p.Net == 0) continue;
        code = WriteUInt24ToFile(file, g_netlist.Nets[static_cast<size_t>(p.Net)].Number, kScramble);
        if (code == FileError::Ok) code = WriteUInt24ToFile(file, p.Part, kScramble);
        if (code == FileError::Ok) code = WriteInt16ToFile(file, p.PinNumber, kScramble);
        if (code == FileError::Ok) code = wiremill::WriteByteStringToFile(file, p.PinName, kScramble);
        const int32_t next = p.Next == 0 ? 0 : g_netlist.Pins[static_cast<size_t>(p.Next)].Number;
        if (code == FileError::Ok) code = WriteUInt24ToFile(file, next, kScramble);
    }
    if (code == FileError::Ok) code = WriteUInt24ToFile(file, 0, kScramble);
    return code;
}

}  // namespace wiremill
