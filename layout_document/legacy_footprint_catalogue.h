// The catalogue of the 264 built-in legacy footprints that layout files of format 7 and older name by
// type number. BuildLegacyComponentPrototypes puts them into the legacy footprint store; the old-file
// reader calls it once per run, before the first such file (the layout table's built flag).
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kLegacyFootprintCount = 264;

// Builds every footprint of the catalogue into the store, family by family in a fixed order.
void BuildLegacyComponentPrototypes();

// The name of a catalogue footprint; "" for a number outside 1 to 264.
std::string LegacyFootprintDescription(int32_t type);
