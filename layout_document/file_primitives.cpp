#include "layout_document/file_primitives.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <memory>

#include "layout_document/file_errors.h"

namespace file_fields {
FILE_FIELDS_THREAD_STATE constinit FileIOState g_fileIO;

namespace {
// The words after the state 0, which stays 0.
constexpr uint16_t kZeroWords[kScrambleRunWords + 1] = {};
}  // namespace
FILE_FIELDS_THREAD_STATE constinit ScramblePlace g_scramblePlace{kZeroWords, kZeroWords};
}  // namespace file_fields

namespace {
using file_fields::g_fileIO;

constexpr int32_t kMaxStringLength = 32767;

// The characters of codes 0x80 to 0x9F; 0 where the code page leaves a code undefined.
constexpr char32_t kWindows1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint8_t Windows1252CodeOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
    for (int i = 0; i < 32; ++i)
        if (kWindows1252High[i] != 0 && kWindows1252High[i] == c) return static_cast<uint8_t>(0x80 + i);
    return '?';
}

// The next character of UTF-8 text; a byte that does not start a valid sequence is taken alone and
// gives U+FFFD.
char32_t NextCharacter(const std::string& text, size_t* pos) {
    const auto byteAt = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byteAt(*pos);
    if (lead < 0x80) {
        ++*pos;
        return lead;
    }
    const int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
    constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    bool valid = extra > 0 && *pos + extra < text.size();
    char32_t c = lead & (0x3F >> extra);
    for (int i = 1; valid && i <= extra; ++i) {
        valid = (byteAt(*pos + i) & 0xC0) == 0x80;
        c = (c << 6) | (byteAt(*pos + i) & 0x3F);
    }
    valid = valid && c >= kSmallest[extra] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    *pos += valid ? extra + 1 : 1;
    return valid ? c : char32_t{0xFFFD};
}

// The words one, two, three and four steps on from each byte of a state.
constexpr int kStepsAtOnce = 4;  // FillScrambleWords names each of them
struct MultiStepTables {
    ScrambleByteTables Steps[kStepsAtOnce];
};
constexpr MultiStepTables BuildMultiStepTables() {
    MultiStepTables tables{};
    tables.Steps[0] = kScrambleByteTables;
    for (int k = 1; k < kStepsAtOnce; ++k) {
        for (int v = 0; v < 256; ++v) {
            tables.Steps[k].Low[v] = NextScrambleWord(tables.Steps[k - 1].Low[v]);
            tables.Steps[k].High[v] = NextScrambleWord(tables.Steps[k - 1].High[v]);
        }
    }
    return tables;
}
constexpr MultiStepTables kMultiStepTables = BuildMultiStepTables();

// A write the system refused: its reason is kept with the file, for the message that tells it.
int16_t WriteFailedWith(BinaryFile& file) {
    if (file.WriteError == 0) file.WriteError = errno != 0 ? errno : EIO;
    return FileError::WriteFailed;
}

// Hands the gathered bytes to the system in one write (or, for a piece, to its memory).
int16_t WritePending(BinaryFile& file) {
    if (file.BufferPos == 0) return FileError::Ok;
    const size_t count = file.BufferPos;
    file.BufferPos = 0;
    if (file.Piece != nullptr) {
        const size_t at = file.Piece->size();
        file.Piece->resize(at + count);
        std::copy(file.Buffer.data(), file.Buffer.data() + count, file.Piece->data() + at);
        return FileError::Ok;
    }
    const size_t written = std::fwrite(file.Buffer.data(), 1, count, file.handle);
    return written == count ? FileError::Ok : WriteFailedWith(file);
}

// Makes room for at least one more field in the store of a file being written.
void GrowWriteStore(BinaryFile& file) {
    constexpr size_t kFirstStoreBytes = size_t{64} << 10;
    constexpr size_t kLargestField = 4;
    const size_t size = std::min(std::max(2 * file.Buffer.size(), kFirstStoreBytes), kBinaryFileWriteBytes);
    // Only the gathered bytes move, in one copy (growing the vector would move every element one by
    // one: its allocator constructs each in place).
    decltype(file.Buffer) grown(std::max(size, file.BufferPos + kLargestField));
    std::copy(file.Buffer.data(), file.Buffer.data() + file.BufferPos, grown.data());
    file.Buffer = std::move(grown);
}

