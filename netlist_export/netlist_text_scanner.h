// The line scanner of the netlist text readers: one current line with a position in it and the count
// of lines read. Owns that state (one instance; the reader frame resets it) and the decoding of a
// netlist text file into lines. Blanks are spaces only; lines end at LF, CR LF or CR.
#pragma once

#include <cstdint>
#include <string>

// The whole file, decoded as UTF-8 when it is valid UTF-8, else as Windows-1252, and the offset of
// the next line to read.
struct NetListTextFile {
    std::string text;
    size_t next = 0;
};

// The file's bytes as text lines are read from.
NetListTextFile DecodeNetListText(const std::string& bytes);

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
