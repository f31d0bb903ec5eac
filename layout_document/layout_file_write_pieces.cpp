#include "layout_document/layout_file_write_pieces.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <barrier>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

#include "layout_document/file_errors.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_file_records.h"
#include "layout_document/layout_table.h"

namespace {

// Below this many rows the threads cost more than they save (measured on the benchmark boards).
constexpr int32_t kRowsForPieces = 20000;
constexpr int32_t kRowsPerPieceAtLeast = 8000;
constexpr int32_t kMostPieces = 16;

int32_t g_forcedPieces = 0;

// One piece: rows first to last, where it goes in the file and what it has done. Each piece's task
// alone writes its own fields while the threads run.
struct Piece {
    int32_t First = 1;
    int32_t Last = 0;
    bool Placeable = true;  // every row has a writer (and nothing was thrown measuring them)
    FileExtent Extent;
    int64_t Position = 0;
    uint16_t State = 0;  // the generator's state before its first entry
    int16_t Code = FileError::Ok;
};

int32_t ChoosePieces(int32_t rows) {
    if (g_forcedPieces > 0) return std::min(g_forcedPieces, std::max(rows, 1));
    if (rows < kRowsForPieces) return 1;
    const auto processors = static_cast<int32_t>(std::min<unsigned>(std::thread::hardware_concurrency(), kMostPieces));
    return std::clamp(rows / kRowsPerPieceAtLeast, 1, std::max(processors, 1));
}

// A file whose bytes can be put at any position: a plain file open for writing, not for appending.
bool TakesBytesAtPositions(const BinaryFile& file, int* fd) {
    if (file.handle == nullptr || file.ForReading || file.PieceDescriptor >= 0) return false;
    *fd = ::fileno(file.handle);
    struct stat info {};
    if (*fd < 0 || ::fstat(*fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const int flags = ::fcntl(*fd, F_GETFL);
    return flags >= 0 && (flags & O_APPEND) == 0;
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

// Puts a piece together in a store of its own and hands it to the system at its position, starting
// from its own generator state (the thread's own).
void WritePiece(Piece& piece, const BinaryFile& file, int fd) {
    try {
        FileIO().ScrambleState = piece.State;
        BinaryFile out;
        out.handle = file.handle;
        out.PieceDescriptor = fd;
        out.PiecePosition = piece.Position;
        piece.Code = WriteLayoutEntryRows(out, piece.First, piece.Last);
        if (piece.Code == FileError::Ok) piece.Code = FlushBinaryFile(out);
        // A piece that came out of another length would leave a gap or cover the next one.
        if (piece.Code == FileError::Ok && out.PiecePosition != piece.Position + static_cast<int64_t>(piece.Extent.Bytes))
            piece.Code = FileError::WriteFailed;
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
    int fd = -1;
    if ((count < 2 && g_forcedPieces == 0) || rows < 1 || !TakesBytesAtPositions(file, &fd)) return false;
    // The entries start where the bytes handed over so far end.
    *code = FlushBinaryFile(file);
    if (*code != FileError::Ok) return true;
    const long start = std::ftell(file.handle);
    if (start < 0) return false;

    std::vector<Piece> pieces(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        pieces[k].First = static_cast<int32_t>(int64_t{rows} * k / count) + 1;
        pieces[k].Last = static_cast<int32_t>(int64_t{rows} * (k + 1) / count);
    }
    // Once every piece is measured, each is placed after those before it; a row no writer takes
    // leaves the whole write to WriteLayoutEntryRows, which reports it in order, from this thread.
    const uint16_t startState = FileIO().ScrambleState;
    FileExtent total;
    bool placed = false;
    const auto place = [&]() noexcept {
        placed = std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.Placeable; });
        for (Piece& piece : pieces) {
            piece.Position = start + static_cast<int64_t>(total.Bytes);
            piece.State = ScrambleStateAfter(startState, total.Words);
            total.Bytes += piece.Extent.Bytes;
            total.Words += piece.Extent.Words;
        }
    };
    std::barrier measured(count, place);
    const auto task = [&](int32_t k) {
        MeasurePiece(pieces[k]);
        measured.arrive_and_wait();
        if (placed) WritePiece(pieces[k], file, fd);
    };
    // The first piece on this thread, each other on a thread of its own, or here after the first
    // when no thread can be started for it.
    std::vector<std::thread> threads;
    std::vector<int32_t> here;
    threads.reserve(static_cast<size_t>(count));
    here.reserve(static_cast<size_t>(count));
    for (int32_t k = 1; k < count; ++k) {
        try {
            threads.emplace_back(task, k);
        } catch (const std::system_error&) {
            here.push_back(k);
        }
    }
    for (const int32_t k : here) {
        MeasurePiece(pieces[k]);
        [[maybe_unused]] const auto arrival = measured.arrive();
    }
    task(0);
    for (const int32_t k : here) {
        if (placed) WritePiece(pieces[k], file, fd);
    }
    for (std::thread& t : threads) t.join();
    if (!placed) return false;

    for (const Piece& piece : pieces) {
        if (piece.Code != FileError::Ok) {
            *code = piece.Code;
            return true;
        }
    }
    FileIO().ScrambleState = ScrambleStateAfter(startState, total.Words);
    const int64_t end = start + static_cast<int64_t>(total.Bytes);
    *code = std::fseek(file.handle, static_cast<long>(end), SEEK_SET) == 0 ? FileError::Ok : FileError::WriteFailed;
    return true;
}

void SetLayoutWritePiecesForTests(int32_t pieces) {
    g_forcedPieces = std::max(pieces, 0);
}
