/*
 * Frames the control connection's bytes into CR LF lines and turns each line into a reply code and
 * text, then reads the numbers carried by the passive-mode and SIZE replies. TakeReplyLines keeps
 * the partial line and the multi-line state in the caller's FtpReplyReader between arrivals. It
 * passes each complete line through ParseReplyLine, whose code is 0 for a line the caller should
 * skip. ParsePassiveReply walks its text with ParseReplyNumber and SkipReplyComma, each of which
 * trims the text and then consumes from its front.
 */
#include "ordering/ftp_replies.h"

namespace {

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    // The length runs from the first to the last non-blank, so "  226 ok " gives "226 ok".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

FtpReplyLine ParseReplyLine(FtpReplyReader* reader, const std::string& line) {
    FtpReplyLine reply;
    const bool coded = line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]);
    // "227 Entering" gives 2*100 + 2*10 + 7 = 227; a line without three leading digits keeps 0.
    const int32_t code = coded ? (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0') : 0;
    if (reader->multiLineCode != 0) {
        // Inside a multi-line reply only the same code followed by a blank closes it; any other line,
        // even one led by digits ("22000 ..." inside a 220 reply), is text.
        if (coded && code == reader->multiLineCode && line.size() > 3 && line[3] == ' ') {
            reader->multiLineCode = 0;
            reply.code = code;
            reply.text = Trim(line.substr(3));
        }
        return reply;
    }
    if (!coded) return reply;
    // "150-..." only records 150 and returns code 0, so nothing is acted on until a "150 ..." line
    // arrives.
    if (line.size() > 3 && line[3] == '-') {
        reader->multiLineCode = code;
        return reply;
    }
    reply.code = code;
    reply.text = Trim(line.substr(3));
    return reply;
}

bool TakeReplyLines(FtpReplyReader* reader, const std::string& arrival,
                    const std::function<bool(const FtpReplyLine&)>& act) {
    if (reader->overlong) return false;
    std::string& buffer = reader->unfinished;
    bool acting = true;
    for (char c : arrival) {
        // Only an LF that follows a CR ends a line, and a bare LF stays in the line as text. A CR
        // at the end of one arrival waits in the buffer for its LF.
        if (c == '\n' && !buffer.empty() && buffer.back() == '\r') {
            buffer.pop_back();
            const FtpReplyLine reply = ParseReplyLine(reader, buffer);
            buffer.clear();
            // Lines after act refuses are still parsed, so the multi-line state stays in step with
            // the stream.
            if (acting && !act(reply)) acting = false;
            continue;
        }
        // A line may hold its CR LF beyond the bound, nothing more.
        if (buffer.size() >= kMaxReplyLineLength && !(buffer.size() == kMaxReplyLineLength && c == '\r')) {
            reader->overlong = true;
            buffer.clear();
            // Releases the buffer's storage, since an overlong reader never reads again.
            buffer.shrink_to_fit();
            return false;
        }
        buffer += c;
    }
    return true;
}

int32_t ParseReplyNumber(std::string* text) {
    *text = Trim(*text);
    if (text->empty() || !IsDigit((*text)[0])) return -1;
    int64_t value = 0;
    size_t i = 0;
    for (; i < text->size() && IsDigit((*text)[i]); ++i) {
        value = value * 10 + ((*text)[i] - '0');
        // Clamping keeps the int64 from overflowing on a long run of digits. "9999999" gives
        // 100000, which is still outside 0 to 255 for the passive reply.
        if (value > 100000) value = 100000;
    }
    text->erase(0, i);
    return static_cast<int32_t>(value);
}

void SkipReplyComma(std::string* text) {
    *text = Trim(*text);
    if (!text->empty() && (*text)[0] == ',') text->erase(0, 1);
}

bool ParsePassiveReply(const std::string& text, std::string* address, int32_t* port) {
    const size_t open = text.find('(');
    if (open == std::string::npos) return false;
    std::string rest = text.substr(open + 1);
    int32_t n[6];
    for (int i = 0; i < 6; ++i) {
        n[i] = ParseReplyNumber(&rest);
        if (n[i] < 0 || n[i] > 255) return false;
        // The comma is optional: when none is there nothing is removed, so blanks alone can also
        // separate the numbers.
        SkipReplyComma(&rest);
    }
    *address = std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]) + "." +
               std::to_string(n[3]);
    *port = n[4] * 256 + n[5];
    return true;
}

int64_t ParseSizeReply(const std::string& text) {
    // RFC 3659: the size is the digits that open the reply's text; words after them (some servers add
    // "bytes") say nothing of it.
    size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits])) ++digits;
    // Eighteen digits stay below the int64 limit of about 9.2e18, so the sum below cannot
    // overflow.
    if (digits == 0 || digits > 18) return -1;
    // "12k" fails here, while "12 bytes" and "12" both give 12.
    if (digits < text.size() && text[digits] != ' ' && text[digits] != '\t') return -1;
    int64_t value = 0;
    for (size_t i = 0; i < digits; ++i) value = value * 10 + (text[i] - '0');
    return value;
}
