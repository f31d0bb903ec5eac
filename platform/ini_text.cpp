#include "platform/ini_text.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace platform {

namespace {

// ---- Characters. QSettings escapes and reads UTF-16 units: "%UD83D%UDE00", "\xe9" name units.

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Appends the UTF-16 units of UTF-8 text; a byte that starts no valid sequence gives U+FFFD, as in Qt.
void AppendUtf16(std::u16string& out, std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byteAt = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
        const uint8_t lead = byteAt(i);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        const int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
        constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        bool valid = extra > 0 && i + extra < text.size();
        char32_t c = lead & (0x3F >> extra);
        for (int k = 1; valid && k <= extra; ++k) {
            valid = (byteAt(i + k) & 0xC0) == 0x80;
            c = (c << 6) | (byteAt(i + k) & 0x3F);
        }
        valid = valid && c >= kSmallest[extra] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (!valid) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += extra + 1;
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
}

std::u16string Utf16(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    AppendUtf16(units, text);
    return units;
}

// UTF-8 of UTF-16 units; a surrogate without its other half gives '?', as QString::toStdString does.
std::string Utf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c > 0xDBFF || i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) {
                out += '?';
                continue;
            }
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        AppendUtf8(out, c);
    }
    return out;
}

int HexValue(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsAsciiLetterOrDigit(char16_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// ---- Key names: letters, digits, '_', '-' and '.' as they are, '/' as '\', any other unit as %XX (up to
// 0xFF) or %UXXXX.

std::string EscapeKey(std::string_view key) {
    static const char kHex[] = "0123456789ABCDEF";
    const auto plain = [](char c) {
        return IsAsciiLetterOrDigit(static_cast<char16_t>(c)) || c == '_' || c == '-' || c == '.';
    };
    if (std::all_of(key.begin(), key.end(), plain)) return std::string(key);
    std::string out;
    const std::u16string units = Utf16(key);
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        // (Not at the end, where the '\' would take in the '=' after it.)
        if (c == '/' && i + 1 < units.size()) {
            out += '\\';
        } else if (IsAsciiLetterOrDigit(c) || c == '_' || c == '-' || c == '.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
        }
    }
    return out;
}

bool IsSpaceUnit(char16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The number a key's escape gives, read as QSettings reads it: blanks around it, a '+' and a "0x"
// before it are let pass.
std::optional<char16_t> HexField(std::u16string_view field) {
    while (!field.empty() && IsSpaceUnit(field.front())) field.remove_prefix(1);
    while (!field.empty() && IsSpaceUnit(field.back())) field.remove_suffix(1);
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.size() >= 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) field.remove_prefix(2);
    if (field.empty()) return std::nullopt;
    char16_t value = 0;
    for (const char16_t c : field) {
        if (HexValue(c) < 0) return std::nullopt;
        value = static_cast<char16_t>((value << 4) | HexValue(c));
    }
    return value;
}

std::string UnescapeKey(std::string_view written) {
    // Most keys are plain ASCII without escapes, which stand for themselves.
    const auto plain = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0 && u < 0x80 && c != '%' && c != '\\';
    };
    if (std::all_of(written.begin(), written.end(), plain)) return std::string(written);
    const std::u16string units = Utf16(written);
    std::u16string out;
    out.reserve(units.size());
    size_t i = 0;
    while (i < units.size()) {
        const char16_t c = units[i];
        if (c == '\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != '%' || i + 1 == units.size()) {
            out += c;
            ++i;
            continue;
        }
        const bool wide = units[i + 1] == 'U';
        const size_t first = wide ? i + 2 : i + 1;
        const size_t digits = wide ? 4 : 2;
        const std::optional<char16_t> value =
            first + digits <= units.size() ? HexField(std::u16string_view(units).substr(first, digits)) : std::nullopt;
        if (!value) {
            out += u'%';
            ++i;
            continue;
        }
        out += *value;
        i = first + digits;
    }
    return Utf8(out);
}

std::string SectionHeader(const std::string& section) {
    if (section.empty()) return "[General]\n";
    // A section of that name in any case is written with a '%' before it: [General] holds the keys of no section.
    if (EqualsIgnoringAsciiCase(section, "general")) return "[%" + section + "]\n";
    return "[" + EscapeKey(section) + "]\n";
}

// ---- Lines. A line ends at a line break or a ';' outside double quotes; a backslash takes the next
// character (a line break too) into the line; a line that starts with ';' is a comment.

