// libFuzzer target for the request reader of the help viewers' process: the input is what a local
// peer sent, read a message at a time as the process reads its connection. Nothing may crash or
// reserve past the bounds, and every whole message encodes back to the very bytes it was read from.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "help_viewer/viewer_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    while (!bytes.empty()) {
        size_t used = 0;
        if (DecodeViewerMessage(bytes, &args, &used) != ViewerMessage::Whole) break;
        if (used == 0 || used > bytes.size() || used > kLongestMessageBytes) std::abort();
        if (args.empty() || args.size() > kMostMessageArguments) std::abort();
        for (const std::string& a : args)
            if (a.size() > kLongestMessageArgument || a.find('\0') != std::string::npos) std::abort();
        if (EncodeViewerMessage(args) != bytes.substr(0, used)) std::abort();
        bytes.remove_prefix(used);
    }
    return 0;
}
