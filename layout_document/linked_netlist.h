// The linked netlist in memory: its parts, its nets and their connections (one per pin of a net),
// three 1-based tables whose row numbers are the identities by which the rows refer to each other.
// Filled by the netlist readers, emptied at start-up, by a new layout, by unlinking and around every
// read; the shell and the renderer read them. Nothing in the layout stores a net.
#pragma once

#include <cstdint>
#include <string>

struct LinkedNetListPart {
    std::string PartID;        // such as R12 or U3; joins the netlist to the board's components
    std::string Value;         // value or type text, shown after the Part ID in pin descriptions
    std::string ExtraText;     // carried by some formats, never used
    int32_t MatchedEntry = 0;  // layout entry of the component group with this Part ID, 0 none
    int16_t IsDuplicate = 0;   // -1 when more than one component group carries the Part ID
    int16_t Hash = 0;          // PartIDHash of PartID
};

struct LinkedNetListNet {
    std::string Name;  // names beginning with "_" are generated for nets without a name
    int32_t FirstConnection = 0;
    int32_t LastConnection = 0;
};

struct LinkedNetListConnection {
    int32_t Net = 0;
    int32_t Part = 0;
    int16_t PinNumber = 0;       // as the pads of the part's component carry it
    std::string PinName;         // "" from text netlists
    int32_t NextConnection = 0;  // next connection of the same net, 0 ends the chain
};

// Start-up: empties the three tables and the failure message.
void InitNetList();
// Empties the three tables. The failure message stays, so that a failed read can still show it.
void ClearNetList();

// Append a copy of the row at the next index and return its number (the tables grow by 100 rows).
int32_t AddLinkedPart(const LinkedNetListPart& part);
int32_t AddLinkedNet(const LinkedNetListNet& net);
int32_t AddLinkedConnection(const LinkedNetListConnection& connection);

// Row counts; rows are numbered 1 to the count.
int32_t LinkedPartCount();
int32_t LinkedNetCount();
int32_t LinkedConnectionCount();

// The row with a number. A number outside 1..count (a damaged link read from a file) reads as an
// empty row, so every walk over the tables stays within them.
const LinkedNetListPart& LinkedPartAt(int32_t part);
const LinkedNetListNet& LinkedNetAt(int32_t net);
const LinkedNetListConnection& LinkedConnectionAt(int32_t connection);
// Writable access for the matching and the chain checks; outside 1..count a scratch row whose
// changes are dropped.
LinkedNetListPart& MutableLinkedPart(int32_t part);
LinkedNetListNet& MutableLinkedNet(int32_t net);
LinkedNetListConnection& MutableLinkedConnection(int32_t connection);

// The line that made the last text-netlist read fail ("" before each text read).
std::string& LastNetListError();