bool IsLineSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsLineSpecial(char c) { return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\'; }

struct IniLine {
    size_t Start = 0;
    size_t Length = 0;
    size_t Equals = std::string_view::npos;  // the first '=' outside double quotes
};

// The next line from `pos` on, as QSettings takes its lines; false at the end of the text.
bool ReadLine(std::string_view data, size_t& pos, IniLine& line) {
    const size_t n = data.size();
    bool inQuotes = false;
    line.Equals = std::string_view::npos;
    line.Start = pos;
    while (line.Start < n && IsLineSpace(data[line.Start])) ++line.Start;
    size_t i = line.Start;
    while (i < n) {
        while (!IsLineSpecial(data[i])) {
            if (++i == n) break;
        }
        if (i == n) break;
        const char ch = data[i++];
        if (ch == '=') {
            if (!inQuotes && line.Equals == std::string_view::npos) line.Equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == line.Start + 1) {
                ++line.Start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < n) {
                const char escaped = data[i++];
                if (i < n && ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n'))) ++i;
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (i == line.Start + 1) {  // ';' opening a comment line
            while (i < n && data[i] != '\n' && data[i] != '\r') ++i;
            while (i < n && IsLineSpace(data[i])) ++i;
            line.Start = i;
        } else if (!inQuotes) {  // ';' ending the line with a comment
            --i;
            break;
        }
    }
    pos = i;
    line.Length = i - line.Start;
    return line.Length > 0;
}

// A written value kept as the text to write it back, without the blanks before it. One that would take
// the following lines into itself when written back (an open double quote, a backslash or a line break
// taken in by one at its end, as in a cut file) is written anew from its value.
std::string KeptWritten(std::string_view written) {
    while (!written.empty() && (written.front() == ' ' || written.front() == '\t')) written.remove_prefix(1);
    bool inQuotes = false;
    bool closed = true;
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '\\') {
            closed = ++i < written.size();
        } else if (written[i] == '"') {
            inQuotes = !inQuotes;
        }
    }
    if (inQuotes || !closed || (!written.empty() && (written.back() == '\n' || written.back() == '\r')))
        return WriteIniValue(ReadIniValue(written).value_or(""));
    return std::string(written);
}

// ---- Values.

constexpr struct {
    char written;
    char16_t value;
} kNamedEscapes[] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'},  {'t', '\t'},
                     {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};

// The text between the double quotes and escapes, as one string; true when it is a list of strings
// (a comma outside double quotes), which is then no text.
bool UnescapeValue(std::string_view str, std::u16string& result) {
    const size_t n = str.size();
    size_t i = 0;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;  // the current string had double quotes: its blanks at the end stay
    bool cutShort = false;  // the text ended inside an escape: nothing is taken off its end
    size_t chopLimit = 0;  // blanks before here are not taken off the end (they were escaped)
    const auto skipSpaces = [&] {
        while (i < n && (str[i] == ' ' || str[i] == '\t')) ++i;
        chopLimit = result.size();
    };
    const auto chopBlanks = [&] {
        while (result.size() > chopLimit && (result.back() == u' ' || result.back() == u'\t')) result.pop_back();
    };
    // The units of the digits of an escape from i on, in base 8 or 16; false when the text ends there.
    const auto numberEscape = [&](char16_t value, int base) {
        while (i < n) {
            const int digit = HexValue(static_cast<unsigned char>(str[i]));
            if (digit < 0 || digit >= base) break;
            value = static_cast<char16_t>(value * base + digit);
            ++i;
        }
        result += value;
        chopLimit = result.size();
        return i < n;
    };
    skipSpaces();
    while (i < n && !cutShort) {
        const char c = str[i];
        if (c == '\\') {
            if (++i == n) {
                cutShort = true;
                break;
            }
            const char e = str[i++];
            bool named = false;
            for (const auto& escape : kNamedEscapes) {
                if (e == escape.written) {
                    result += escape.value;
                    named = true;
                    break;
                }
            }
            if (named) {
                chopLimit = result.size();
            } else if (e == 'x') {
                if (i == n) {
                    cutShort = true;
                } else if (HexValue(static_cast<unsigned char>(str[i])) >= 0) {
                    cutShort = !numberEscape(0, 16);
                } else {
                    chopLimit = result.size();
                }
            } else if (e >= '0' && e <= '7') {
                cutShort = !numberEscape(static_cast<char16_t>(e - '0'), 8);
            } else {
                // A line break after the backslash continues the value on the next line (its second
                // half of CR LF too); any other character is dropped.
                if ((e == '\n' || e == '\r') && i < n && (str[i] == '\n' || str[i] == '\r') && str[i] != e) ++i;
                chopLimit = result.size();
            }
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) skipSpaces();
        } else if (c == ',' && !inQuotes) {
            isList = true;
            result.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            size_t j = i + 1;
            while (j < n && str[j] != '\\' && str[j] != '"' && str[j] != ',') ++j;
            AppendUtf16(result, str.substr(i, j - i));
            i = j;
        }
    }
    if (!cutShort && !quoted) chopBlanks();
    return isList;
}

bool StartsWith(std::u16string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (s[i] != static_cast<unsigned char>(prefix[i])) return false;
    return true;
}

}  // namespace

