// The line scanner of the netlist text readers: one current line with a position in it and the count
// of lines read. Owns that state (one instance; the reader frame resets it) and the reading of a
// netlist text into lines, a piece at a time. Blanks are spaces only; lines end at LF, CR LF or CR.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A line holds at most 32767 characters (the scanner's position is 16 bits), so at most four bytes
// each. A longer line ends the text: it is read as one unreadable character, which every reader
// refuses with its own message for that line, and nothing after it is read.
constexpr size_t kMostNetListLineBytes = size_t{4} * 32767;

// Where the lines come from: an open file read a piece at a time, or bytes already in memory. The text
// is UTF-8 when every byte before the first line too long to read is valid UTF-8, else Windows-1252;
// the lines are handed out as UTF-8 either way. Only the current line and one piece of the file are
// held, whatever the file's size.
struct NetListTextFile {
    std::FILE* handle = nullptr;  // none for bytes in memory
    std::vector<char> piece;      // the piece of the file read last
    const char* bytes = nullptr;  // the piece, or the bytes in memory
    size_t size = 0;
    size_t at = 0;  // the next byte to read in bytes[0..size)
    bool windows1252 = false;
    bool ended = false;       // the last line has been read
    bool readFailed = false;  // the system failed to read the file
};

// Starts reading bytes in memory; they must stay in place until the reading ends.
void StartNetListText(const std::string& bytes, NetListTextFile* file);
// Starts reading an open file from its beginning: it is read ahead as far as the character set needs
// (at most to its end), then from the start again. False when the system fails to read it.
bool StartNetListFile(std::FILE* handle, NetListTextFile* file);

struct LineScannerState {
    std::string Line;
    int32_t Position = 0;  // 1-based byte position in Line
    int32_t Length = 0;
    int32_t LineCounter = 0;
};

LineScannerState& LineScanner();
void ResetLineScanner();

bool ReadNextLine(NetListTextFile& file);
bool IsBlankLine();
int16_t RestOfLine(std::string* text);
int16_t NextWord(std::string* text);
int16_t NextQuotedString(std::string* text);
int16_t TextUpTo(std::string* text, const std::string& delimiter);
int16_t NextNumber(int32_t* value);

std::string ReplaceMicroSign(const std::string& text);
// At most 249 characters, each of code 32 to 126; "" passes only with allowEmpty.
bool IsPrintableName(const std::string& text, bool allowEmpty);
std::string TrimSpaces(const std::string& text);