// Drops the bytes taken and reads on from the end of what is held, up to a window (or up to the
// file's known end); the handle's position always follows the last byte held.
void ReadAhead(BinaryFile& file) {
    file.Buffer.erase(file.Buffer.begin(), file.Buffer.begin() + static_cast<std::ptrdiff_t>(file.BufferPos));
    file.BufferStart += static_cast<int64_t>(file.BufferPos);
    file.BufferPos = 0;
    const int64_t held = file.BufferStart + static_cast<int64_t>(file.Buffer.size());
    // A file of unknown length (not a plain file) is read in small steps.
    constexpr size_t kUnknownLengthStep = size_t{64} << 10;
    size_t want = kBinaryFileWindowBytes - file.Buffer.size();
    if (file.Length >= 0) {
        want = std::min<size_t>(want, static_cast<size_t>(std::max<int64_t>(file.Length - held, 0)));
        if (want == 0) want = 4;  // the file may have grown since it was measured
    } else {
        want = std::min(want, kUnknownLengthStep);
    }
    const size_t before = file.Buffer.size();
    file.Buffer.resize(before + want);
    const size_t got = std::fread(file.Buffer.data() + before, 1, want, file.handle);
    file.Buffer.resize(before + got);
    file.Held = file.Buffer.data();
    file.HeldSize = file.Buffer.size();
}

// Takes a field of bytes held, within the budget.
inline uint32_t TakeBytes(BinaryFile& file, int width) {
    const uint8_t* bytes = file.Held + file.BufferPos;
    file.BufferPos += static_cast<size_t>(width);
    g_fileIO.BytesLeft -= width;
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return v;
}

int16_t WriteCodes(BinaryFile& file, const uint8_t* codes, size_t size, int16_t scramble) {
    int32_t count = static_cast<int32_t>(std::min<size_t>(size, kMaxStringLength));
    int16_t code = WriteInt16ToFile(file, count, scramble);
    // Scrambled codes go in runs.
    if (code == FileError::Ok && scramble != 0)
        return WriteFieldRuns(file, count, 2, 1, [codes](auto& fields, int32_t i) { fields.Int16(codes[i]); });
    for (int32_t i = 0; i < count && code == FileError::Ok; ++i)
        code = WriteInt16ToFile(file, codes[i], scramble);
    return code;
}

