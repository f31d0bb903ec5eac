#include "layout_document/layout_file_read_pieces.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <exception>
#include <vector>

#include "layout_document/file_errors.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_file_entry_reader.h"
#include "layout_document/layout_table.h"
#include "layout_document/layout_table_rows.h"
#include "layout_document/side_by_side.h"

namespace {

int32_t g_pieces = 0;
int32_t g_lastPieces = 0;

// Below this many bytes of entries (about 5,000 entries) the threads' start costs more than they save.
constexpr size_t kSmallestFileForPieces = size_t{128} << 10;
constexpr size_t kSmallestPiece = size_t{16} << 10;

constexpr int kKinds = ItemKind::Plane + 1;

// The bytes and generator words of the frame and of each kind's fixed record (current formats).
constexpr size_t kFrameBytes = 10;
constexpr uint32_t kFrameWords = 7;
struct FixedRecord {
    size_t Bytes = 0;
    uint32_t Words = 0;
};
constexpr std::array<FixedRecord, kKinds> kFixedRecords = [] {
    std::array<FixedRecord, kKinds> r{};
    r[ItemKind::BoardEdge] = {18, 12};
    r[ItemKind::Pad] = {17, 10};
    r[ItemKind::Corner] = {7, 5};
    r[ItemKind::Trace] = {10, 7};
    r[ItemKind::Rectangle] = {14, 10};
    r[ItemKind::Line] = {16, 11};
    r[ItemKind::Arc] = {14, 10};
    return r;
}();

// Where a piece starts and what it holds.
struct Piece {
    size_t Byte = 0;          // its first entry's offset among the bytes held
    uint16_t State = 0;       // the generator's state before it
    int32_t BytesLeft = 0;    // the read budget before it
    int32_t Entries = 0;
    std::array<int32_t, kKinds> FirstSlot{};  // the slot of its first record of each kind
};

// What the quick pass found: the pieces, where the entries end, and what the table and the record
// arrays need.
struct EntryPlan {
    std::vector<Piece> Pieces;
    size_t EndByte = 0;
    uint16_t EndState = 0;
    int32_t EndBytesLeft = 0;
    std::array<int32_t, kKinds> Count{};
    int32_t Highest = 0;
    int32_t Capacity = 0;
    int32_t FirstFree = 1;
};

// Walks the entries from the file's position without reading their records: each entry's index and
// kind, and its length from its kind and its strings' and vertices' counts, taking only the words
// those fields need. The generator is followed by its place in the laid-out cycle, so passing over
// an entry's words is one addition. False for anything the one-by-one reader must judge.
class EntryWalk {
   public:
    EntryWalk(const BinaryFile& file, const FileIOState& state, int32_t length, size_t end)
        : held_(file.Held), start_(file.BufferPos), end_(end), length_(length), budget_(state.BytesLeft),
          state_(state.ScrambleState), cycle_(file_fields::LaidOutScrambleCycle()) {}

