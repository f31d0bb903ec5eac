// The field primitives every binary file of both programs is written and read with: little-endian
// integers of 8, 16, 24 and 32 bits, points and strings, each optionally scrambled by a 16-bit
// shift-register generator. Owns FileIOState (scramble state and read budget), which the header
// readers and writers seed and whoever opens a file for reading sets; each thread handles one file
// (or one piece of a file) at a time.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "layout_document/layout_types.h"

// An allocator whose new elements are left as they come (no zero fill): the bytes of a file's store
// are always written (by a read or by the fields) before they are used.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// An open binary file; fields follow one another from the current position. A file opened for
// reading is taken into memory in one read (in windows of at most kBinaryFileWindowBytes for larger
// files) and its fields are taken from there; the fields written to a file are gathered in memory and
// handed to the system in one write when the file is flushed or closed, or whenever the gathered
// bytes reach kBinaryFileWriteBytes: a store that small is filled again and again while it stays in
// the processor's caches, where a store for the whole file costs a fresh page every 4 KiB and the
// copies of its growth, and the system's copy of each piece reads from the cache.
struct BinaryFile {
    std::FILE* handle = nullptr;
    bool ForReading = false;
    std::vector<uint8_t, UninitialisedAllocator<uint8_t>> Buffer;  // reading: the bytes read ahead; writing: the store of bytes gathered
    size_t BufferPos = 0;         // reading: the next byte held; writing: the bytes gathered
    int64_t BufferStart = 0;      // reading: the file position of the first byte held
    // Reading: the bytes held, Buffer's own, or a piece of another file's bytes (ReadingPieceOf).
    const uint8_t* Held = nullptr;
    size_t HeldSize = 0;
    int64_t Length = -1;          // reading: the file's length when it is known
    // Writing one piece of a file while another thread writes the file: the memory the gathered bytes
    // go to instead (handle is then the file's and only marks it open), or none.
    std::vector<uint8_t, UninitialisedAllocator<uint8_t>>* Piece = nullptr;
    int WriteError = 0;  // writing: the system's error number of the first write that failed
};

constexpr size_t kBinaryFileWindowBytes = size_t{64} << 20;
constexpr size_t kBinaryFileWriteBytes = size_t{256} << 10;

struct FileIOState {
    uint16_t ScrambleState = 0;  // 0 leaves scrambled fields plain
    int32_t BytesLeft = 0;       // reads past this budget return 100 without reading
};

FileIOState& FileIO();  // defined inline with the fields below
void InitFileIO();

// The generator: each step shifts right and feeds the parity of the tapped bits into bit 15. This
// mask is a maximal-length one (x^16 + x^14 + x^13 + x^11 + 1), so a nonzero state never reaches 0;
// sixteen steps per output renew every bit of the word. Every file of both programs depends on
// this pair: changing it makes every existing file unreadable.
constexpr uint16_t kScrambleTapMask = 0x002D;
constexpr int kScrambleStepsPerOutput = 16;

// The next word worked out step by step from the tap mask.
constexpr uint16_t StepScrambleGenerator(uint16_t state) {
    for (int step = 0; step < kScrambleStepsPerOutput; ++step) {
        const auto parity = static_cast<uint16_t>(std::popcount(static_cast<uint16_t>(state & kScrambleTapMask)) & 1);
        state = static_cast<uint16_t>((state >> 1) | (parity << 15));
    }
    return state;
}

// The generator is linear over the bits of its state, so the word after a state is the XOR of the
// words after its low byte and after its high byte: two tables of 256 words (1 KiB, which stays in
// the nearest cache while a file is read, where one table of every state would not), each entry one
// XOR of an entry already built.
struct ScrambleByteTables {
    uint16_t Low[256];
    uint16_t High[256];
};
constexpr ScrambleByteTables BuildScrambleByteTables() {
    ScrambleByteTables tables{};
    for (uint32_t bit = 0; bit < 8; ++bit) {
        tables.Low[1u << bit] = StepScrambleGenerator(static_cast<uint16_t>(1u << bit));
        tables.High[1u << bit] = StepScrambleGenerator(static_cast<uint16_t>(1u << (bit + 8)));
    }
    for (uint32_t value = 1; value < 256; ++value) {
        const uint32_t low = value & (~value + 1);
        if (low == value) continue;
        tables.Low[value] = tables.Low[low] ^ tables.Low[value ^ low];
        tables.High[value] = tables.High[low] ^ tables.High[value ^ low];
    }
    return tables;
}
inline constexpr ScrambleByteTables kScrambleByteTables = BuildScrambleByteTables();

