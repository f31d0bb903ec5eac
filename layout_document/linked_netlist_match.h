// Joins the linked netlist to the board: the Part ID hash of the netlist's part rows and the matching of
// those rows to the board's component groups. The highlight and the shell run the matching before each
// use of MatchedEntry, so it always follows the current board; no state of its own.
#pragma once

#include <cstdint>
#include <string>

// The sum of (character code AND 31) over the text, kept to 16 bits; letters that differ only in case
// add the same amount.
int16_t PartIDHash(const std::string& partId);
// Fills MatchedEntry and IsDuplicate of every part row from the component groups of the layout table;
// with duplicates the component with the highest entry wins.
void MatchNetListPartsToComponents();
