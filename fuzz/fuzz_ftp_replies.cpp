// libFuzzer target for the reply reader of the file-transfer client: the input is cut into arrivals
// (each a length byte and that many bytes) that go through the reader in order, as they would come off
// the control connection, and every passive-mode reply is taken apart. Nothing may crash, and the
// unfinished line the reader keeps stays within its bound; every reply is read as a size too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ordering/ftp_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FtpReplyReader reader;
    size_t at = 0;
    while (at < size) {
        const size_t length = data[at++];
        const size_t take = length < size - at ? length : size - at;
        const std::string arrival(reinterpret_cast<const char*>(data + at), take);
        at += take;
        TakeReplyLines(&reader, arrival, [](const FtpReplyLine& line) {
            if (line.code < 0 || line.code > 999) std::abort();
            std::string address;
            int32_t port = 0;
            if (ParsePassiveReply(line.text, &address, &port) && (port < 0 || port > 65535)) std::abort();
            if (ParseSizeReply(line.text) < -1) std::abort();
            std::string text = line.text;
            ParseReplyNumber(&text);
            return true;
        });
        if (reader.unfinished.size() > kMaxReplyLineLength + 1) std::abort();
    }
    return 0;
}
