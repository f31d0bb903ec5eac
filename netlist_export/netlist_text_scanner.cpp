/*
 * Turns a netlist text, from memory or from a file read in 64 KiB pieces, into lines one at a
 * time, and scans words, quoted strings, delimited fields and numbers out of the current line.
 * Starting a text first runs CharacterSetCheck over it to choose UTF-8 or Windows-1252.
 * ReadNextLine then fills the shared LineScannerState with the next line in UTF-8 and sets
 * Position to 1. The scan functions all read from that one Position, and NextWord,
 * NextQuotedString, TextUpTo and NextNumber advance it, so each call starts where the last left
 * off; they return 0 on success and -1 otherwise.
 */
#include "netlist_export/netlist_text_scanner.h"

#include <algorithm>
#include <climits>

namespace {
// The one scanner state every function here reads and writes; LineScanner hands out a reference to
// it, and ResetLineScanner replaces it whole, which also zeroes LineCounter.
LineScannerState g_scanner;

// The characters of codes 0x80 to 0x9F; 0 where the code page leaves a code undefined.
constexpr char32_t kWindows1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Every file read asks for this many bytes (64 KiB), both in the detection pass and in BytesLeft.
constexpr size_t kPieceBytes = size_t{1} << 16;
// What stands for a line too long to read.
constexpr char kUnreadableLine = '\x01';

// Decides the character set over bytes handed in pieces: UTF-8 when every byte before the first line
// too long to read is valid UTF-8 (that line is never read, so its bytes do not count).
struct CharacterSetCheck {
    int need = 0;  // continuation bytes still to come in the current character
    // The continuation count the lead byte announced, kept so the finished code can be checked
    // against the smallest code that length may encode.
    int extra = 0;
    // The code point built so far, six bits for each continuation byte.
    char32_t code = 0;
    // Bytes of the current line so far, line end excluded; passing kMostNetListLineBytes settles
    // the answer as UTF-8.
    size_t lineBytes = 0;
    bool badInLine = false;  // the current line breaks UTF-8 (it counts once the line ends in time)
    bool decided = false;
    bool utf8 = true;

    void Decide(bool isUtf8) {
        decided = true;
        utf8 = isUtf8;
    }
    void Feed(const char* bytes, size_t n) {
        for (size_t i = 0; i < n && !decided; ++i) {
            // A run of plain ASCII inside a line is passed over at once.
            if (need == 0 && !badInLine) {
                const size_t from = i;
                while (i < n && static_cast<uint8_t>(bytes[i]) < 0x80 && bytes[i] != '\r' && bytes[i] != '\n') ++i;
                lineBytes += i - from;
                // The count is checked after adding, so a line of exactly kMostNetListLineBytes
                // bytes is still judged.
                if (lineBytes > kMostNetListLineBytes) Decide(true);
                if (i == n || decided) break;
            }
            const auto b = static_cast<uint8_t>(bytes[i]);
            if (b == '\r' || b == '\n') {
                // A line ending inside a character, or after a bad byte, makes the whole text
                // Windows-1252 at once.
                if (badInLine || need > 0) Decide(false);
                lineBytes = 0;
                continue;
            }
            // Every line before this one was valid and ended a character: this line is not read.
            if (++lineBytes > kMostNetListLineBytes) Decide(true);
            // After the first bad byte of a line, the rest of that line is only counted, because
            // its verdict waits for its end.
            if (decided || badInLine) continue;
            if (need == 0) {
                if (b < 0x80) continue;
                // 110xxxxx announces one continuation, 1110xxxx two, 11110xxx three; 0x80 to 0xBF,
                // or 0xF8 and above, give 0 and mark the line bad.
                extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
                if (extra == 0) badInLine = true;
                need = extra;
                // Keeps the payload bits of the lead byte: five for a two-byte character, four for
                // three bytes, three for four.
                code = b & (0x3F >> extra);
                continue;
            }
            if ((b & 0xC0) != 0x80) {
                badInLine = true;
                continue;
            }
            code = (code << 6) | (b & 0x3F);
            if (--need > 0) continue;
            constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
            // Rejects overlong forms, codes past U+10FFFF and surrogates: C0 80 decodes to 0,
            // below the two-byte minimum of 0x80, so that line is bad.
            if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) badInLine = true;
        }
    }
    bool Finish() {
        // A text that ends before the check decides is judged by its last line, which has no line
        // end.
        if (!decided) Decide(!badInLine && need == 0);
        return utf8;
    }
};

