#include "ordering/pricing_file_writer.h"

#include "layout_document/file_primitives.h"
#include "layout_document/safe_file_write.h"
#include "ordering/pricing_file.h"

namespace {

// The file built in memory: little-endian fields, the scramble generator stepped once for every
// 16-bit field after the seed, as the reader steps it.
struct PricingBytes {
    std::vector<uint8_t> bytes;
    uint16_t state = 0;

    void Plain16(int32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Plain32(int32_t v) {
        Plain16(v & 0xFFFF);
        Plain16((v >> 16) & 0xFFFF);
    }
    void Scrambled16(int32_t v) {
        state = NextScrambleWord(state);
        Plain16((v ^ state) & 0xFFFF);
    }
    // A character count, then one 16-bit code for each character.
    void String(const std::string& text) {
        Scrambled16(static_cast<int32_t>(text.size()));
        for (unsigned char c : text) Scrambled16(c);
    }
};

}  // namespace

std::vector<uint8_t> BuildPricingFileBytes(const PricingFileData& data, std::vector<size_t>* recordOffsets) {
    PricingBytes out;
    out.Plain32(kPricingFileMagic);
    out.Plain32(0);  // the length, known at the end
    out.Plain16(data.Seed);
    out.state = static_cast<uint16_t>(data.Seed);
    out.String(data.LastDay1);
    out.String(data.LastDay2);
    out.String(data.MinimumVersion);
    for (const PricingFileRecord& r : data.Records) {
        if (recordOffsets != nullptr) recordOffsets->push_back(out.bytes.size());
        out.String(r.Key);
        out.String(r.Value1);
        out.String(r.Value2);
    }
    const auto length = static_cast<int32_t>(out.bytes.size());
    for (int i = 0; i < 4; ++i)
        out.bytes[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
    return out.bytes;
}

int16_t WritePricingFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteFileSafely(
        path, [&](BinaryFile& file) { return WriteBytesToFile(file, bytes.data(), bytes.size()); });
}
