/*
 * Writes and reads the component file's plain header: a magic number, the program version as three
 * words, the layout format, seven reserved zero words, then a scramble seed. Writing draws the
 * seed and puts it in the shared scramble state that the body then uses. Reading checks the magic
 * and the format, and loads the stored seed into the same state.
 */
#include "layout_document/component_file_header.h"

#include "layout_document/file_errors.h"
#include "layout_document/geometry.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "platform/random.h"

namespace {
constexpr int32_t kReservedWords = 7;
}  // namespace

int16_t WriteComponentFileHeader(BinaryFile& file) {
    const int32_t version = GetProgramVersionNumber();
    int16_t code = WriteInt32ToFile(file, kComponentFileMagic, kFalse);
    // The version number splits into three words by thousands: 2003004 is written as 2, 3 and 4.
    if (code == FileError::Ok) code = WriteInt16ToFile(file, version / 1000000, kFalse);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, version / 1000 % 1000, kFalse);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, version % 1000, kFalse);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, kLayoutFileFormat, kFalse);
    for (int32_t i = 0; i < kReservedWords && code == FileError::Ok; ++i)
        code = WriteInt16ToFile(file, 0, kFalse);
    // The seed, drawn from 1 to 32000, always fits the signed 16-bit word it is written as.
    const int32_t seed = platform::RandomFromClock(1, 32000);
    FileIO().ScrambleState = static_cast<uint16_t>(seed);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, seed, kFalse);
    return code;
}

int16_t ReadComponentFileHeader(BinaryFile& file) {
    int32_t magic = 0;
    int16_t word = 0, format = 0, seed = 0;
    if (ReadInt32FromFile(file, &magic, kFalse) != FileError::Ok || magic != kComponentFileMagic)
        return FileError::NotValid;
    // A component file that ends inside its header is a cut file: the data ended.
    int16_t code = FileError::Ok;
    for (int32_t i = 0; i < 3 && code == FileError::Ok; ++i) code = ReadInt16FromFile(file, &word, kFalse);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &format, kFalse);
    if (code != FileError::Ok) return FileError::EndOfData;
    // The format is recorded before the version check, so a file in a newer format still leaves
    // its number for the caller.
    Document().ReadFormat = format;
    if (format > kLayoutFileFormat) return FileError::NewerVersion;
    for (int32_t i = 0; i < kReservedWords && code == FileError::Ok; ++i)
        code = ReadInt16FromFile(file, &word, kFalse);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &seed, kFalse);
    if (code != FileError::Ok) return FileError::EndOfData;
    FileIO().ScrambleState = static_cast<uint16_t>(seed);
    return FileError::Ok;
}
