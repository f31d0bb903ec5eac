// The netlist the net extraction builds: parts (one row per Part ID), nets and the pin entries
// chained per net, with the problem counts of the last run, and the netlist block a save appends to
// the schematic file for the layout program. Rows are 1-based and kept in the order they were added.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_document/file_primitives.h"

namespace wiremill {

struct SchematicNetlistPart {
    std::string PartID;
    std::string PartName;
    std::string Third;  // always ""
};

struct SchematicNetlistNet {
    std::string GeneratedName;  // "" once removed
    std::string NetName;
    int32_t FirstPin = 0;
    int32_t LastPin = 0;
    int32_t Number = 0;
};

struct SchematicNetlistPin {
    int32_t Net = 0;
    int32_t Part = 0;
    int16_t PinNumber = 0;
    std::string PinName;
    int32_t Next = 0;
    int32_t Number = 0;
};

struct NetlistTables {
    std::vector<SchematicNetlistPart> Parts{1};  // row 0 unused
    std::vector<SchematicNetlistNet> Nets{1};
    std::vector<SchematicNetlistPin> Pins{1};
    int32_t ErrorCount = 0;
    int32_t WarningCount = 0;
};

const NetlistTables& TheNetlist();
NetlistTables& MutableNetlist();

void InitNetList();
void ResetNetlistTables();
int32_t AddNetlistNet(const std::string& partID, int16_t pinNumber);
// The first part whose Part ID equals this one, letter case aside, else a new row {partID, partName}.
int32_t FindOrAddPart(const std::string& partID, const std::string& partName);
// Appends a pin entry of a part and chains it to its net; the duplicate test is the extraction's.
int32_t AppendNetlistPin(int32_t net, int32_t part, int16_t pinNumber, const std::string& pinName);
// The first entry with this pin number of this part, else 0. A part is one Part ID, letter case
// aside, so this is the first entry whose upper-case Part ID and pin number are these.
int32_t FindPinOfPart(int32_t part, int16_t pinNumber);

// Appends the block at the file's current end; 0 or the code of the first failed write. The seed is
// drawn from the random generator, which the header's draw has seeded.
int16_t WriteNetlistBlock(BinaryFile& file);

}  // namespace wiremill
