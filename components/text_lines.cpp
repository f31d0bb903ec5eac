/*
 * Reads a file into a string up to a byte limit and splits it at LF. Also writes a number in a
 * signed, blank-padded form and parses a word into a bounded 32-bit integer; the functions share
 * no state.
 */
#include "components/text_lines.h"

#include <cstdio>
#include <limits>

#include "layout_document/units.h"

bool ReadWholeTextFile(const std::string& path, std::string* text, size_t limit) {
    text->clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    char buffer[65536];
    size_t n = 0;
    // The last chunk is clipped so that the text never passes the limit. With a limit of 100000,
    // the second 65536-byte read appends only 34464 bytes. A read error ends the loop like end of
    // file, and the function still returns true.
    while (text->size() < limit && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text->append(buffer, std::min(n, limit - text->size()));
    std::fclose(f);
    return true;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string FormatNumberForTextFile(int32_t value) {
    const int64_t v = value;
    // Widened to 64 bits so that negating -2147483648 does not overflow; it gives "-2147483648 ".
    return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " ";
}

bool ParseIntegerField(const std::string& word, int32_t low, int32_t high, int32_t* value) {
    if (IsIntegerText(word) == 0) return false;
    const bool negative = word[0] == '-';
    int64_t v = 0;
    for (size_t i = negative ? 1 : 0; i < word.size(); ++i) {
        v = v * 10 + (word[i] - '0');
        // The bound is max + 1 so that "-2147483648" still parses. A longer digit run fails here,
        // before v can overflow.
        if (v > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    if (negative) v = -v;
    if (v < low || v > high) return false;
    *value = static_cast<int32_t>(v);
    return true;
}
