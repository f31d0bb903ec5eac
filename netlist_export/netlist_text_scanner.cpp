#include "netlist_export/netlist_text_scanner.h"

#include <algorithm>
#include <climits>

namespace {
LineScannerState g_scanner;

// The characters of codes 0x80 to 0x9F; 0 where the code page leaves a code undefined.
constexpr char32_t kWindows1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsValidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
        if (extra == 0 || i + extra >= text.size()) return false;
        char32_t c = lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<uint8_t>(text[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            c = (c << 6) | (b & 0x3F);
        }
        constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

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

NetListTextFile DecodeNetListText(const std::string& bytes) {
    NetListTextFile file;
    if (IsValidUtf8(bytes)) {
        file.text = bytes;
    } else {
        file.text.reserve(bytes.size() * 2);
        for (char ch : bytes) {
            const auto b = static_cast<uint8_t>(ch);
            char32_t c = b;
            if (b >= 0x80 && b < 0xA0) c = kWindows1252High[b - 0x80] != 0 ? kWindows1252High[b - 0x80] : 0xFFFD;
            AppendUtf8(c, &file.text);
        }
    }
    return file;
}

LineScannerState& LineScanner() {
    return g_scanner;
}

void ResetLineScanner() {
    g_scanner = LineScannerState{};
}

bool ReadNextLine(NetListTextFile& file) {
    if (file.next >= file.text.size()) {
        g_scanner.Line.clear();
        g_scanner.Position = 0;
        g_scanner.Length = 0;
        return false;
    }
    const size_t end = file.text.find_first_of("\r\n", file.next);
    const size_t stop = end == std::string::npos ? file.text.size() : end;
    g_scanner.Line = file.text.substr(file.next, stop - file.next);
    file.next = stop;
    if (file.next < file.text.size()) {
        if (file.text[file.next] == '\r' && file.next + 1 < file.text.size() && file.text[file.next + 1] == '\n')
            file.next += 2;
        else
            file.next += 1;
    }
    g_scanner.Position = 1;
    g_scanner.Length = static_cast<int32_t>(std::min<size_t>(g_scanner.Line.size(), INT32_MAX));
    ++g_scanner.LineCounter;
    return true;
}

bool IsBlankLine() {
    return TrimSpaces(g_scanner.Line).empty();
}

int16_t RestOfLine(std::string* text) {
    if (AtEnd()) return -1;
    std::string rest = TrimSpaces(g_scanner.Line.substr(static_cast<size_t>(g_scanner.Position) - 1));
    if (rest.empty()) return -1;
    *text = rest;
    return 0;
}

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

bool IsPrintableName(const std::string& text, bool allowEmpty) {
    if (text.empty()) return allowEmpty;
    size_t characters = 0;
    const bool printable = CountPrintable(text, &characters);
    return printable && characters <= 249;
}

std::string TrimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}
