// The field primitives every binary file of both programs is written and read with: little-endian
// integers of 8, 16, 24 and 32 bits, points and strings, each optionally scrambled by a 16-bit
// shift-register generator. Owns FileIOState (scramble state and read budget), which the header
// readers and writers seed and whoever opens a file for reading sets; one file is handled at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "layout_document/layout_types.h"

// An open binary file; fields follow one another from the current position. A file opened for
// reading is taken into memory in one read (in windows of at most kBinaryFileWindowBytes for larger
// files) and its fields are taken from there; the fields written to a file are gathered in memory and
// handed to the system in one write when the file is flushed or closed, or whenever the gathered
// bytes reach kBinaryFileWriteBytes (a larger store only costs fresh pages to fill: writing a file of
// several such pieces is faster than growing one store for all of it).
struct BinaryFile {
    std::FILE* handle = nullptr;
    bool ForReading = false;
    std::vector<uint8_t> Buffer;  // reading: the bytes read ahead; writing: the store of bytes gathered
    size_t BufferPos = 0;         // reading: the next byte of Buffer; writing: the bytes gathered
    int64_t BufferStart = 0;      // reading: the file position of Buffer[0]
    int64_t Length = -1;          // reading: the file's length when it is known
};

constexpr size_t kBinaryFileWindowBytes = size_t{64} << 20;
constexpr size_t kBinaryFileWriteBytes = size_t{4} << 20;

struct FileIOState {
    uint16_t ScrambleState = 0;  // 0 leaves scrambled fields plain
    int32_t BytesLeft = 0;       // reads past this budget return 100 without reading
};

FileIOState& FileIO();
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

// The next word after a state.
constexpr uint16_t NextScrambleWord(uint16_t state) {
    return static_cast<uint16_t>(kScrambleByteTables.Low[state & 0xFF] ^ kScrambleByteTables.High[state >> 8]);
}
// The words the generator gives after a state, one after another (out[0] is the word after the
// state), for a whole run of words at once (the floor a reader of scrambled bytes is measured
// against). Several steps are taken at once from tables of the words one to four steps on, so the
// lookups do not wait for one another. The fields step one word at a time with NextScrambleWord:
// their other work hides the wait for the next word.
void FillScrambleWords(uint16_t state, uint16_t* out, size_t count);

// Opening and closing. Open returns 0 or 101; close returns 0 or 104 (buffered data not written).
int16_t OpenBinaryFileForReading(const std::string& path, BinaryFile* file);
int16_t OpenBinaryFileForWriting(const std::string& path, BinaryFile* file);
int16_t CloseBinaryFile(BinaryFile* file);
// Hands the gathered bytes of a file open for writing to the system; 0 or 104.
int16_t FlushBinaryFile(BinaryFile& file);
int32_t GetBinaryFileLength(BinaryFile& file);  // bytes; -1 when unknown
int64_t GetBinaryFilePosition(BinaryFile& file);
bool SetBinaryFilePosition(BinaryFile& file, int64_t position);

// Writing: 0, or 104 when the write fails. Values wider than their field are cut to its low bytes.
int16_t WriteByteToFile(BinaryFile& file, int32_t value, int16_t scramble);
int16_t WriteInt16ToFile(BinaryFile& file, int32_t value, int16_t scramble);
int16_t WriteUInt24ToFile(BinaryFile& file, int32_t value, int16_t scramble);
int16_t WriteInt24ToFile(BinaryFile& file, int32_t value, int16_t scramble);
int16_t WriteInt32ToFile(BinaryFile& file, int32_t value, int16_t scramble);
int16_t WritePointToFile(BinaryFile& file, Point point, int16_t scramble);
// The count and one Windows-1252 code per character (no code: "?"); at most 32767 characters.
int16_t WriteStringToFile(BinaryFile& file, const std::string& text, int16_t scramble);

// Reading: 0, or 100 when too few bytes are left (nothing read, generator not stepped).
int16_t ReadByteFromFile(BinaryFile& file, int16_t* value, int16_t scramble);
int16_t ReadInt16FromFile(BinaryFile& file, int16_t* value, int16_t scramble);
int16_t ReadUInt24FromFile(BinaryFile& file, int32_t* value, int16_t scramble);
int16_t ReadInt24FromFile(BinaryFile& file, int32_t* value, int16_t scramble);
int16_t ReadInt32FromFile(BinaryFile& file, int32_t* value, int16_t scramble);
int16_t ReadPointFromFile(BinaryFile& file, Point* point, int16_t scramble);
int16_t ReadPoint32FromFile(BinaryFile& file, Point* point, int16_t scramble);
// Strings keep the codes 32 to 255 as their Windows-1252 characters (UTF-8 in memory); control codes
// and the five codes the code page leaves undefined are dropped. On a failure the text holds what was
// kept so far.
int16_t ReadStringFromFile(BinaryFile& file, std::string* text, int16_t scramble);
int16_t ReadByteStringFromFile(BinaryFile& file, std::string* text, int16_t scramble);

// The Windows-1252 codes of UTF-8 text, one per character; characters without a code (and bytes
// that are not UTF-8) become "?".
std::vector<uint8_t> TextToWindows1252(const std::string& text);
