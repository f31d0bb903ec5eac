// The text of the settings files: INI text as Qt's QSettings reads and writes it in its IniFormat, so
// that a file written by earlier versions of the programs reads the same here and a file written here
// reads the same in them. [Section] lines; keys with %XX and %UXXXX escapes and '\' for '/'; values in
// UTF-8 with backslash escapes, in double quotes where they hold ',' ';' '=' or blanks at an end, a
// leading "@" written "@@"; ';' starts a comment. Plain C++, no state.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// One key of a settings file: its full name as the settings store asks for it ("Startup/CustomerName";
// a key of the [General] section has no section part) and its value as the text writes it, still
// escaped, so that a key the program does not change is written back as it was read.
struct IniEntry {
    std::string Name;
    std::string Written;
};

// The keys of an INI text, each once, in the order they first come; a key given twice has its last
// value. Any bytes give an answer (what is no key is passed over), in time linear in their number.
// `places`, when given, receives the place of each key by its full name.
std::vector<IniEntry> ParseIniText(std::string_view text, std::unordered_map<std::string, size_t>* places = nullptr);
// The whole text of the keys: each section once, in the order of its first key, its keys in order.
std::string FormatIniText(const std::vector<IniEntry>& entries);

// The full name of a key of a section: "Section/Key", without empty parts.
std::string IniKeyName(const std::string& section, const std::string& key);

// A value as the text writes it.
std::string WriteIniValue(const std::string& value);
// The value a written one stands for; none for "@Invalid()", which QSettings reads as no value. A list
// of values (commas outside quotes), which QSettings reads as a list, is no text and reads as "".
std::optional<std::string> ReadIniValue(std::string_view written);

}  // namespace platform