// Encodes in one to three bytes; the codes passed here come from single bytes or the table and
// stay at most U+FFFD. Example: 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC.
void AppendUtf8(char32_t c, std::string* out) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Position 0, as ReadNextLine leaves it when no line is read, counts as the end, and so does any
// position past Length; Current may only be called when this is false.
bool AtEnd() {
    return g_scanner.Position < 1 || g_scanner.Position > g_scanner.Length;
}
char Current() {
    return g_scanner.Line[static_cast<size_t>(g_scanner.Position) - 1];
}
void SkipBlanks() {
    while (!AtEnd() && Current() == ' ') ++g_scanner.Position;
}

// The number of characters of UTF-8 text, and whether each has a code from 32 to 126.
bool CountPrintable(const std::string& text, size_t* characters) {
    bool printable = true;
    *characters = 0;
    for (char ch : text) {
        const auto b = static_cast<uint8_t>(ch);
        if ((b & 0xC0) != 0x80) ++*characters;
        if (b < 32 || b > 126) printable = false;
    }
    return printable;
}
}  // namespace

// Detection covers all the bytes at once. file->bytes points into the caller's string, and with no
// handle BytesLeft stops once at reaches size.
void StartNetListText(const std::string& bytes, NetListTextFile* file) {
    *file = NetListTextFile{};
    file->bytes = bytes.data();
    file->size = bytes.size();
    CharacterSetCheck check;
    check.Feed(bytes.data(), bytes.size());
    file->windows1252 = !check.Finish();
}

bool StartNetListFile(std::FILE* handle, NetListTextFile* file) {
    *file = NetListTextFile{};
    file->handle = handle;
    file->piece.resize(kPieceBytes);
    CharacterSetCheck check;
    size_t n;
    // Reads ahead only until the check decides or the file ends, then rewinds. size stays 0, so
    // the first ReadNextLine reads the first piece again.
    while (!check.decided && (n = std::fread(file->piece.data(), 1, file->piece.size(), handle)) > 0)
        check.Feed(file->piece.data(), n);
    if (std::ferror(handle) != 0 || std::fseek(handle, 0, SEEK_SET) != 0) return false;
    file->windows1252 = !check.Finish();
    file->bytes = file->piece.data();
    return true;
}

LineScannerState& LineScanner() {
    return g_scanner;
}

void ResetLineScanner() {
    g_scanner = LineScannerState{};
}

namespace {

// True when a byte is left to read, reading the next piece of the file when the last is used up.
bool BytesLeft(NetListTextFile& file) {
    if (file.at < file.size) return true;
    // A read error is remembered so that no further reads are tried; bytes already read in that
    // call still count.
    if (file.handle == nullptr || file.readFailed) return false;
    file.size = std::fread(file.piece.data(), 1, file.piece.size(), file.handle);
    file.at = 0;
    if (std::ferror(file.handle) != 0) file.readFailed = true;
    return file.size > 0;
}

void AppendToLine(const NetListTextFile& file, const char* bytes, size_t n) {
    if (!file.windows1252) {
        g_scanner.Line.append(bytes, n);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        char32_t c = b;
        // Only 0x80 to 0x9F differ from the code points of the same value; the undefined codes
        // there become U+FFFD, and 0xA0 to 0xFF are encoded as two bytes.
        if (b >= 0x80 && b < 0xA0) c = kWindows1252High[b - 0x80] != 0 ? kWindows1252High[b - 0x80] : 0xFFFD;
        AppendUtf8(c, &g_scanner.Line);
    }
}

}  // namespace

// Returns false at the end of the text, so a final line end adds no empty line: a LF b LF and a LF
// b both give two lines. A line that runs across pieces is gathered one piece at a time.
bool ReadNextLine(NetListTextFile& file) {
    g_scanner.Line.clear();
    g_scanner.Position = 0;
    g_scanner.Length = 0;
    if (file.ended || !BytesLeft(file)) {
        file.ended = true;
        return false;
    }
    size_t lineBytes = 0;
    while (BytesLeft(file)) {
        const char* from = file.bytes + file.at;
        const size_t held = file.size - file.at;
        size_t n = 0;
        while (n < held && from[n] != '\r' && from[n] != '\n') ++n;
        // The limit counts source bytes. A longer line replaces whatever was gathered with the one
        // unreadable character, marks the text ended, and still counts as a line.
        if (lineBytes + n > kMostNetListLineBytes) {
            g_scanner.Line.assign(1, kUnreadableLine);
            file.ended = true;
            break;
        }
        AppendToLine(file, from, n);
        lineBytes += n;
        file.at += n;
        // The piece ran out inside the line, so the next piece is read and the line goes on.
        if (n == held) continue;
        ++file.at;  // the line end: CR LF counts as one
        // BytesLeft may fetch the next piece, so a CR at the end of one piece and an LF at the
        // start of the next still make one line end.
        if (from[n] == '\r' && BytesLeft(file) && file.bytes[file.at] == '\n') ++file.at;
        break;
    }
    g_scanner.Position = 1;
    // Length is in bytes of the UTF-8 line, which can exceed the source bytes for Windows-1252
    // text.
    g_scanner.Length = static_cast<int32_t>(std::min<size_t>(g_scanner.Line.size(), INT32_MAX));
    ++g_scanner.LineCounter;
    return true;
}