void AppendUtf8(char32_t c, std::string* text) {
    if (c < 0x80) {
        text->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text->push_back(static_cast<char>(0xC0 | (c >> 6)));
        text->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        text->push_back(static_cast<char>(0xE0 | (c >> 12)));
        text->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// A stored code as the Windows-1252 character it is (UTF-8 in memory). Control codes, the codes the
// code page leaves undefined and anything above 255 are dropped.
void KeepPrintable(int32_t code, std::string* text) {
    if (code >= 32 && code <= 127) {
        text->push_back(static_cast<char>(code));
    } else if (code >= 0xA0 && code <= 0xFF) {
        AppendUtf8(static_cast<char32_t>(code), text);
    } else if (code >= 0x80 && code < 0xA0 && kWindows1252High[code - 0x80] != 0) {
        AppendUtf8(kWindows1252High[code - 0x80], text);
    }
}
}  // namespace

void InitFileIO() {
    g_fileIO = FileIOState{};
}

namespace file_fields {

const ScrambleCycle& LaidOutScrambleCycle() {
    static const std::unique_ptr<const ScrambleCycle> cycle = [] {
        auto built = std::make_unique<ScrambleCycle>();
        uint16_t state = 1;
        for (uint32_t i = 0; i < kScramblePeriod + kScrambleRunWords; ++i) {
            built->Words[i] = state;
            if (i < kScramblePeriod) built->Place[state] = static_cast<uint16_t>(i);
            state = NextScrambleWord(state);
        }
        return built;
    }();
    return *cycle;
}

const uint16_t* FindScramblePlace(uint16_t state) {
    if (state == 0) {
        g_scramblePlace = {kZeroWords, kZeroWords};
    } else {
        const ScrambleCycle& cycle = LaidOutScrambleCycle();
        g_scramblePlace = {cycle.Words + cycle.Place[state], cycle.Words + kScramblePeriod - 1};
    }
    return g_scramblePlace.At;
}

// A field that is not wholly among the bytes held (or a file not open for reading): within the budget
// the file reads ahead; a file shorter than its budget also ends the data, so its missing bytes are
// never taken as values.
int16_t ReadFieldSlowly(BinaryFile& file, int width, uint32_t* value) {
    if (g_fileIO.BytesLeft < width) return FileError::EndOfData;
    if (file.handle != nullptr && file.ForReading) ReadAhead(file);
    if (!file.ForReading || file.HeldSize - file.BufferPos < static_cast<size_t>(width)) {
        file.BufferPos = file.HeldSize;
        g_fileIO.BytesLeft = 0;
        return FileError::EndOfData;
    }
    *value = TakeBytes(file, width);
    return FileError::Ok;
}

// A field that does not fit the store (or a file not open for writing); the gathered bytes go to the
// system once they reach kBinaryFileWriteBytes.
int16_t WriteFieldSlowly(BinaryFile& file, int width, uint32_t value) {
    if (file.handle == nullptr || file.ForReading) return FileError::WriteFailed;
    if (file.Buffer.size() - file.BufferPos < static_cast<size_t>(width)) GrowWriteStore(file);
    uint8_t* out = file.Buffer.data() + file.BufferPos;
    for (int i = 0; i < width; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
    file.BufferPos += static_cast<size_t>(width);
    return file.BufferPos >= kBinaryFileWriteBytes ? WritePending(file) : FileError::Ok;
}

}  // namespace file_fields

void FillScrambleWords(uint16_t state, uint16_t* out, size_t count) {
    const MultiStepTables& t = kMultiStepTables;
    size_t i = 0;
    for (; i + kStepsAtOnce <= count; i += kStepsAtOnce) {
        const unsigned low = state & 0xFFu;
        const unsigned high = state >> 8;
        // Each word in a register of its own: the next state waits for two lookups only, never for
        // the stores.
        const auto word = [&](int k) { return static_cast<uint16_t>(t.Steps[k].Low[low] ^ t.Steps[k].High[high]); };
        const uint16_t w0 = word(0), w1 = word(1), w2 = word(2), w3 = word(3);
        out[i] = w0;
        out[i + 1] = w1;
        out[i + 2] = w2;
        out[i + 3] = w3;
        state = w3;
    }
    for (; i < count; ++i) state = out[i] = NextScrambleWord(state);
}

ScrambleByteTables ScrambleTablesFor(uint32_t words) {
    ScrambleByteTables tables{};
    for (int v = 0; v < 256; ++v) {
        tables.Low[v] = static_cast<uint16_t>(v);
        tables.High[v] = static_cast<uint16_t>(v << 8);
    }
    // Square-and-multiply over the tables: `step` holds the tables of 2^k words.
    ScrambleByteTables step = kScrambleByteTables;
    for (uint32_t n = words % kScramblePeriod; n != 0; n >>= 1) {
        if ((n & 1) != 0) {
            for (int v = 0; v < 256; ++v) {
                tables.Low[v] = ApplyScrambleTables(step, tables.Low[v]);
                tables.High[v] = ApplyScrambleTables(step, tables.High[v]);
            }
        }
        if (n > 1) {
            ScrambleByteTables twice{};
            for (int v = 0; v < 256; ++v) {
                twice.Low[v] = ApplyScrambleTables(step, step.Low[v]);
                twice.High[v] = ApplyScrambleTables(step, step.High[v]);
            }
            step = twice;
        }
    }
    return tables;
}

namespace {
// The tables of 2^k words, k = 0 to 15: a jump of any length within the period is at most 16 steps.
struct PowerJumpTables {
    ScrambleByteTables Power[16];
};
const PowerJumpTables& PowerJumps() {
    static const PowerJumpTables tables = [] {
        PowerJumpTables built{};
        for (uint32_t k = 0; k < 16; ++k) built.Power[k] = ScrambleTablesFor(uint32_t{1} << k);
        return built;
    }();
    return tables;
}
}  // namespace

uint16_t ScrambleStateAfter(uint16_t state, uint64_t words) {
    const PowerJumpTables& jumps = PowerJumps();
    auto n = static_cast<uint32_t>(words % kScramblePeriod);
    for (uint32_t k = 0; n != 0; ++k, n >>= 1)
        if ((n & 1) != 0) state = ApplyScrambleTables(jumps.Power[k], state);
    return state;
}

int16_t OpenBinaryFileForReading(const std::string& path, BinaryFile* file) {
    *file = BinaryFile{};
    file->handle = std::fopen(path.c_str(), "rb");
    if (file->handle == nullptr) return FileError::CannotOpen;
    file->ForReading = true;
    struct stat info {};
    if (::fstat(::fileno(file->handle), &info) == 0 && S_ISREG(info.st_mode)) file->Length = info.st_size;
    // The whole file (up to a window) in one read.
    if (file->Length > 0) ReadAhead(*file);
    return FileError::Ok;
}

int16_t OpenBinaryFileForWriting(const std::string& path, BinaryFile* file) {
    *file = BinaryFile{};
    file->handle = std::fopen(path.c_str(), "wb");
    return file->handle != nullptr ? FileError::Ok : FileError::CannotOpen;
}

int16_t FlushBinaryFile(BinaryFile& file) {
    if (file.handle == nullptr || file.ForReading) return FileError::Ok;
    const int16_t code = WritePending(file);
    if (file.Piece != nullptr) return code;  // the handle belongs to the whole file
    return std::fflush(file.handle) == 0 ? code : WriteFailedWith(file);
}

int16_t FlushBinaryFileAndStartWriteBack(BinaryFile& file) {
    const int16_t code = FlushBinaryFile(file);
    if (code != FileError::Ok || file.handle == nullptr || file.ForReading || file.Piece != nullptr) return code;
#ifdef __linux__
    // Only advice: a failure to write shows in the fsync that follows.
    ::sync_file_range(::fileno(file.handle), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    return code;
}

int16_t WriteBytesToFile(BinaryFile& file, const uint8_t* bytes, size_t count) {
    if (file.handle == nullptr || file.ForReading || file.Piece != nullptr) return FileError::WriteFailed;
    if (WritePending(file) != FileError::Ok) return FileError::WriteFailed;
    return std::fwrite(bytes, 1, count, file.handle) == count ? FileError::Ok : WriteFailedWith(file);
}

int16_t CloseBinaryFile(BinaryFile* file) {
    if (file->handle == nullptr) return FileError::Ok;
    const int16_t code = file->ForReading ? FileError::Ok : WritePending(*file);
    int result = std::fclose(file->handle);
    *file = BinaryFile{};
    return result == 0 ? code : FileError::WriteFailed;
}

int32_t GetBinaryFileLength(BinaryFile& file) {
    if (file.handle == nullptr) return -1;
    if (file.ForReading && file.Length >= 0) return file.Length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(file.Length);
    if (!file.ForReading && WritePending(file) != FileError::Ok) return -1;
    long here = std::ftell(file.handle);
    if (here < 0 || std::fseek(file.handle, 0, SEEK_END) != 0) return -1;
    long length = std::ftell(file.handle);
    std::fseek(file.handle, here, SEEK_SET);
    if (length < 0) return -1;
    return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

BinaryFile ReadingPieceOf(const BinaryFile& whole, size_t from, size_t to) {
    BinaryFile piece;
    piece.ForReading = true;
    piece.Held = whole.Held + from;
    piece.HeldSize = to - from;
    piece.BufferStart = whole.BufferStart + static_cast<int64_t>(from);
    return piece;
}

int64_t GetBinaryFilePosition(BinaryFile& file) {
    if (file.handle == nullptr) return -1;
    if (file.ForReading) return file.BufferStart + static_cast<int64_t>(file.BufferPos);
    const long here = std::ftell(file.handle);
    return here < 0 ? -1 : static_cast<int64_t>(here) + static_cast<int64_t>(file.BufferPos);
}

bool SetBinaryFilePosition(BinaryFile& file, int64_t position) {
    if (file.handle == nullptr || position < 0) return false;
    if (file.ForReading && position >= file.BufferStart &&
        position <= file.BufferStart + static_cast<int64_t>(file.HeldSize)) {
        file.BufferPos = static_cast<size_t>(position - file.BufferStart);
        return true;
    }
    if (!file.ForReading && WritePending(file) != FileError::Ok) return false;
    if (std::fseek(file.handle, static_cast<long>(position), SEEK_SET) != 0) return false;
    file.Buffer.clear();
    file.Held = nullptr;
    file.HeldSize = 0;
    file.BufferPos = 0;
    file.BufferStart = position;
    return true;
}

namespace {
// Plain ASCII text is its own codes.
bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}
}  // namespace

int16_t WriteStringToFile(BinaryFile& file, const std::string& text, int16_t scramble) {
    if (IsAscii(text)) return WriteCodes(file, reinterpret_cast<const uint8_t*>(text.data()), text.size(), scramble);
    const std::vector<uint8_t> codes = TextToWindows1252(text);
    return WriteCodes(file, codes.data(), codes.size(), scramble);
}

int32_t WrittenStringCodes(const std::string& text) {
    const size_t codes = IsAscii(text) ? text.size() : TextToWindows1252(text).size();
    return static_cast<int32_t>(std::min<size_t>(codes, kMaxStringLength));
}

int16_t ReadStringFromFile(BinaryFile& file, std::string* text, int16_t scramble) {
    text->clear();
    int16_t count = 0;
    int16_t code = ReadInt16FromFile(file, &count, scramble);
    // Scrambled codes wholly held are taken in one run.
    if (code == FileError::Ok && scramble != 0 && count > 0 &&
        file_fields::FieldRun::Ready(file, 2 * static_cast<uint32_t>(count), static_cast<uint32_t>(count))) {
        file_fields::FieldRun run(file);
        for (int32_t i = 0; i < count; ++i) {
            int16_t character = 0;
            run.Int16(&character);
            KeepPrintable(character, text);
        }
        run.Finish();
        return FileError::Ok;
    }
    for (int32_t i = 0; i < count && code == FileError::Ok; ++i) {
        int16_t character = 0;
        code = ReadInt16FromFile(file, &character, scramble);
        if (code == FileError::Ok) KeepPrintable(character, text);
    }
    return code;
}

int16_t ReadByteStringFromFile(BinaryFile& file, std::string* text, int16_t scramble) {
    text->clear();
    int16_t count = 0;
    int16_t code = ReadByteFromFile(file, &count, scramble);
    for (int32_t i = 0; i < count && code == FileError::Ok; ++i) {
        int16_t character = 0;
        code = ReadByteFromFile(file, &character, scramble);
        if (code == FileError::Ok) KeepPrintable(character, text);
    }
    return code;
}

std::vector<uint8_t> TextToWindows1252(const std::string& text) {
    std::vector<uint8_t> codes;
    codes.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) codes.push_back(Windows1252CodeOf(NextCharacter(text, &pos)));
    return codes;
}

uint8_t UpperCaseWindows1252Code(uint8_t code) {
    constexpr uint8_t kDivisionSign = 0xF7;
    if ((code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != kDivisionSign))
        return static_cast<uint8_t>(code - 0x20);
    if (code == 0x9A || code == 0x9C || code == 0x9E) return static_cast<uint8_t>(code - 0x10);
    if (code == 0xFF) return 0x9F;
    return code;
}

std::string UpperCaseWindows1252(std::string codes) {
    for (char& c : codes) c = static_cast<char>(UpperCaseWindows1252Code(static_cast<uint8_t>(c)));
    return codes;
}

std::string UpperCaseText(const std::string& text) {
    std::string upper;
    upper.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        const char32_t c = NextCharacter(text, &pos);
        const uint8_t code = Windows1252CodeOf(c);
        const uint8_t capital = UpperCaseWindows1252Code(code);
        if (capital != code) {
            KeepPrintable(capital, &upper);
        } else {
            upper.append(text, start, pos - start);
        }
    }
    return upper;
}

bool IsSameTextIgnoringCase(const std::string& a, const std::string& b) {
    return UpperCaseText(a) == UpperCaseText(b);
}