    bool Plan(int32_t pieces, EntryPlan* plan) {
        // The state 0 (a plain file) lies on no cycle; no file of ours is seeded with it.
        if (state_ == 0) return false;
        const size_t target = (end_ - start_) / static_cast<size_t>(pieces) + 1;
        std::vector<uint64_t> seen(static_cast<size_t>(GetLayoutFileIndexBound(length_)) / 64 + 1, 0);
        // Kept in locals through the walk, so nothing waits on a store of the entry before.
        std::array<int32_t, kKinds> count{};
        int32_t capacity = LayoutCapacity();
        int32_t highest = 0;
        int32_t entries = 0;
        size_t nextPiece = start_;
        size_t p = start_;
        uint32_t s = cycle_.Place[state_];  // the generator's place
        for (;;) {
            const size_t remaining = end_ - p;
            if (remaining < 3) break;  // no index can be read: the data ends
            if (remaining < kFrameBytes) return false;
            if (p >= nextPiece && static_cast<int32_t>(plan->Pieces.size()) < pieces) [[unlikely]] {
                if (!plan->Pieces.empty()) plan->Pieces.back().Entries = entries;
                Piece piece;
                piece.Byte = p;
                piece.State = cycle_.Words[s];
                piece.BytesLeft = BudgetAt(p);
                for (int k = 0; k < kKinds; ++k) piece.FirstSlot[k] = count[k] + 1;
                plan->Pieces.push_back(piece);
                entries = 0;
                nextPiece = p + target;
            }
            const uint32_t rawIndex = held_[p] | (held_[p + 1] << 8) | (held_[p + 2] << 16);
            const uint32_t mask = (static_cast<uint32_t>(cycle_.Words[s + 1]) << 16) | cycle_.Words[s + 2];
            const auto index = static_cast<int32_t>((rawIndex ^ mask) & 0xFFFFFF);
            const auto kind = static_cast<uint8_t>(held_[p + 3] ^ cycle_.Words[s + 3]);
            size_t q = p;
            uint32_t t = s;
            // Most entries are of a fixed length. Their kind chooses the length by a branch, which
            // the processor guesses ahead, so the step over the entry starts without waiting for the
            // kind (a length looked up by the kind would make every entry wait for the one before).
            size_t bytes = 0;
            const auto fixed = [&](int16_t fixedKind) {
                bytes = kFrameBytes + kFixedRecords[fixedKind].Bytes;
                t = Jump(kFrameWords + kFixedRecords[fixedKind].Words, s);
            };
            switch (kind) {
                case ItemKind::BoardEdge:
                    fixed(ItemKind::BoardEdge);
                    break;
                case ItemKind::Pad:
                    fixed(ItemKind::Pad);
                    break;
                case ItemKind::Corner:
                    fixed(ItemKind::Corner);
                    break;
                case ItemKind::Trace:
                    fixed(ItemKind::Trace);
                    break;
                case ItemKind::Rectangle:
                    fixed(ItemKind::Rectangle);
                    break;
                case ItemKind::Line:
                    fixed(ItemKind::Line);
                    break;
                case ItemKind::Arc:
                    fixed(ItemKind::Arc);
                    break;
                default:
                    break;
            }
            if (bytes != 0 && Holds(p, bytes)) [[likely]] {
                q = p + bytes;
            } else if (t = s, !SkipEntry(kind, &q, &t)) {
                return false;
            }
            // The index bound follows the bytes read up to the end of the entry.
            const int32_t bytesRead = length_ - std::max<int32_t>(BudgetAt(q), 0);
            if (index < 1 || index > GetLayoutFileIndexBound(bytesRead)) return false;
            uint64_t& word = seen[static_cast<size_t>(index) / 64];
            const uint64_t bit = uint64_t{1} << (index % 64);
            if ((word & bit) != 0) return false;  // given twice
            word |= bit;
            capacity = LayoutCapacityAfterSetting(capacity, index);
            highest = std::max(highest, index);
            ++count[kind];
            ++entries;
            p = q;
            s = t;
        }
        if (!plan->Pieces.empty()) plan->Pieces.back().Entries = entries;
        plan->Count = count;
        plan->Highest = highest;
        plan->EndByte = p;
        plan->EndState = cycle_.Words[s];
        plan->EndBytesLeft = BudgetAt(p);
        plan->Capacity = capacity;
        // The lowest row no entry takes.
        plan->FirstFree = capacity + 1;
        for (size_t w = 0; w < seen.size(); ++w) {
            const uint64_t free = ~seen[w] & (w == 0 ? ~uint64_t{1} : ~uint64_t{0});  // row 0 is never used
            if (free != 0) {
                plan->FirstFree = std::min<int32_t>(static_cast<int32_t>(w * 64) + std::countr_zero(free), capacity + 1);
                break;
            }
        }
        return !plan->Pieces.empty();
    }

   private:
    // The place `n` words on from a place.
    static uint32_t Jump(uint64_t n, uint32_t place) {
        if (n > file_fields::kScrambleRunWords) [[unlikely]]
            return static_cast<uint32_t>((place + n) % kScramblePeriod);
        place += static_cast<uint32_t>(n);
        return place >= kScramblePeriod ? place - kScramblePeriod : place;
    }
    int32_t BudgetAt(size_t p) const { return budget_ - static_cast<int32_t>(p - start_); }
    bool Holds(size_t q, size_t bytes) const { return q <= end_ && end_ - q >= bytes; }