// The word a pair of byte tables gives for a state.
constexpr uint16_t ApplyScrambleTables(const ScrambleByteTables& tables, uint16_t state) {
    return static_cast<uint16_t>(tables.Low[state & 0xFF] ^ tables.High[state >> 8]);
}

// The next word after a state.
constexpr uint16_t NextScrambleWord(uint16_t state) {
    return ApplyScrambleTables(kScrambleByteTables, state);
}

// The generator's period: a nonzero state comes back after this many words (0 stays 0).
constexpr uint32_t kScramblePeriod = 65535;

// The byte tables of the state `words` words on from a state (ScrambleTablesFor(1) are the next word's),
// each built from those of fewer words; a reader or writer that cuts a file into pieces worked on side
// by side finds each piece's starting state with them.
ScrambleByteTables ScrambleTablesFor(uint32_t words);
// The state `words` words on from a state: the generator run that far, in at most 16 table steps.
uint16_t ScrambleStateAfter(uint16_t state, uint64_t words);
// The words the generator gives after a state, one after another (out[0] is the word after the
// state), for a whole run of words at once (the floor a reader of scrambled bytes is measured
// against). Several steps are taken at once from tables of the words one to four steps on, so the
// lookups do not wait for one another. The fields themselves take their words from the laid-out
// cycle (LaidOutScrambleCycle, below).
void FillScrambleWords(uint16_t state, uint16_t* out, size_t count);

// Opening and closing. Open returns 0 or 101; close returns 0 or 104 (buffered data not written).
int16_t OpenBinaryFileForReading(const std::string& path, BinaryFile* file);
int16_t OpenBinaryFileForWriting(const std::string& path, BinaryFile* file);
int16_t CloseBinaryFile(BinaryFile* file);
// Hands the gathered bytes of a file open for writing to the system; 0 or 104.
int16_t FlushBinaryFile(BinaryFile& file);
// The same, and the system is asked to start putting the file's bytes on the disk now, without
// waiting for them, so that the fsync that ends a save finds less left to do; 0 or 104.
int16_t FlushBinaryFileAndStartWriteBack(BinaryFile& file);
// Writes bytes already put together (a piece's) after those gathered; 0 or 104.
int16_t WriteBytesToFile(BinaryFile& file, const uint8_t* bytes, size_t count);
int32_t GetBinaryFileLength(BinaryFile& file);  // bytes; -1 when unknown
int64_t GetBinaryFilePosition(BinaryFile& file);
// A file open for reading over bytes `from` to `to` of those another file holds (its Held), without
// copying them: fields are read from it as from any file, with its own position, so pieces of one
// file can be read side by side (each thread with its own file state). The other file must stay open
// and unmoved while the piece is read.
BinaryFile ReadingPieceOf(const BinaryFile& whole, size_t from, size_t to);
bool SetBinaryFilePosition(BinaryFile& file, int64_t position);