bool IsBlankLine() {
    return TrimSpaces(g_scanner.Line).empty();
}

// Gives the trimmed rest of the line from Position without moving Position; on -1, which also
// covers a rest of spaces only, text is left untouched.
int16_t RestOfLine(std::string* text) {
    if (AtEnd()) return -1;
    std::string rest = TrimSpaces(g_scanner.Line.substr(static_cast<size_t>(g_scanner.Position) - 1));
    if (rest.empty()) return -1;
    *text = rest;
    return 0;
}

// A word runs to the next space, and the one blank after it is consumed: on "ab  cd" the calls
// give ab, then cd.
int16_t NextWord(std::string* text) {
    SkipBlanks();
    text->clear();
    if (AtEnd()) return -1;
    while (!AtEnd() && Current() != ' ') {
        text->push_back(Current());
        ++g_scanner.Position;
    }
    if (!AtEnd()) ++g_scanner.Position;  // the blank that ended the word
    return 0;
}

// There are no escapes; the string ends at the next quote. With a line starting "ab" x, open is 0,
// close is 3 and Position becomes 5, the blank after the quote. Without a closing quote it returns
// -1 with Position on the opening quote.
int16_t NextQuotedString(std::string* text) {
    SkipBlanks();
    text->clear();
    if (AtEnd() || Current() != '"') return -1;
    const size_t open = static_cast<size_t>(g_scanner.Position) - 1;
    const size_t close = g_scanner.Line.find('"', open + 1);
    if (close == std::string::npos) return -1;
    *text = g_scanner.Line.substr(open + 1, close - open - 1);
    g_scanner.Position = static_cast<int32_t>(close) + 2;
    return 0;
}

// Example: the line a, b with delimiter "," gives from 0, at 1, text a and Position 3. A delimiter
// right at Position is stepped over and gives -1 for the empty field. With no delimiter ahead,
// Position stays put and text keeps its old value.
int16_t TextUpTo(std::string* text, const std::string& delimiter) {
    SkipBlanks();
    if (AtEnd()) {
        text->clear();
        return -1;
    }
    const size_t from = static_cast<size_t>(g_scanner.Position) - 1;
    const size_t at = g_scanner.Line.find(delimiter, from);
    if (at == std::string::npos) return -1;
    if (at == from) {
        g_scanner.Position += static_cast<int32_t>(delimiter.size());
        return -1;
    }
    *text = TrimSpaces(g_scanner.Line.substr(from, at - from));
    g_scanner.Position = static_cast<int32_t>(at + delimiter.size()) + 1;
    return 0;
}

// Takes digits only, with no sign. Position moves past every digit, but only 1 to 8 digits are
// accepted (at most 99999999). The digits < 9 guard keeps v within int32 even for longer runs,
// which return -1 with value 0.
int16_t NextNumber(int32_t* value) {
    *value = 0;
    SkipBlanks();
    int digits = 0;
    int32_t v = 0;
    while (!AtEnd() && Current() >= '0' && Current() <= '9') {
        if (digits < 9) v = v * 10 + (Current() - '0');
        ++digits;
        ++g_scanner.Position;
    }
    if (digits < 1 || digits > 8) return -1;
    *value = v;
    return 0;
}

// Each C2 B5 byte pair becomes one u; a lone C2 at the end is copied as it is.
std::string ReplaceMicroSign(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xB5') {
            out.push_back('u');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Any byte outside 32..126 fails, so a passing name is ASCII and its character count equals its
// byte count.
bool IsPrintableName(const std::string& text, bool allowEmpty) {
    if (text.empty()) return allowEmpty;
    size_t characters = 0;
    const bool printable = CountPrintable(text, &characters);
    return printable && characters <= 249;
}

// Trims spaces only, not tabs; text of spaces alone gives the empty string.
std::string TrimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}