    // Fields of fixed size.
    bool Skip(size_t bytes, uint32_t words, size_t* q, uint32_t* t) const {
        if (!Holds(*q, bytes)) return false;
        *q += bytes;
        *t = Jump(words, *t);
        return true;
    }
    // The count word at q, then that many further words of two bytes each per `unitWords`.
    bool Count(size_t* q, uint32_t* t, int32_t* count) const {
        if (!Holds(*q, 2)) return false;
        const uint16_t word = cycle_.Words[*t + 1];
        *count = static_cast<int16_t>(static_cast<uint16_t>((held_[*q] | (held_[*q + 1] << 8)) ^ word));
        *q += 2;
        *t = Jump(1, *t);
        return true;
    }
    bool SkipString(size_t* q, uint32_t* t) const {
        int32_t count = 0;
        if (!Count(q, t, &count)) return false;
        return count <= 0 || Skip(2 * static_cast<size_t>(count), static_cast<uint32_t>(count), q, t);
    }

    // An entry of varying length (a group, a text, a plane) from its frame on.
    bool SkipEntry(uint8_t kind, size_t* q, uint32_t* t) const {
        switch (kind) {
            case ItemKind::Group:
                return Skip(kFrameBytes + 4, kFrameWords + 3, q, t) && SkipString(q, t) && SkipString(q, t) &&
                       Skip(8, 5, q, t) && SkipString(q, t) && Skip(2, 1, q, t);
            case ItemKind::Text:
                return Skip(kFrameBytes, kFrameWords, q, t) && SkipString(q, t) && Skip(10, 7, q, t);
            case ItemKind::Plane: {
                int32_t count = 0;
                if (!Skip(kFrameBytes + 2, kFrameWords + 2, q, t) || !Count(q, t, &count)) return false;
                // Fewer than three vertices, or more than the bytes left, the reader refuses.
                constexpr int64_t kVertexBytes = 6;
                if (count < 3 || kVertexBytes * count > BudgetAt(*q)) return false;
                return Skip(static_cast<size_t>(kVertexBytes * count), 4 * static_cast<uint32_t>(count), q, t);
            }
            default:  // a fixed-length entry the file does not hold whole, or no known kind
                return false;
        }
    }

    const uint8_t* held_;
    size_t start_;
    size_t end_;
    int32_t length_;
    int32_t budget_;
    uint16_t state_;
    const file_fields::ScrambleCycle& cycle_;
};

// The record arrays' fill procedures, by kind.
struct Fills {
    RecordFill<GroupRecord> Group = GroupRecordFill();
    RecordFill<BoardEdgeRecord> BoardEdge = BoardEdgeRecordFill();
    RecordFill<PadRecord> Pad = PadRecordFill();
    RecordFill<CornerRecord> Corner = CornerRecordFill();
    RecordFill<TraceRecord> Trace = TraceRecordFill();
    RecordFill<TextRecord> Text = TextRecordFill();
    RecordFill<RectRecord> Rect = RectRecordFill();
    RecordFill<LineRecord> Line = LineRecordFill();
    RecordFill<ArcRecord> Arc = ArcRecordFill();
    RecordFill<PlaneRecord> Plane = PlaneRecordFill();