// ---- Fields ----
// Each field is taken from (or put into) the in-memory bytes inline when they suffice; the rare
// cases (reading ahead, the end of the data, handing gathered bytes to the system, a file not open
// the right way) go to the out-of-line procedures of file_primitives.cpp, which decide every result.
namespace file_fields {

// Each thread has its own file state, so pieces of one file can be read or written side by side; the
// model keeps a field's access to it one load, as for any other variable of the program.
#define FILE_FIELDS_THREAD_STATE thread_local __attribute__((tls_model("initial-exec")))
extern FILE_FIELDS_THREAD_STATE constinit FileIOState g_fileIO;

// Reading and writing take their XOR words from the generator's whole cycle laid out in order (the
// mask is maximal-length, so every nonzero state lies on one cycle of kScramblePeriod words), followed
// by its first kScrambleRunWords words again: the words of a field or of a run of fields are read
// straight from where the state stands in it, and nothing is worked out while a file is read or
// written. The cycle is built on first use (about 256 KiB: the words and each state's place); each
// thread keeps its own place, which serves while the state is still the word there (whoever sets
// FileIO().ScrambleState, a header's seed, makes the next field find the new state's place).
constexpr uint32_t kScrambleRunWords = 512;  // the most words one run of fields takes
struct ScrambleCycle {
    uint16_t Words[kScramblePeriod + kScrambleRunWords];
    uint16_t Place[65536];  // where each nonzero state stands in Words (below kScramblePeriod)
};
const ScrambleCycle& LaidOutScrambleCycle();

struct ScramblePlace {
    const uint16_t* At;    // the word in the cycle equal to the state, when it still is
    const uint16_t* Last;  // the last place from which kScrambleRunWords words may be taken
};
extern FILE_FIELDS_THREAD_STATE constinit ScramblePlace g_scramblePlace;

// Finds the state in the cycle and keeps the place; returns it.
const uint16_t* FindScramblePlace(uint16_t state);

// The generator's words after the current state, at least kScrambleRunWords of them.
inline const uint16_t* WordsAfterState() {
    const ScramblePlace& place = g_scramblePlace;
    const uint16_t state = g_fileIO.ScrambleState;
    const uint16_t* at = place.At;
    if (at > place.Last || *at != state) [[unlikely]]
        at = FindScramblePlace(state);
    return at + 1;
}
// Moves the state on to `last`, the last of the words taken from WordsAfterState().
inline void TakeWords(const uint16_t* last) {
    g_fileIO.ScrambleState = *last;
    g_scramblePlace.At = last;
}

inline uint16_t StepGenerator() {
    const uint16_t* word = WordsAfterState();
    TakeWords(word);
    return *word;
}

// The XOR word of a field of 8 or 16 bits, and of one of 24 or 32 bits (the first word above the
// second).
inline uint32_t ShortMask(int16_t scramble) {
    return scramble != 0 ? StepGenerator() : 0;
}
inline uint32_t LongMask(int16_t scramble) {
    if (scramble == 0) return 0;
    const uint32_t w1 = StepGenerator();
    const uint32_t w2 = StepGenerator();
    return (w1 << 16) | w2;
}

int16_t ReadFieldSlowly(BinaryFile& file, int width, uint32_t* value);
int16_t WriteFieldSlowly(BinaryFile& file, int width, uint32_t value);

// An unscrambled little-endian field within the read budget: 0, or 100 (nothing taken).
template <int Width>
inline int16_t ReadField(BinaryFile& file, uint32_t* value) {
    if (g_fileIO.BytesLeft >= Width && file.ForReading && file.HeldSize - file.BufferPos >= static_cast<size_t>(Width)) [[likely]] {
        const uint8_t* bytes = file.Held + file.BufferPos;
        file.BufferPos += Width;
        g_fileIO.BytesLeft -= Width;
        uint32_t v = 0;
        for (int i = 0; i < Width; ++i) v |= static_cast<uint32_t>(bytes[i]) << (8 * i);
        *value = v;
        return 0;
    }
    return ReadFieldSlowly(file, Width, value);
}

// The low bytes of a value as a little-endian field: 0 or 104.
template <int Width>
inline int16_t WriteField(BinaryFile& file, uint32_t value) {
    if (!file.ForReading && file.handle != nullptr && file.Buffer.size() - file.BufferPos >= static_cast<size_t>(Width) &&
        file.BufferPos + Width < kBinaryFileWriteBytes) [[likely]] {
        uint8_t* out = file.Buffer.data() + file.BufferPos;
        for (int i = 0; i < Width; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
        file.BufferPos += Width;
        return 0;
    }
    return WriteFieldSlowly(file, Width, value);
}

// A field and its XOR words: fields of 8 and 16 bits take one word of the generator, wider ones two.
template <int Width>
inline int16_t ReadScrambled(BinaryFile& file, uint32_t* value, int16_t scramble) {
    uint32_t raw = 0;
    const int16_t code = ReadField<Width>(file, &raw);
    if (code == 0) *value = raw ^ (Width <= 2 ? ShortMask(scramble) : LongMask(scramble));
    return code;
}
template <int Width>
inline int16_t WriteScrambled(BinaryFile& file, uint32_t value, int16_t scramble);

// A run of scrambled fields read at once (a record's fixed fields): when every byte of the run is held
// within the budget, the fields are taken one after another with their XOR words without a check
// each, and the bytes and words taken are accounted for once at the end. Gives exactly the values
// the fields read one by one give; a run that is not wholly held is read by those (ReadFieldRun).
class FieldRun {
   public:
    // True when `bytes` bytes are held within the budget and the run takes at most kScrambleRunWords
    // words.
    static bool Ready(const BinaryFile& file, uint32_t bytes, uint32_t words) {
        return g_fileIO.BytesLeft >= static_cast<int32_t>(bytes) && file.ForReading &&
               file.HeldSize - file.BufferPos >= bytes && words <= kScrambleRunWords;
    }
    explicit FieldRun(BinaryFile& file)
        : file_(file), first_(file.Held + file.BufferPos), in_(first_),
          firstWord_(WordsAfterState()), word_(firstWord_) {}
    FieldRun(const FieldRun&) = delete;
    FieldRun& operator=(const FieldRun&) = delete;

    void Byte(int16_t* value) { *value = static_cast<int16_t>(Take<1>() & 0xFF); }
    void Int16(int16_t* value) { *value = static_cast<int16_t>(static_cast<uint16_t>(Take<2>())); }
    void UInt24(int32_t* value) { *value = static_cast<int32_t>(Take<3>() & 0xFFFFFF); }
    void Int24(int32_t* value) { *value = static_cast<int32_t>(((Take<3>() & 0xFFFFFF) ^ 0x800000)) - 0x800000; }
    void Point24(Point* point) {
        Int24(&point->x);
        Int24(&point->y);
    }
    int16_t Code() const { return 0; }

    // Accounts for the bytes and words taken: the file, the budget and the generator stand where the
    // fields read one by one would have left them.
    void Finish() {
        const auto bytes = static_cast<size_t>(in_ - first_);
        file_.BufferPos += bytes;
        g_fileIO.BytesLeft -= static_cast<int32_t>(bytes);
        if (word_ != firstWord_) TakeWords(word_ - 1);
    }

   private:
    template <int Width>
    uint32_t Take() {
        uint32_t v = 0;
        for (int i = 0; i < Width; ++i) v |= static_cast<uint32_t>(in_[i]) << (8 * i);
        in_ += Width;
        uint32_t mask = *word_++;
        if constexpr (Width > 2) mask = (mask << 16) | *word_++;
        return v ^ mask;
    }

    BinaryFile& file_;
    const uint8_t* first_;
    const uint8_t* in_;
    const uint16_t* firstWord_;
    const uint16_t* word_;
};

// A run of scrambled fields written at once (a record's fixed fields): when the store has room for
// every byte of the run short of the point where the gathered bytes go to the system, the fields are
// put one after another with their XOR words without a check each, and the bytes and words put are
// accounted for once at the end. Puts exactly the bytes the fields written one by one put; a run
// without that room is written by those (WriteFieldRun).
class FieldWriteRun {
   public:
    // True when the store has room for `bytes` more bytes below kBinaryFileWriteBytes and the run
    // takes at most kScrambleRunWords words.
    static bool Ready(const BinaryFile& file, uint32_t bytes, uint32_t words) {
        return !file.ForReading && file.handle != nullptr && file.Buffer.size() - file.BufferPos >= bytes &&
               file.BufferPos + bytes < kBinaryFileWriteBytes && words <= kScrambleRunWords;
    }
    explicit FieldWriteRun(BinaryFile& file)
        : file_(file), first_(file.Buffer.data() + file.BufferPos), out_(first_),
          firstWord_(WordsAfterState()), word_(firstWord_) {}
    FieldWriteRun(const FieldWriteRun&) = delete;
    FieldWriteRun& operator=(const FieldWriteRun&) = delete;

    void Byte(int32_t value) { Put<1>(static_cast<uint32_t>(value)); }
    void Int16(int32_t value) { Put<2>(static_cast<uint32_t>(value)); }
    void Int24(int32_t value) { Put<3>(static_cast<uint32_t>(value)); }
    void Point24(Point point) {
        Put<3>(static_cast<uint32_t>(point.x));
        Put<3>(static_cast<uint32_t>(point.y));
    }
    int16_t Code() const { return 0; }

    // Accounts for the bytes and words put: the store and the generator stand where the fields
    // written one by one would have left them.
    void Finish() {
        file_.BufferPos += static_cast<size_t>(out_ - first_);
        if (word_ != firstWord_) TakeWords(word_ - 1);
    }

   private:
    template <int Width>
    void Put(uint32_t value) {
        uint32_t mask = *word_++;
        if constexpr (Width > 2) mask = (mask << 16) | *word_++;
        value ^= mask;
        for (int i = 0; i < Width; ++i) out_[i] = static_cast<uint8_t>(value >> (8 * i));
        out_ += Width;
    }

    BinaryFile& file_;
    uint8_t* first_;
    uint8_t* out_;
    const uint16_t* firstWord_;
    const uint16_t* word_;
};

template <int Width>
inline int16_t WriteScrambled(BinaryFile& file, uint32_t value, int16_t scramble) {
    if (scramble != 0) {
        const uint16_t* words = WordsAfterState();
        uint32_t mask = words[0];
        if constexpr (Width > 2) mask = (mask << 16) | words[1];
        TakeWords(words + (Width > 2 ? 1 : 0));
        value ^= mask;
    }
    return WriteField<Width>(file, value);
}

}  // namespace file_fields

inline FileIOState& FileIO() {
    return file_fields::g_fileIO;
}

// Writing: 0, or 104 when the write fails. Values wider than their field are cut to its low bytes.
inline int16_t WriteByteToFile(BinaryFile& file, int32_t value, int16_t scramble) {
    return file_fields::WriteScrambled<1>(file, static_cast<uint32_t>(value), scramble);
}
inline int16_t WriteInt16ToFile(BinaryFile& file, int32_t value, int16_t scramble) {
    return file_fields::WriteScrambled<2>(file, static_cast<uint32_t>(value), scramble);
}
inline int16_t WriteUInt24ToFile(BinaryFile& file, int32_t value, int16_t scramble) {
    return file_fields::WriteScrambled<3>(file, static_cast<uint32_t>(value), scramble);
}
inline int16_t WriteInt24ToFile(BinaryFile& file, int32_t value, int16_t scramble) {
    return WriteUInt24ToFile(file, value, scramble);
}
inline int16_t WriteInt32ToFile(BinaryFile& file, int32_t value, int16_t scramble) {
    return file_fields::WriteScrambled<4>(file, static_cast<uint32_t>(value), scramble);
}
inline int16_t WritePointToFile(BinaryFile& file, Point point, int16_t scramble) {
    const int16_t code = WriteInt24ToFile(file, point.x, scramble);
    return code != 0 ? code : WriteInt24ToFile(file, point.y, scramble);
}
// The count and one Windows-1252 code per character (no code: "?"); at most 32767 characters.
int16_t WriteStringToFile(BinaryFile& file, const std::string& text, int16_t scramble);
// The number of codes WriteStringToFile writes for a text (after its count).
int32_t WrittenStringCodes(const std::string& text);

// Reading: 0, or 100 when too few bytes are left (nothing read, generator not stepped).
inline int16_t ReadByteFromFile(BinaryFile& file, int16_t* value, int16_t scramble) {
    uint32_t raw = 0;
    const int16_t code = file_fields::ReadScrambled<1>(file, &raw, scramble);
    if (code == 0) *value = static_cast<int16_t>(raw & 0xFF);
    return code;
}
inline int16_t ReadInt16FromFile(BinaryFile& file, int16_t* value, int16_t scramble) {
    uint32_t raw = 0;
    const int16_t code = file_fields::ReadScrambled<2>(file, &raw, scramble);
    if (code == 0) *value = static_cast<int16_t>(static_cast<uint16_t>(raw));
    return code;
}
inline int16_t ReadUInt24FromFile(BinaryFile& file, int32_t* value, int16_t scramble) {
    uint32_t raw = 0;
    const int16_t code = file_fields::ReadScrambled<3>(file, &raw, scramble);
    if (code == 0) *value = static_cast<int32_t>(raw & 0xFFFFFF);
    return code;
}
inline int16_t ReadInt24FromFile(BinaryFile& file, int32_t* value, int16_t scramble) {
    int32_t raw = 0;
    const int16_t code = ReadUInt24FromFile(file, &raw, scramble);
    if (code == 0) *value = (raw ^ 0x800000) - 0x800000;  // bit 23 is the sign
    return code;
}
inline int16_t ReadInt32FromFile(BinaryFile& file, int32_t* value, int16_t scramble) {
    uint32_t raw = 0;
    const int16_t code = file_fields::ReadScrambled<4>(file, &raw, scramble);
    if (code == 0) *value = static_cast<int32_t>(raw);
    return code;
}
inline int16_t ReadPointFromFile(BinaryFile& file, Point* point, int16_t scramble) {
    const int16_t code = ReadInt24FromFile(file, &point->x, scramble);
    return code != 0 ? code : ReadInt24FromFile(file, &point->y, scramble);
}
inline int16_t ReadPoint32FromFile(BinaryFile& file, Point* point, int16_t scramble) {
    const int16_t code = ReadInt32FromFile(file, &point->x, scramble);
    return code != 0 ? code : ReadInt32FromFile(file, &point->y, scramble);
}

// The fields of a record read one by one, each with its own check: after the first failure the rest
// are not read and Code() is that failure's code. The same calls as a FieldRun, so one record reader
// serves both (ReadFieldRun).
class CheckedFields {
   public:
    CheckedFields(BinaryFile& file, int16_t scramble) : file_(file), scramble_(scramble) {}
    void Byte(int16_t* value) {
        if (code_ == 0) code_ = ReadByteFromFile(file_, value, scramble_);
    }
    void Int16(int16_t* value) {
        if (code_ == 0) code_ = ReadInt16FromFile(file_, value, scramble_);
    }
    void UInt24(int32_t* value) {
        if (code_ == 0) code_ = ReadUInt24FromFile(file_, value, scramble_);
    }
    void Int24(int32_t* value) {
        if (code_ == 0) code_ = ReadInt24FromFile(file_, value, scramble_);
    }
    void Point24(Point* point) {
        if (code_ == 0) code_ = ReadPointFromFile(file_, point, scramble_);
    }
    int16_t Code() const { return code_; }

