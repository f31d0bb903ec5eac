/*
 * Small file helpers for tests: whole-file reads and writes through binary streams, a sorted
 * folder listing that shows link targets, and readers for little-endian fields and one-bit bitmap
 * pixels that work on bytes already read into a string.
 */
#include "tests/support/file_bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields no characters, so the result is then empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string FolderListing(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    // Errors end the walk quietly: a folder that cannot be opened gives an empty listing.
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code linkError;
        if (it->is_symlink(linkError)) name += " -> " + fs::read_symlink(it->path(), linkError).string();
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names) listing += name + "\n";
    return listing;
}

uint32_t LittleEndianField(const std::string& bytes, size_t offset, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return v;
}

int OneBitBitmapPixel(const std::string& bytes, int x, int y) {
    const int width = static_cast<int>(LittleEndianField(bytes, 18, 4));
    const int height = static_cast<int>(LittleEndianField(bytes, 22, 4));
    const size_t stride = static_cast<size_t>((width + 31) / 32 * 4);
    // Rows are stored bottom-up and padded to whole 32-bit words. For example, a 10-pixel-wide
    // image has a stride of (10 + 31) / 32 * 4 = 4 bytes, and with height 5, row y = 0 starts at
    // byte 62 + 4 * 4 = 78.
    const size_t row = 62 + stride * static_cast<size_t>(height - 1 - y);
    return (static_cast<uint8_t>(bytes[row + x / 8]) >> (7 - x % 8)) & 1;
}
