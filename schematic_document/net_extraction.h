// The net extraction: walks every sheet from each component pin along wires, wire corners and
// symbols, fills the netlist tables and the net numbers of pins, wires and corners, and counts the
// problems it meets. The walk keeps its own stack, so a long chain of wires cannot exhaust the
// program's. Owns the run's counts and the stop flag.
#pragma once

#include <cstdint>
#include <string>

namespace wiremill {

// The whole extraction. Interactive: each problem is shown through the netlist report role with the
// item selected, an error stops the run, a warning stops it on Cancel; a finished run ends with the
// summary box. Fix-up joins overlaid pins, corners and wires of each sheet first; status names each
// sheet on the info line. The sheet of the last report shown is left live, else the starting one.
void ExtractNetlist(bool interactive, bool fixUp, bool status);
// The run inside every save: nothing is shown; every problem is counted and the walk goes on.
void ExtractNetlistSilently();

void ClearAllNets();
// 0 finished; non-zero when the walk stopped.
int16_t PropagateNetsOnAllSheets(bool fixUp, bool status);
void MergeNetsByNetName();
void RemoveSinglePinNets();
void NumberNetsAndPins();

// The owner of a pin (group kind 0 none, 1, 2, 3 or 5) with a component's Part ID and part name and
// a symbol's NetName (its label text).
void GetPinOwnerKind(int32_t slot, int16_t* ownerKind, std::string* partID, std::string* partName,
                     std::string* netName);

}  // namespace wiremill
