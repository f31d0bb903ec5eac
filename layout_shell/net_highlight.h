// The net of the linked netlist shown on the board: the pads of one net drawn highlighted and named on
// the info line, picked by a click on a pad (the net highlight tool, a trace starting on a pad) or by
// the four stepping buttons. Missing pads and Part IDs used twice are reported; the layout is never
// changed.
#pragma once

#include <cstdint>
#include <string>

// Highlights the net of the pad at a layout entry and writes the info line; no repaint.
void UpdateSelectedNet(int32_t entry);
// Removes the highlight; re-matches the netlist to the board first and repaints after, when asked.
void ClearNetHighlight(int16_t rematch, int16_t repaint);
// Adds the net's found pads to the dirty rectangle. 0 all found; 1 a pin not found; 2 a Part ID held by
// several components; the Part ID and pin of the last connection with a problem are given back.
int16_t InvalidateNetPads(int32_t net, std::string* partId, int16_t* pin);

// The stepping buttons.
void SelectFirstNet();
void SelectPreviousNet();
void SelectNextNet();
void SelectLastNet();
// Highlights net n (clamped to the netlist, with a note at either end), with repaint and info line.
void SelectNetlistN(int32_t n);
