// The one entry by which the shell loads the netlist of the file a board is linked to, the frame every
// reader runs in (file checks, tables emptied first and again after a failure, busy pointer), the
// reader of the schematic file's netlist block, and the two boxes about the errors and warnings a
// netlist carries. The tables belong to linked_netlist; nothing here keeps state between reads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace NetlistLinkType {
constexpr int16_t NotStored = 0;
constexpr int16_t Schematic = 1;
constexpr int16_t OwnText = 2;
constexpr int16_t PadsPcb = 3;
constexpr int16_t Pads2000 = 4;
constexpr int16_t Multiwire = 5;
}  // namespace NetlistLinkType

// 0 success; 103 no such file; 101 it cannot be opened (also anything but a regular file); 100 the
// schematic header ended early; 111 not a valid schematic file; 114 not a valid netlist text (with
// LastNetListError set); -1 and a box for a link type other than 1 to 5. Only types 1 and 2 write
// the counts; callers pass them in as 0.
int16_t ReadNetListFromFile(const std::string& path, int16_t linkType, int32_t* errors, int32_t* warnings);
int16_t ReadNetListFromSchematicFile(const std::string& path, int32_t* errors, int32_t* warnings);

// The warning boxes about the counts; nothing when both are 0 or less. The path shown is the board's
// link path.
void ShowSchematicNetListProblems(int32_t errors, int32_t warnings);
void ShowNetListFileProblems(int32_t errors, int32_t warnings);
std::string SchematicNetListProblemsText(int32_t errors, int32_t warnings, const std::string& path);
std::string NetListFileProblemsText(int32_t errors, int32_t warnings, const std::string& path);

// Opens a linked file for reading: read only, never waiting, and only when it is a regular file (a
// link path is outside input: a pipe, device or folder must not block or be read). 0 with the file
// and its length; 103 when nothing of that name exists; 101 otherwise.
int16_t OpenLinkedFileForReading(const std::string& path, std::FILE** file, int64_t* length);
