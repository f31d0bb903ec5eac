// Joins the linked netlist to the board: the Part ID hash of the netlist's part rows and the matching of
// those rows to the board's component groups. The highlight and the shell run the matching before each
// use of MatchedEntry, so it always follows the current board; no state of its own.
#pragma once

#include <cstdint>
#include <string>

// The sum of (Windows-1252 code AND 31) over the text in capitals (UpperCaseText), kept to 16 bits;
// texts that differ only in letter case add the same amount.
int16_t PartIDHash(const std::string& partId);
// Fills MatchedEntry and IsDuplicate of every part row from the component groups of the layout table;
// with duplicates the component with the highest entry wins.
void MatchNetListPartsToComponents();
// The first part row whose Part ID equals the text without regard to case; 0 when none.
int32_t FindLinkedPartIgnoringCase(const std::string& partId);
// The net of a pin of a part (Part ID without regard to case) with the net's name, the part's value and
// the pin's name; 0 and three empty texts when the netlist has no such pin.
int32_t GetNetOfComponentPin(const std::string& partId, int16_t pinNumber, std::string* netName,
                             std::string* partValue, std::string* pinName);
