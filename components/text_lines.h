// The small text files of the component and pad lists (favourites, custom pads): reading a whole file
// as lines, the number format they are written in, and parsing a word into a field of a given width.
// No state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False when the file cannot be opened. Files larger than the limit are read up to it.
bool ReadWholeTextFile(const std::string& path, std::string* text, size_t limit = 16u << 20);
// Lines split at LF, a CR before it dropped; a last line without LF counts, an empty tail does not.
std::vector<std::string> SplitTextLines(const std::string& text);
// A sign position (blank or "-"), the digits and one trailing blank: " 1 ", "-1 ".
std::string FormatNumberForTextFile(int32_t value);
// An integer text (optional "-", digits) whose value lies in low..high; false otherwise.
bool ParseIntegerField(const std::string& word, int32_t low, int32_t high, int32_t* value);