   private:
    BinaryFile& file_;
    int16_t scramble_;
    int16_t code_ = 0;
};

// Reads a run of scrambled fields of at most `Bytes` bytes and `Words` generator words (Byte and Int16
// take one word, UInt24 and Int24 two, Point24 four) with `read`, a procedure taking either field
// reader: in one go when the run is wholly held, field by field otherwise (near the end of the data
// or of a window), so every value and code is the same either way.
template <uint32_t Bytes, uint32_t Words, class Read>
inline int16_t ReadFieldRun(BinaryFile& file, Read read) {
    if (file_fields::FieldRun::Ready(file, Bytes, Words)) [[likely]] {
        file_fields::FieldRun run(file);
        const int16_t code = read(run);
        run.Finish();
        return code;
    }
    CheckedFields fields(file, kTrue);
    return read(fields);
}

// The fields of a record written one by one, each with its own check: after the first failure the
// rest are not written and Code() is that failure's code. The same calls as a FieldWriteRun, so one
// record writer serves both (WriteFieldRun).
class CheckedWriteFields {
   public:
    explicit CheckedWriteFields(BinaryFile& file) : file_(file) {}
    void Byte(int32_t value) {
        if (code_ == 0) code_ = WriteByteToFile(file_, value, kTrue);
    }
    void Int16(int32_t value) {
        if (code_ == 0) code_ = WriteInt16ToFile(file_, value, kTrue);
    }
    void Int24(int32_t value) {
        if (code_ == 0) code_ = WriteInt24ToFile(file_, value, kTrue);
    }
    void Point24(Point point) {
        if (code_ == 0) code_ = WritePointToFile(file_, point, kTrue);
    }
    int16_t Code() const { return code_; }

