// Lookups by name in the linked netlist tables and the checks every reader runs on the tables it
// built: that each net's connection chain ends inside the table, and that the rows on a chain agree
// with their net. No state of their own; they read and fix up the tables of linked_netlist.
#pragma once

#include <cstdint>
#include <string>

// The first part row whose Part ID equals the text exactly (case-sensitive); 0 when none.
int32_t FindLinkedPart(const std::string& partId);
// The first net row whose name equals the text exactly; 0 when none.
int32_t FindLinkedNet(const std::string& name);
// FindLinkedPart; when none, appends a part of that Part ID with empty value and extra text.
int32_t FindOrAddLinkedPart(const std::string& partId);

// Walks every net's chain from its first connection. 0 when each ends on a connection of the table
// (its LastConnection is then set to that row); 114 with the failure message set when a chain leaves
// the table, a net has no first connection, or a chain runs back on itself.
int16_t CheckNetChains();
// After CheckNetChains: -1 when a row on net i's chain has a Net other than i, a part outside the
// part table or a pin number below 1; 0 otherwise. The caller sets its own message.
int16_t CheckNetTableConsistency();

extern const char* const kNetChainsMessage;
