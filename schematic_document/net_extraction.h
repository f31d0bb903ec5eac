// The net extraction: walks every sheet from each component pin along wires, wire corners and
// symbols, fills the netlist tables and the net numbers of pins, wires and corners, and counts the
// problems it meets. The walk keeps its own stack, so a long chain of wires cannot exhaust the
// program's. Owns the run's counts and the stop flag.
#pragma once

#include <cstdint>
#include <future>

namespace wiremill {

// The whole extraction. Interactive: each problem is shown through the netlist report role with the
// item selected, an error stops the run, a warning stops it on Cancel; a finished run ends with the
// summary box. Fix-up joins overlaid pins, corners and wires of each sheet first; status names each
// sheet on the info line. The sheet of the last report shown is left live, else the starting one.
void ExtractNetlist(bool interactive, bool fixUp, bool status);
// The run inside every save: nothing is shown; every problem is counted and the walk goes on.
void ExtractNetlistSilently();
// The same run on a second thread, beside work that only reads the sheets (a save writing them): no
// sheet is made live and nothing is shown until FinishSilentNetlistBeside, which waits for the run and
// then shows what the run would have shown (only a fault of the program). Where no thread can be
// started the run is made at once. Nothing may change the sheets or their records in between.
std::future<void> StartSilentNetlistBeside();
void FinishSilentNetlistBeside(std::future<void>& run);

// Fills the tables and every pin's, corner's and wire's net number, sheet by sheet: 0 finished;
// non-zero when the walk stopped.
int16_t PropagateNetsOnAllSheets(bool fixUp, bool status);
void MergeNetsByNetName();
void RemoveSinglePinNets();
void NumberNetsAndPins();

struct SchematicGroupRecord;
struct SchematicTableState;

// The group in a pin's parent slot: its kind (0 none, 1, 2, 3 or 5), its record index and record
// (a component's Part ID is its second label, its part name the first; a symbol's NetName its first).
struct PinOwner {
    int16_t Kind = 0;
    int32_t GroupRecord = 0;
    const SchematicGroupRecord* Group = nullptr;
};
PinOwner GetPinOwnerKind(const SchematicTableState& table, int32_t slot);

}  // namespace wiremill