   private:
    BinaryFile& file_;
    int16_t code_ = 0;
};

// Writes a run of scrambled fields of `Bytes` bytes and `Words` generator words (Byte and Int16 take
// one word, Int24 two, Point24 four) with `write`, a procedure taking either field writer: in one go
// when the store has room, field by field otherwise, so the bytes and the code are the same either
// way: 0, or 104 when handing the gathered bytes to the system fails.
template <uint32_t Bytes, uint32_t Words, class Write>
inline int16_t WriteFieldRun(BinaryFile& file, Write write) {
    static_assert(Words <= file_fields::kScrambleRunWords, "a run takes at most one block of words");
    if (file_fields::FieldWriteRun::Ready(file, Bytes, Words)) [[likely]] {
        file_fields::FieldWriteRun run(file);
        write(run);
        run.Finish();
        return 0;
    }
    CheckedWriteFields fields(file);
    write(fields);
    return fields.Code();
}

// Writes `count` like runs of scrambled fields of `bytes` bytes and `words` words each with
// `write(fields, i)`, i from 0: as many at once as one block of the generator's words serves while the
// store has room, one by one otherwise. 0, or the first failure's code (the rest not written).
template <class Write>
int16_t WriteFieldRuns(BinaryFile& file, int32_t count, uint32_t bytes, uint32_t words, Write write) {
    const auto most = static_cast<int32_t>(file_fields::kScrambleRunWords / words);
    int32_t i = 0;
    while (i < count) {
        const int32_t n = std::min(count - i, most);
        if (file_fields::FieldWriteRun::Ready(file, static_cast<uint32_t>(n) * bytes, static_cast<uint32_t>(n) * words)) {
            file_fields::FieldWriteRun run(file);
            for (const int32_t end = i + n; i < end; ++i) write(run, i);
            run.Finish();
            continue;
        }
        CheckedWriteFields fields(file);
        write(fields, i++);
        if (fields.Code() != 0) return fields.Code();
    }
    return 0;
}

// Strings keep the codes 32 to 255 as their Windows-1252 characters (UTF-8 in memory); control codes
// and the five codes the code page leaves undefined are dropped. On a failure the text holds what was
// kept so far.
int16_t ReadStringFromFile(BinaryFile& file, std::string* text, int16_t scramble);
int16_t ReadByteStringFromFile(BinaryFile& file, std::string* text, int16_t scramble);

// The Windows-1252 codes of UTF-8 text, one per character; characters without a code (and bytes
// that are not UTF-8) become "?".
std::vector<uint8_t> TextToWindows1252(const std::string& text);

// Upper case by the Windows-1252 code page, the one rule both programs compare names by (net names,
// ports, Part IDs, overlay names): a to z, the accented small letters 0xE0 to 0xFE (not 0xF7, the
// division sign), and 0x9A, 0x9C, 0x9E, 0xFF (s, oe and z with caron, y with diaeresis) have capitals;
// every other code is its own capital (0xB5 micro and 0xDF sharp s have none on the page).
uint8_t UpperCaseWindows1252Code(uint8_t code);
// Text held as Windows-1252 codes, one a byte (the schematic program's texts), upper-cased code by code.
std::string UpperCaseWindows1252(std::string codes);
// UTF-8 text (the layout program's texts) with every character the code page holds upper-cased by
// that rule; other characters, and bytes that are not UTF-8, stay as they are.
std::string UpperCaseText(const std::string& text);
// Whether two UTF-8 texts have the same capitals (UpperCaseText).
bool IsSameTextIgnoringCase(const std::string& a, const std::string& b);
