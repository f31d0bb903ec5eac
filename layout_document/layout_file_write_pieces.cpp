#include "layout_document/layout_file_write_pieces.h"

#include <algorithm>
#include <barrier>
#include <system_error>
#include <thread>
#include <vector>

#include "layout_document/file_errors.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_file_records.h"
#include "layout_document/layout_table.h"

namespace {

// A piece of fewer rows costs more in threads than it saves, and more than four pieces save nothing
// more (measured on the benchmark boards: two pieces at 100,000 rows, four at 1,000,000).
constexpr int32_t kRowsPerPieceAtLeast = 40000;
constexpr int32_t kMostPieces = 4;

int32_t g_forcedPieces = 0;

// One piece: rows first to last, the generator's state before its first entry and, for each piece
// but the first (written straight into the file), the memory it is put together in. While the threads
// run, each piece's task alone touches its own fields.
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
    const auto processors = static_cast<int32_t>(std::min<unsigned>(std::thread::hardware_concurrency(), kMostPieces));
    return std::clamp(rows / kRowsPerPieceAtLeast, 1, std::max(processors, 1));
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
    // Once every piece is measured, each starts from the generator's state after those before it; a
    // row no writer takes leaves the whole write to WriteLayoutEntryRows, which reports it in order,
    // from this thread.
    const uint16_t startState = FileIO().ScrambleState;
    FileExtent total;
    bool placed = false;
    const auto place = [&]() noexcept {
        placed = std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.Placeable; });
        for (Piece& piece : pieces) {
            piece.State = ScrambleStateAfter(startState, total.Words);
            total.Bytes += piece.Extent.Bytes;
            total.Words += piece.Extent.Words;
        }
    };
    std::barrier measured(count, place);
    // Each piece but the first on a thread of its own (or here, when no thread can be started for it).
    std::vector<std::thread> threads(static_cast<size_t>(count));
    std::vector<int32_t> here;
    here.reserve(static_cast<size_t>(count));
    for (int32_t k = 1; k < count; ++k) {
        try {
            threads[k] = std::thread([&, k] {
                MeasurePiece(pieces[k]);
                measured.arrive_and_wait();
                if (placed) PutPieceTogether(pieces[k], file);
            });
        } catch (const std::system_error&) {
            here.push_back(k);
        }
    }
    for (const int32_t k : here) {
        MeasurePiece(pieces[k]);
        [[maybe_unused]] const auto arrival = measured.arrive();
    }
    MeasurePiece(pieces[0]);
    measured.arrive_and_wait();
    // The first piece goes straight into the file; each other follows as soon as it is ready.
    // (Whatever is thrown here fails the write: the threads must be joined first.)
    try {
        *code = placed ? WriteLayoutEntryRows(file, pieces[0].First, pieces[0].Last) : FileError::Ok;
    } catch (...) {
        *code = FileError::WriteFailed;
    }
    for (const int32_t k : here) {
        if (placed && *code == FileError::Ok) PutPieceTogether(pieces[k], file);
    }
    for (int32_t k = 1; k < count; ++k) {
        if (threads[k].joinable()) threads[k].join();
        if (!placed || *code != FileError::Ok) continue;
        *code = pieces[k].Code;
        if (*code == FileError::Ok) *code = WriteBytesToFile(file, pieces[k].Bytes.data(), pieces[k].Bytes.size());
        pieces[k].Bytes = {};
    }
    if (!placed) return false;
    if (*code == FileError::Ok) FileIO().ScrambleState = ScrambleStateAfter(startState, total.Words);
    return true;
}

void SetLayoutWritePiecesForTests(int32_t pieces) {
    g_forcedPieces = std::max(pieces, 0);
}
