#include "layout_document/layout_file_write_pieces.h"

#include <algorithm>
#include <vector>

#include "layout_document/file_errors.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_file_records.h"
#include "layout_document/layout_table.h"
#include "layout_document/side_by_side.h"

namespace {

// A piece of fewer rows costs more in threads than it saves, and more than four pieces save nothing
// more (measured on the benchmark boards: two pieces at 100,000 rows, four at 1,000,000).
constexpr int32_t kRowsPerPieceAtLeast = 40000;
constexpr int32_t kMostPieces = 4;

int32_t g_forcedPieces = 0;

// One piece: rows first to last, the generator's state before its first entry and, for each piece
// but the first (written straight into the file), the memory it is put together in. While the pieces
// run side by side, each piece's task alone touches its own fields.
struct Piece {
    int32_t First = 1;
    int32_t Last = 0;
    bool Placeable = true;  // every row has a writer (and nothing was thrown measuring them)
    FileExtent Extent;
    uint16_t State = 0;
    std::vector<uint8_t, UninitialisedAllocator<uint8_t>> Bytes;
    int16_t Code = FileError::Ok;
};

int32_t ChoosePieces(int32_t rows) {
    if (g_forcedPieces > 0) return std::min(g_forcedPieces, std::max(rows, 1));
    return std::clamp(rows / kRowsPerPieceAtLeast, 1, std::min(SideBySideThreads(), kMostPieces));
}

void MeasurePiece(Piece& piece) {
    try {
        for (int32_t i = piece.First; i <= piece.Last && piece.Placeable; ++i) {
            const LayoutEntry& entry = LayoutEntryAt(i);
            if (entry.Kind == ItemKind::Free) continue;
            piece.Extent.Bytes += kEntryFrameBytes;
            piece.Extent.Words += kEntryFrameWords;
            piece.Placeable = AddRecordFileExtent(entry.Kind, entry.RecordIndex, &piece.Extent);
        }
    } catch (...) {
        piece.Placeable = false;
    }
}

// Puts a piece together in its memory, from its own generator state (the thread's own).
void PutPieceTogether(Piece& piece, const BinaryFile& file) {
    try {
        FileIO().ScrambleState = piece.State;
        piece.Bytes.reserve(piece.Extent.Bytes);
        BinaryFile out;
        out.handle = file.handle;
        out.Piece = &piece.Bytes;
        piece.Code = WriteLayoutEntryRows(out, piece.First, piece.Last);
        if (piece.Code == FileError::Ok) piece.Code = FlushBinaryFile(out);
        // A piece of another length than measured would shift every byte after it.
        if (piece.Code == FileError::Ok && piece.Bytes.size() != piece.Extent.Bytes) piece.Code = FileError::WriteFailed;
    } catch (...) {
        piece.Code = FileError::WriteFailed;
    }
}

}  // namespace

int16_t WriteLayoutEntryRows(BinaryFile& file, int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i) {
        const LayoutEntry& entry = LayoutEntryAt(i);
        if (entry.Kind == ItemKind::Free) continue;
        const int16_t code = WriteLayoutToFile(file, i, entry);
        if (code != FileError::Ok) return code;
    }
    return FileError::Ok;
}

bool WriteLayoutEntriesInPieces(BinaryFile& file, int16_t* code) {
    const int32_t rows = LayoutHighestUsed();
    const int32_t count = ChoosePieces(rows);
    if ((count < 2 && g_forcedPieces == 0) || rows < 1 || file.handle == nullptr || file.ForReading ||
        file.Piece != nullptr)
        return false;

    std::vector<Piece> pieces(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        pieces[k].First = static_cast<int32_t>(int64_t{rows} * k / count) + 1;
        pieces[k].Last = static_cast<int32_t>(int64_t{rows} * (k + 1) / count);
    }
    RunSideBySide(count, [&](int32_t k) { MeasurePiece(pieces[k]); });
    // A row no writer takes leaves the whole write to WriteLayoutEntryRows, which reports it in order.
    if (!std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.Placeable; })) return false;

    // Each piece starts from the generator's state after those before it.
    const uint16_t startState = FileIO().ScrambleState;
    FileExtent total;
    for (Piece& piece : pieces) {
        piece.State = ScrambleStateAfter(startState, total.Words);
        total.Bytes += piece.Extent.Bytes;
        total.Words += piece.Extent.Words;
    }
    // The first piece goes straight into the file (only its task touches the file), each other into
    // its memory; then those follow into the file in order.
    RunSideBySide(count, [&](int32_t k) {
        if (k > 0) {
            PutPieceTogether(pieces[k], file);
            return;
        }
        try {
            FileIO().ScrambleState = pieces[0].State;
            pieces[0].Code = WriteLayoutEntryRows(file, pieces[0].First, pieces[0].Last);
        } catch (...) {
            pieces[0].Code = FileError::WriteFailed;
        }
    });
    *code = FileError::Ok;
    for (Piece& piece : pieces) {
        if (*code == FileError::Ok) *code = piece.Code;
        if (*code == FileError::Ok && &piece != &pieces[0])
            *code = WriteBytesToFile(file, piece.Bytes.data(), piece.Bytes.size());
        piece.Bytes = {};
    }
    if (*code == FileError::Ok) FileIO().ScrambleState = ScrambleStateAfter(startState, total.Words);
    return true;
}

void SetLayoutWritePiecesForTests(int32_t pieces) {
    g_forcedPieces = std::max(pieces, 0);
}
