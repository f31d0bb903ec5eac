// The readers of netlist text files: the program's own format ("TRACEMILL NETLIST"), the "Pads"
// format of link types 3 and 4, and the "Multiwire" format. Each runs in the common frame of the
// netlist readers and fills the linked netlist tables line by line; a failure returns 114 with its
// message in LastNetListError.
#pragma once

#include <cstdint>
#include <string>

// 0, 101, 103 or 114. Only the own format writes the counts.
int16_t ReadOwnNetListFile(const std::string& path, int32_t* errors, int32_t* warnings);
int16_t ReadPadsNetListFile(const std::string& path, int32_t* errors, int32_t* warnings);
int16_t ReadMultiwireNetListFile(const std::string& path, int32_t* errors, int32_t* warnings);

// The same readers on text already in memory (the fuzz targets and the frame use them): 0 or 114.
int16_t ReadOwnNetListText(const std::string& bytes, int32_t* errors, int32_t* warnings);
int16_t ReadPadsNetListText(const std::string& bytes);
int16_t ReadMultiwireNetListText(const std::string& bytes);
