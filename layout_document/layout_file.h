// The layout file: a header with the board settings and one entry per used row of the layout table,
// written in the current format and read in every format this reader knows. Saving replaces the
// target atomically; reading replaces the open layout, or leaves a new layout when the file is refused.
// The file commands call SaveLayoutFile and ReadLayoutFile; the component and order files reuse the
// entry routines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_document/file_primitives.h"
#include "layout_document/layout_file_group_repair.h"
#include "layout_document/layout_table.h"

constexpr int32_t kLayoutFileMagic = 19970503;
constexpr int16_t kLayoutFileFormat = 14;  // the only format written
// Formats from this one up share the header and records of the current format.
constexpr int16_t kOldestCurrentLayoutFormat = 11;
// Formats from this one up share the entry frame of the current format.
constexpr int16_t kOldestFramedLayoutFormat = 8;

// Whole file. 0, or the code of the first failure (file_errors.h).
int16_t SaveLayoutFile(const std::string& path);
int16_t WriteLayoutFileToPath(const std::string& path);
// targetPath is the file's final path: a linked file beside it is stored by name only.
int16_t WriteLayoutFileHeader(BinaryFile& file, const std::string& targetPath);
int16_t WriteLayoutEntries(BinaryFile& file);

// A file whose only fault is in its group links opens with those groups undone (their members
// top-level); LastLayoutReadUndidGroups then says so until the next read, for the open commands' note.
int16_t ReadLayoutFile(const std::string& path);
bool LastLayoutReadUndidGroups();
int16_t ReadLayoutFileHeader(BinaryFile& file, const std::string& path);
int16_t ReadCurrentLayoutFileHeader(BinaryFile& file, const std::string& path);
// The entries after the header, into a table whose old items these readers free first (or while they
// work on the file); a table already cleared is left as it is until the entries come.
int16_t ReadLayoutEntries(BinaryFile& file);
int16_t ReadCurrentLayoutEntries(BinaryFile& file);

// The highest entry index a layout file may use once this many of its bytes are read. Entries are
// written in index order and each takes at least kSmallestEntryBytes, so the entries read so far
// prove how many rows precede; a saved table may also hold free rows left by deletions, for which
// kSpareRows more are allowed. This keeps the table a read grows proportional to the bytes read. A
// file whose numbers run past it (saved before the writer numbered densely after a large delete) is
// read with its entries numbered densely, as the writer numbers them now.
constexpr int32_t kSmallestEntryBytes = 17;  // a corner: 10 bytes of frame, 7 of record
constexpr int32_t kSpareRows = 65536;
inline int32_t GetLayoutFileIndexBound(int32_t fileLength) {
    return (fileLength > 0 ? fileLength / kSmallestEntryBytes : 0) + kSpareRows;
}

// Checks the links of every row once a whole file is read: parents, member chains, first members,
// trace ends and board-outline rings name rows in use of the right kind, chains end, every row naming
// a group stands on its chain and rings close. 0, or 102 at the first fault.
int16_t CheckLayoutFileLinks();
// The same after mending what the group links allow (layout_file_group_repair.h): the rows the
// reader dropped are linked past, groups whose links do not hold together are undone and rows on no
// chain of the group they name go top-level (*groupsUndone). 0, or 102 for any fault the mending leaves.
int16_t CheckLayoutFileLinksMendingGroups(const std::vector<DroppedFileRow>& dropped, bool* groupsUndone);

// One entry: the frame with the given index and the row's kind and links, then its record. A free
// row writes nothing; a kind without a record form is an internal error (-1).
int16_t WriteLayoutToFile(BinaryFile& file, int32_t index, const LayoutEntry& entry);
// One entry of format 8 or newer: stores its record (a trace whose ends are the same entry is dropped:
// the entry comes back with kind 0) and fills the entry, unselected. The data ending exactly before
// an entry sets the end flag (-1) and returns 0; any other failure returns 102.
int16_t ReadLayoutEntryFromFile(BinaryFile& file, int32_t* index, LayoutEntry* entry, int16_t* endOfData);
