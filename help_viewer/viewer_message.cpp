/*
 * Writes and reads the viewer message. The decoder walks the layout twice, first only checking it
 * and then copying the arguments out, so a partial or refused message leaves args empty.
 */
#include "help_viewer/viewer_message.h"

#include <cstdint>

namespace {

void PutNumber(std::string* out, uint32_t n) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>((n >> shift) & 0xff));
}

// The number at `at`, when four bytes are there.
bool GetNumber(std::string_view bytes, size_t at, uint32_t* n) {
    if (bytes.size() < at + 4) return false;
    *n = 0;
    for (size_t i = 0; i < 4; ++i) *n = (*n << 8) | static_cast<unsigned char>(bytes[at + i]);
    return true;
}

}  // namespace

// For {"-I", "x"} the message is 15 bytes: count 2, then length 2 and "-I", then length 1 and "x".
std::string EncodeViewerMessage(const std::vector<std::string>& args) {
    std::string out;
    PutNumber(&out, static_cast<uint32_t>(args.size()));
    for (const std::string& a : args) {
        PutNumber(&out, static_cast<uint32_t>(a.size()));
        out += a;
    }
    return out;
}

ViewerMessage DecodeViewerMessage(std::string_view bytes, std::vector<std::string>* args, size_t* used) {
    args->clear();
    uint32_t count = 0;
    if (!GetNumber(bytes, 0, &count)) return ViewerMessage::Incomplete;
    if (count == 0 || count > kMostMessageArguments) return ViewerMessage::Bad;
    size_t at = 4;
    // Every length is checked before any argument is kept.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        // A length over the bound is Bad even while its bytes are still to come. A zero byte in
        // one argument is Bad even when a later argument is still incomplete.
        if (!GetNumber(bytes, at, &length)) return ViewerMessage::Incomplete;
        if (length > kLongestMessageArgument) return ViewerMessage::Bad;
        at += 4;
        if (bytes.size() < at + length) return ViewerMessage::Incomplete;
        // A path with a zero byte in it would open another path than the one named.
        if (bytes.substr(at, length).find('\0') != std::string_view::npos) return ViewerMessage::Bad;
        at += length;
    }
    // The first pass proved every number and byte present, so this pass cannot fail. at stays
    // within kLongestMessageBytes, and used ends at the last argument, leaving any bytes after it
    // for the caller to judge.
    at = 4;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        GetNumber(bytes, at, &length);
        args->emplace_back(bytes.substr(at + 4, length));
        at += 4 + length;
    }
    *used = at;
    return ViewerMessage::Whole;
}