std::vector<IniEntry> ParseIniText(std::string_view text, std::unordered_map<std::string, size_t>* places) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<IniEntry> entries;
    std::unordered_map<std::string, size_t> ownPlaces;
    std::unordered_map<std::string, size_t>& placeOf = places != nullptr ? *places : ownPlaces;
    placeOf.clear();
    // Room for a key a line, bounded for a text of empty lines.
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    placeOf.reserve(std::min(lines, text.size() / 16 + 1));
    std::string section;  // "" for [General], else the section's name and '/'
    size_t pos = 0;
    IniLine line;
    while (ReadLine(text, pos, line)) {
        const std::string_view whole = text.substr(line.Start, line.Length);
        if (whole.front() == '[') {
            std::string_view name = whole.substr(1, whole.find(']') - 1);
            while (!name.empty() && IsLineSpace(name.front())) name.remove_prefix(1);
            while (!name.empty() && IsLineSpace(name.back())) name.remove_suffix(1);
            if (EqualsIgnoringAsciiCase(name, "general")) {
                section.clear();
            } else {
                section = EqualsIgnoringAsciiCase(name, "%general") ? std::string(name.substr(1)) : UnescapeKey(name);
                section += '/';
            }
            continue;
        }
        if (line.Equals == std::string_view::npos) continue;
        size_t keyEnd = line.Equals;
        while (keyEnd > line.Start && IsLineSpace(text[keyEnd - 1])) --keyEnd;
        std::string name = section + UnescapeKey(text.substr(line.Start, keyEnd - line.Start));
        std::string written = KeptWritten(text.substr(line.Equals + 1, line.Start + line.Length - line.Equals - 1));
        const auto [place, added] = placeOf.try_emplace(name, entries.size());
        if (added) {
            entries.push_back({std::move(name), std::move(written)});
        } else {
            entries[place->second].Written = std::move(written);
        }
    }
    return entries;
}

std::string FormatIniText(const std::vector<IniEntry>& entries) {
    std::vector<std::string> sections;
    std::unordered_map<std::string, size_t> placeOf;
    for (const IniEntry& entry : entries) {
        // A name without a section, or with an empty one ("/Key", which no one can ask for but which is
        // kept as it was), is a key of [General].
        size_t slash = entry.Name.find('/');
        if (slash == 0) slash = std::string::npos;
        const std::string section = slash == std::string::npos ? "" : entry.Name.substr(0, slash);
        const std::string_view key =
            slash == std::string::npos ? std::string_view(entry.Name) : std::string_view(entry.Name).substr(slash + 1);
        const auto [place, added] = placeOf.try_emplace(section, sections.size());
        if (added) sections.push_back(SectionHeader(section));
        sections[place->second] += EscapeKey(key) + "=" + entry.Written + "\n";
    }
    std::string text;
    for (const std::string& s : sections) {
        if (!text.empty()) text += '\n';
        text += s;
    }
    return text;
}

std::string IniKeyName(const std::string& section, const std::string& key) {
    const std::string joined = section + "/" + key;
    std::string name;
    name.reserve(joined.size());
    size_t i = 0;
    while (i < joined.size()) {
        const size_t slash = std::min(joined.find('/', i), joined.size());
        if (slash > i) {
            if (!name.empty()) name += '/';
            name.append(joined, i, slash - i);
        }
        i = slash + 1;
    }
    return name;
}

std::string WriteIniValue(const std::string& value) {
    std::string text = Utf8(Utf16(value));
    // The marks QSettings reads a value's type by: text with NUL characters goes inside "@String(...)",
    // and text that starts with '@' takes another.
    if (text.find('\0') != std::string::npos) {
        text = "@String(" + text + ")";
    } else if (!text.empty() && text.front() == '@') {
        text.insert(0, 1, '@');
    }
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;  // after a number escape a digit would continue the number
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ';' || c == ',' || c == '=') needsQuotes = true;
        if (escapeNextIfDigit && HexValue(u) >= 0) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
            continue;
        }
        escapeNextIfDigit = false;
        bool named = false;
        for (const auto& escape : kNamedEscapes) {
            if (u == escape.value && escape.written != '?' && escape.written != '\'') {
                out += '\\';
                out += escape.written;
                named = true;
                break;
            }
        }
        if (named) continue;
        if (c == '\0') {
            out += "\\0";
            escapeNextIfDigit = true;
        } else if (u <= 0x1F) {
            out += "\\x";
            if (u >= 0x10) out += kHex[u >> 4];
            out += kHex[u & 0xF];
            escapeNextIfDigit = true;
        } else {
            out += c;
        }
    }
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = "\"" + out + "\"";
    return out;
}

std::optional<std::string> ReadIniValue(std::string_view written) {
    std::u16string s;
    if (UnescapeValue(written, s)) return std::string();
    if (StartsWith(s, "@")) {
        if (s.back() == u')') {
            if (StartsWith(s, "@ByteArray(")) {
                std::string bytes;
                for (const char16_t c : std::u16string_view(s).substr(11, s.size() - 12))
                    bytes += c <= 0xFF ? static_cast<char>(c) : '?';
                return Utf8(Utf16(bytes));
            }
            if (StartsWith(s, "@String(")) return Utf8(std::u16string_view(s).substr(8, s.size() - 9));
            if (s == u"@Invalid()") return std::nullopt;
        }
        if (StartsWith(s, "@@")) return Utf8(std::u16string_view(s).substr(1));
    }
    return Utf8(s);
}

}  // namespace platform
