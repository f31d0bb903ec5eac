// The ready-made component library of the program folder ("PCBComponents_Library"): one component
// file per built-in legacy footprint, named after its catalogue name. The build writes the folder with
// a small generator program; tests write it into a folder of their own.
#pragma once

#include <cstdint>
#include <string>

// The catalogue name as a component name: characters a name may not hold become "-", and a name
// longer than a component name may be is cut, ending in the footprint's number where the cut would
// give two footprints the same name. "" for a number outside the catalogue.
std::string LegacyFootprintComponentName(int32_t type);
// Writes every footprint into the folder (ending in "/"). Works through the open layout, which it
// leaves empty. The number of files written.
int32_t WriteLegacyFootprintLibrary(const std::string& folder);
