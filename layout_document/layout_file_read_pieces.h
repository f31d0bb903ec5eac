// Reading the entries of a large layout file in pieces side by side. The generator's words do not
// depend on what the fields hold, so once a quick pass has found where each entry starts (its index,
// kind and length, following the generator by its place in the laid-out cycle so that it takes only
// the words those fields need) and where each record of a kind goes (the slots one-by-one storing
// would choose), pieces of the entries are read on threads of their own, each with its own file
// state, into the records' slots and the table's rows.
// Whatever that pass or a piece finds unusual is judged by the one-by-one reader instead, so every
// result is that reader's.
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/file_primitives.h"

// Frees the old layout's items (FreeLayoutItems) while it walks the entries, then makes room for
// `reservedRows` rows (ReserveLayoutRows); when it cannot start, it does neither.
// Reads the entries from the file's position to the end of its data in pieces and returns true: the
// table, the records, the file's position and the generator are then exactly where reading them one
// by one leaves them. Returns false, leaving the file, the generator, the table (but for the freed
// items) and the records as they were (a record array may have grown), for a file too small to gain from it, a format other
// than the current pad and trace form, a file not wholly held, and any file the one-by-one reader may
// judge differently: a damaged or cut entry, an index out of range or given twice, a trace from a
// node to itself, a record slot already taken. `length` is the file's length (the index bound follows
// the bytes read).
bool ReadLayoutEntriesInPieces(BinaryFile& file, int32_t length, int32_t reservedRows);

// Before a layout file is opened: when it is large enough to be read in pieces, wakes the threads
// that will read them, so they are ready by the time the file's bytes are read.
void PrepareToReadLayoutInPieces(const std::string& path);

// The number of pieces a file is read in: 0 (the default) for four per processor (of at most 8) on
// files large enough to gain from it; 1 always reads one by one; more forces that many on any file.
void SetLayoutReadPieces(int32_t pieces);
// The number of pieces the last read of entries was read in; 0 when it was read one by one.
int32_t LastLayoutReadPieces();