    template <class F>
    void ForEach(F f) const {
        f(ItemKind::Group, Group);
        f(ItemKind::BoardEdge, BoardEdge);
        f(ItemKind::Pad, Pad);
        f(ItemKind::Corner, Corner);
        f(ItemKind::Trace, Trace);
        f(ItemKind::Text, Text);
        f(ItemKind::Rectangle, Rect);
        f(ItemKind::Line, Line);
        f(ItemKind::Arc, Arc);
        f(ItemKind::Plane, Plane);
    }
};

// A piece's store: each kind's records go into the slots after the piece's first, each only if free.
class PutInSlots {
   public:
    static constexpr bool kDropsSelfTraces = false;
    PutInSlots(const Fills& fills, const std::array<int32_t, kKinds>& firstSlot) : fills_(fills), next_(firstSlot) {}
    int32_t operator()(GroupRecord& r) { return Put(ItemKind::Group, fills_.Group, r); }
    int32_t operator()(BoardEdgeRecord& r) { return Put(ItemKind::BoardEdge, fills_.BoardEdge, r); }
    int32_t operator()(PadRecord& r) { return Put(ItemKind::Pad, fills_.Pad, r); }
    int32_t operator()(CornerRecord& r) { return Put(ItemKind::Corner, fills_.Corner, r); }
    int32_t operator()(TraceRecord& r) { return Put(ItemKind::Trace, fills_.Trace, r); }
    int32_t operator()(TextRecord& r) { return Put(ItemKind::Text, fills_.Text, r); }
    int32_t operator()(RectRecord& r) { return Put(ItemKind::Rectangle, fills_.Rect, r); }
    int32_t operator()(LineRecord& r) { return Put(ItemKind::Line, fills_.Line, r); }
    int32_t operator()(ArcRecord& r) { return Put(ItemKind::Arc, fills_.Arc, r); }
    int32_t operator()(PlaneRecord& r) { return Put(ItemKind::Plane, fills_.Plane, r); }
    void BadKind() const {}  // the walk lets no such entry through

   private:
    template <class R>
    int32_t Put(int16_t kind, const RecordFill<R>& fill, R& record) {
        const int32_t slot = next_[kind]++;
        return fill.Put(slot, record) ? slot : 0;
    }
    const Fills& fills_;
    std::array<int32_t, kKinds> next_;
};

// Reads one piece on the calling thread, with that thread's own file state; true when every entry
// read and stored and the piece ended where the next begins.
bool ReadPiece(const BinaryFile& file, const Fills& fills, const Piece& piece, size_t endByte, uint16_t endState) {
    try {
        BinaryFile view = ReadingPieceOf(file, piece.Byte, endByte);
        FileIOState& io = FileIO();
        io.ScrambleState = piece.State;
        io.BytesLeft = piece.BytesLeft;
        PutInSlots store(fills, piece.FirstSlot);
        for (int32_t e = 0; e < piece.Entries; ++e) {
            int32_t index = 0;
            int16_t endOfData = kFalse;
            LayoutEntry entry;
            if (ReadLayoutEntryWith(view, store, &index, &entry, &endOfData) != FileError::Ok || endOfData != kFalse)
                return false;
            PutFilledRow(entry, index);
        }
        return view.BufferPos == view.HeldSize && io.ScrambleState == endState;
    } catch (const std::exception&) {
        return false;
    }
}

// Takes back what the pieces stored: the records of the rows they set, and the rows.
void ForgetPieces(const EntryPlan& plan) {
    FinishLayoutRowsFill(plan.Highest, 1);
    const LayoutEntry* rows = LayoutRows();
    for (int32_t i = 1; i <= plan.Highest; ++i) {
        if (rows[i].Kind != ItemKind::Free) DeleteItem(rows[i].Kind, rows[i].RecordIndex);
    }
    FreeAllLayoutEntries();
}

int32_t PiecesFor(size_t bytes) {
    if (g_pieces > 0) return g_pieces;
    if (bytes < kSmallestFileForPieces) return 1;
    // Several pieces a thread, so threads that start late or run slower leave no long tail.
    constexpr int32_t kPiecesPerThread = 4;
    const int32_t threads = SideBySideThreads();
    if (threads < 2) return 1;
    return std::min(threads * kPiecesPerThread, static_cast<int32_t>(bytes / kSmallestPiece));
}

}  // namespace

void PrepareToReadLayoutInPieces(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    // Reading a large board's bytes takes a few tenths of a millisecond; waking a thread can take one.
    constexpr std::chrono::microseconds kReadyFor{1000};
    if (PiecesFor(static_cast<size_t>(info.st_size)) > 1) WakeSideBySideThreads(kReadyFor);
}

void SetLayoutReadPieces(int32_t pieces) {
    g_pieces = std::max(pieces, 0);
}

int32_t LastLayoutReadPieces() {
    return g_lastPieces;
}

