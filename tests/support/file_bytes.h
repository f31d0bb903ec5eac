// A whole file's bytes as a string, for tests that damage files or compare them byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string ReadFileBytes(const std::string& path);  // "" when the file cannot be read
void WriteFileBytes(const std::string& path, const std::string& bytes);
// The names in a folder, sorted, one a line; a symbolic link shows what it points at ("a -> b").
std::string FolderListing(const std::string& folder);

// The little-endian field of width bytes at the offset.
uint32_t LittleEndianField(const std::string& bytes, size_t offset, int width);
// Bit of the pixel (x, y), counted from the top-left, of a one-bit bitmap file with its 62 bytes of
// headers and bottom-up rows: 1 white, 0 black.
int OneBitBitmapPixel(const std::string& bytes, int x, int y);
