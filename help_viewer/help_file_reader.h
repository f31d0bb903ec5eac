// Reading a help file or a picture of it for the viewer. The viewers of a user share one process, so a
// path that names something other than a small regular file (a FIFO, a device, a folder, a very large
// file) must neither block the process nor exhaust its memory: it is opened without blocking, checked
// and read up to a bound, and refused with a reason the window shows.
#pragma once

#include <cstdint>
#include <string>

// Help files and their pictures are a few hundred kilobytes at most.
inline constexpr int64_t kLargestHelpFileBytes = 8 << 20;

enum class HelpFileRead {
    Read,
    Missing,   // no such file, or it cannot be opened
    NotAFile,  // a folder, FIFO, device or socket
    TooLarge,  // over kLargestHelpFileBytes
};

// Reads the whole file into bytes when it is a regular file no larger than the bound.
HelpFileRead ReadHelpFile(const std::string& path, std::string* bytes);

// Why a path could not be shown, as a sentence naming it ("" for Read).
std::string HelpFileReadMessage(HelpFileRead result, const std::string& path);