bool ReadLayoutEntriesInPieces(BinaryFile& file, int32_t length, int32_t reservedRows) {
    g_lastPieces = 0;
    const int16_t format = Document().ReadFormat;
    if (format < kOldestCurrentLayoutFormat || format > kLayoutFileFormat) return false;
    FileIOState& io = FileIO();
    // The whole of the data must be held: a file read in windows, or one shorter than its length,
    // is read one by one.
    if (!file.ForReading || io.BytesLeft <= 0 || file.HeldSize - file.BufferPos < static_cast<size_t>(io.BytesLeft))
        return false;
    const size_t end = file.BufferPos + static_cast<size_t>(io.BytesLeft);
    const int32_t pieces = PiecesFor(end - file.BufferPos);
    if (pieces < 2) return false;

    // The walk, and beside it the freeing of the old layout's records (which the walk does not use) in
    // stretches of rows on the other threads; no stretch at all when the old layout is empty.
    EntryPlan plan;
    bool planned = false;
    const FileIOState walkState = io;  // the walk starts from this thread's file state
    // Several stretches for each thread besides the walk's, each of at least 2,048 rows (some 10 to 25
    // microseconds of freeing), so that the walk's thread, done first, takes the last of them.
    constexpr int32_t kSmallestStretch = 2048;
    constexpr int32_t kStretchesPerThread = 8;
    constexpr int32_t kMostStretches = 32;
    const int32_t oldRows = LayoutRowsToFree();
    const int32_t stretches =
        std::clamp(std::min(oldRows / kSmallestStretch, (SideBySideThreads() - 1) * kStretchesPerThread),
                   std::min(oldRows, 1), kMostStretches);
    std::array<int32_t, kMostStretches> stoppedAt{};
    RunSideBySide(1 + stretches, [&](int32_t k) {
        if (k == 0) {
            planned = EntryWalk(file, walkState, length, end).Plan(pieces, &plan);
        } else {
            const auto stretch = static_cast<int64_t>(k - 1);
            const auto first = static_cast<int32_t>(stretch * oldRows / stretches + 1);
            const auto last = static_cast<int32_t>((stretch + 1) * oldRows / stretches);
            stoppedAt[static_cast<size_t>(k - 1)] = FreeKnownLayoutItemsIn(first, last);
        }
    });
    // The lowest row of no known kind is reported from here on, as freeing the layout always has.
    int32_t unknownRow = 0;
    for (int32_t s = 0; s < stretches && unknownRow == 0; ++s) unknownRow = stoppedAt[static_cast<size_t>(s)];
    FinishFreeingLayoutItems(unknownRow);
    if (!planned) return false;
    ReserveLayoutRows(reservedRows);
    const Fills fills;
    bool fillable = true;
    fills.ForEach([&](int16_t kind, const auto& fill) { fillable = fill.Prepare(plan.Count[kind]) && fillable; });
    if (!fillable) return false;
    PrepareLayoutRowsFill(plan.Capacity);

    const size_t count = plan.Pieces.size();
    std::vector<char> done(count, 0);
    // Pieces read on this thread change its file state, which is put back afterwards.
    const FileIOState before = io;
    RunSideBySide(static_cast<int32_t>(count), [&](int32_t k) {
        const auto piece = static_cast<size_t>(k);
        const size_t endByte = piece + 1 < count ? plan.Pieces[piece + 1].Byte : plan.EndByte;
        const uint16_t endState = piece + 1 < count ? plan.Pieces[piece + 1].State : plan.EndState;
        done[piece] = ReadPiece(file, fills, plan.Pieces[piece], endByte, endState) ? 1 : 0;
    });
    io = before;
    if (std::find(done.begin(), done.end(), 0) != done.end()) {
        ForgetPieces(plan);
        return false;
    }
    fills.ForEach([&](int16_t kind, const auto& fill) { fill.Finish(plan.Count[kind]); });
    FinishLayoutRowsFill(plan.Highest, plan.FirstFree);
    file.BufferPos = plan.EndByte;
    io.ScrambleState = plan.EndState;
    io.BytesLeft = plan.EndBytesLeft;
    g_lastPieces = static_cast<int32_t>(count);
    return true;
}
