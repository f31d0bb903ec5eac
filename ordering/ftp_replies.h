// Reading the replies of a file-transfer server from the bytes of the control connection: lines that
// run to a carriage return or line feed (an unfinished line waits for the next arrival), reply codes
// with multi-line replies acted on only at their closing line, and the address of the passive-mode
// reply. Plain functions over a reader the client owns; nothing here touches a socket.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FtpReplyLine {
    int32_t code = 0;  // 0 for a line to ignore (a continuation of a multi-line reply, or no code)
    std::string text;  // the rest of the line, trimmed
};

struct FtpReplyReader {
    std::string unfinished;     // bytes after the last line end
    int32_t multiLineCode = 0;  // the code of the multi-line reply in progress, 0 for none
};

// A line longer than this is taken as it stands, so that a peer cannot make the reader hold more.
constexpr size_t kMaxReplyLineLength = 4096;

// Adds an arrival and returns its complete lines, in order.
std::vector<FtpReplyLine> TakeReplyLines(FtpReplyReader* reader, const std::string& arrival);
// Interprets one complete line (updating the multi-line state).
FtpReplyLine ParseReplyLine(FtpReplyReader* reader, const std::string& line);

// Trims the text, then takes its leading decimal digits as a number (-1 when it does not begin with
// a digit; a run too long for a number gives 100000).
int32_t ParseReplyNumber(std::string* text);
void SkipReplyComma(std::string* text);
// The passive-mode reply's six numbers from its text: true with the address h1.h2.h3.h4 and the port
// p1 x 256 + p2 when the text holds "(" followed by six numbers of 0 to 255.
bool ParsePassiveReply(const std::string& text, std::string* address, int32_t* port);
