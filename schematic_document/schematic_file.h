// The schematic file: a plain header, a scrambled body holding every sheet with its entries, and the
// netlist block the layout program reads. Also the byte strings both schematic file kinds use, the
// header of the component and symbol files, this program's file error texts and starting a new
// schematic. Nothing here keeps state between one save or read and the next, but for the note that the
// last read undid damaged groups.
//
// What the writer and the reader promise each other: every schematic the program can hold saves to a
// file that this reader reads back to the same sheets: the same sheet names in the same order, the
// same entries at the same slots with the same parent and next-member links, the same records (net
// numbers, selected flags, screen values and views are not saved). The one exception is a schematic
// whose sheets hold more free rows than the reader allows (most of a large sheet deleted): its rows in
// use are then saved numbered 1, 2, 3 ... in slot order, each sheet's links carried over. The editing
// operations keep their side of it: no deletion leaves a link to a freed entry (a deleted member
// leaves its group's chain, the members that outlive a deleted group become top-level items, a ring
// vertex is linked past) and none leaves a wire whose two ends are one node, which the reader drops.
// The reader's checks of links and slots therefore refuse only damaged or forged files, with one
// mending: a file whose only faults are in its group links (saved by an older version whose editing
// left them) opens with those groups undone and the open commands say so. Its one bound on what a
// sheet may claim, the free rows beyond the entries read, is kept by the writer's renumbering; a sheet
// an older version saved past it is read with its rows numbered densely the same way.
// tests/schematic_document/random_editing.h checks the promise on random editing.
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/file_primitives.h"
#include "schematic_document/schematic_table.h"

namespace wiremill {

constexpr int32_t kSchematicFileMagic = 20010616;
constexpr int32_t kComponentFileMagic = 20010629;
constexpr int16_t kSchematicFileFormat = 3;
constexpr int16_t kSheetHeaderKind = 31;
constexpr int16_t kEndOfBodyKind = 30;

void NewSchematic();
int16_t SaveSchematicFile(const std::string& path);
int16_t WriteSchematicFile(BinaryFile& file);
int16_t WriteSchematicFileHeader(BinaryFile& file);
int16_t WriteSheetsToFile(BinaryFile& file);
int16_t WriteSheetHeaderToFile(BinaryFile& file, const std::string& name);
// One entry with its frame and kind record; a free entry writes nothing; -1 for an unknown kind.
int16_t WriteLayoutToFile(BinaryFile& file, int32_t slot, const SchematicEntry& entry);

// A file whose only fault is in its group links opens with those groups undone (their members
// top-level); LastSchematicReadUndidGroups then says so until the next read, for the open commands'
// note (ShowGroupsUndoneNote).
int16_t ReadSchematicFile(const std::string& path);
bool LastSchematicReadUndidGroups();
int16_t ReadSchematicFileHeader(BinaryFile& file);
int16_t ReadSheetsFromFile(BinaryFile& file);

// One entry read from a body. A sheet header gives kind 31 and its name; the end of the body sets
// the flag. The item's record is stored and the entry refers to it; a wire whose ends are one slot is
// dropped (kind 0). Codes and links are checked where one record shows them; 0 or 102.
struct ReadEntry {
    int32_t Slot = 0;
    SchematicEntry Entry;
    std::string SheetName;
    bool EndOfBody = false;
};
int16_t ReadLayoutEntryFromFile(BinaryFile& file, ReadEntry* out);

// Texts are kept as their Windows-1252 bytes; a text over 255 bytes is cut to 255.
int16_t WriteByteStringToFile(BinaryFile& file, const std::string& text, int16_t scramble);
int16_t ReadByteStringFromFile(BinaryFile& file, std::string* text, int16_t scramble);

int16_t WriteComponentFileHeader(BinaryFile& file);
int16_t ReadComponentFileHeader(BinaryFile& file);

std::string GetFileErrorMessage(int16_t code, const std::string& path);

// The seed of the next save: drawn after re-seeding from the clock, or a fixed value for tests.
void SetFixedSaveSeed(int32_t seed);  // 0 returns to the clock

}  // namespace wiremill
