// Reading the replies of a file-transfer server from the bytes of the control connection: lines that
// end at CR LF (an unfinished line, or a CR whose LF has not come yet, waits for the next arrival),
// reply codes with multi-line replies acted on only at their closing line, and the address of the
// passive-mode reply. Plain functions over a reader the client owns; nothing here touches a socket.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct FtpReplyLine {
    int32_t code = 0;  // 0 for a line to ignore (a line inside a multi-line reply, or no code)
    std::string text;  // the rest of the line, trimmed
};

struct FtpReplyReader {
    std::string unfinished;     // bytes after the last line end
    int32_t multiLineCode = 0;  // the code of the multi-line reply in progress, 0 for none
    bool overlong = false;      // a line ran past kMaxReplyLineLength: nothing more is read
};

// The longest reply line read, without its CR LF: far beyond any real reply, so that a peer cannot
// make the reader hold more.
constexpr size_t kMaxReplyLineLength = 4096;

// Adds an arrival and hands its complete lines, in order, to act, while act returns true; once it
// returns false the rest of the arrival's lines are read for their framing only. Returns false when a
// line runs past kMaxReplyLineLength (then and ever after, the reader takes nothing).
bool TakeReplyLines(FtpReplyReader* reader, const std::string& arrival,
                    const std::function<bool(const FtpReplyLine&)>& act);
// Interprets one complete line without its CR LF (updating the multi-line state). A multi-line reply
// opens with "ddd-" and closes only at a line of the same three digits followed by a blank.
FtpReplyLine ParseReplyLine(FtpReplyReader* reader, const std::string& line);

// Trims the text, then takes its leading decimal digits as a number (-1 when it does not begin with
// a digit; a run too long for a number gives 100000).
int32_t ParseReplyNumber(std::string* text);
void SkipReplyComma(std::string* text);
// The size of a 213 reply to SIZE from its text: the decimal digits it opens with, alone or followed by
// a blank and other words; -1 for a text that gives no size so (none, a sign, digits run into letters, a
// size beyond 18 digits).
int64_t ParseSizeReply(const std::string& text);
// The passive-mode reply's six numbers from its text: true with the address h1.h2.h3.h4 and the port
// p1 x 256 + p2 when the text holds "(" followed by six numbers of 0 to 255.
bool ParsePassiveReply(const std::string& text, std::string* address, int32_t* port);
