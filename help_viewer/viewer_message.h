// The message a starting viewer sends the viewers' process: its arguments, as a count and then each
// argument's length and bytes (four-byte big-endian numbers). The reader checks the count and every
// length against small bounds before it keeps anything, so that a peer cannot make the process
// reserve memory by naming large numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A request is a topic, a frame or two and a path.
inline constexpr size_t kMostMessageArguments = 16;
inline constexpr size_t kLongestMessageArgument = 8192;
inline constexpr size_t kLongestMessageBytes = 4 + kMostMessageArguments * (4 + kLongestMessageArgument);

std::string EncodeViewerMessage(const std::vector<std::string>& args);

enum class ViewerMessage {
    Whole,       // args holds the arguments; `used` bytes were the message
    Incomplete,  // more bytes are needed
    Bad,         // not a viewer's message: a count or a length over its bound, or a zero byte
};
ViewerMessage DecodeViewerMessage(std::string_view bytes, std::vector<std::string>* args, size_t* used);
