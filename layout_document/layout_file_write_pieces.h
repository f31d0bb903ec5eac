// Writing the entries of the layout file. A large board's entries are put together in pieces side by
// side (side_by_side.h): each entry's bytes and generator words depend only on its own records, so a
// first pass over the rows measures every piece, which gives the generator's state where each
// starts; then the first piece is written straight into the file while each other is put together in
// memory, and those follow it into the file in order (one writer: the system takes bytes fastest, and
// lays the file out best, from one thread writing in order). The file's bytes are exactly those of
// writing the entries one after another. Owns only the piece count tests may set.
#pragma once

#include <cstdint>

#include "layout_document/file_primitives.h"

// The entries of the rows first to last in use, one after another from the file's position: 0, or the
// first failure's code (104 for a failed write; -1 for a row no writer takes, after the internal error
// box).
int16_t WriteLayoutEntryRows(BinaryFile& file, int32_t first, int32_t last);

// Writes every entry of the layout in pieces when the board is large enough and the machine has more
// than one processor; the file then stands after the entries, as WriteLayoutEntryRows would leave it,
// with the generator's state too. False when it did not (nothing written); otherwise *code is 0 or
// the code of the first piece that failed (104 for a failed write or anything thrown while a piece
// was put together).
bool WriteLayoutEntriesInPieces(BinaryFile& file, int16_t* code);

// For tests: the number of pieces every later write uses, whatever the board's size and the machine;
// 0 restores the choice.
void SetLayoutWritePiecesForTests(int32_t pieces);
