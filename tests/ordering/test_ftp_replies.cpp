// The reply reader of the file-transfer client on its own: where lines end when the bytes come in
// pieces, which lines close a multi-line reply, and the bound on a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ordering/ftp_replies.h"

namespace {

// Runs the arrivals through one reader and lists the replies it hands on as "code text" (code 0
// lines, which nothing acts on, are left out); "!" marks the end of an arrival.
std::string Read(const std::vector<std::string>& arrivals, bool* within = nullptr) {
    FtpReplyReader reader;
    std::string out;
    bool ok = true;
    for (const std::string& arrival : arrivals) {
        ok = TakeReplyLines(&reader, arrival,
                            [&](const FtpReplyLine& line) {
                                if (line.code != 0) out += std::to_string(line.code) + " " + line.text + "|";
                                return true;
                            }) &&
             ok;
        out += "!";
    }
    if (within != nullptr) *within = ok;
    return out;
}

TEST(FtpReplyReaderTest, LinesAndMultiLineReplies) {
    struct Case {
        const char* name;
        std::vector<std::string> arrivals;
        std::string expected;
    };
    const Case cases[] = {
        {"one line", {"220 ready\r\n"}, "220 ready|!"},
        {"split byte by byte", {"2", "3", "4", " ", "o", "k", "\r", "\n"}, "!!!!!!!234 ok|!"},
        {"CR waits for its LF", {"234 go\r", "\n230 x\r\n"}, "!234 go|230 x|!"},
        {"lone CR inside a line is text", {"220 a\rb\r\n"}, "220 a\rb|!"},
        {"lone LF is no line end", {"220 a\n221 b\r\n"}, "220 a\n221 b|!"},
        {"unfinished line waits", {"220 rea", "dy\r\n"}, "!220 ready|!"},
        {"two replies in one arrival", {"331 pass\r\n230 in\r\n"}, "331 pass|230 in|!"},
        {"multi-line acts once on its last line",
         {"230-Hello\r\n 230 indented\r\n230 logged in\r\n"},
         "230 logged in|!"},
        {"22000 inside a 220 reply is text",
         {"220-Welcome\r\n22000 not the end\r\n220 ready\r\n"},
         "220 ready|!"},
        {"other code inside is text", {"230-a\r\n530 no\r\n331 no\r\n230 ok\r\n"}, "230 ok|!"},
        {"same code with a dash continues", {"220-a\r\n220-b\r\n220 c\r\n"}, "220 c|!"},
        {"bare code does not close", {"220-a\r\n220\r\n220 end\r\n"}, "220 end|!"},
        {"multi-line across arrivals", {"230-a\r", "\n23", "0 b\r\n"}, "!!230 b|!"},
        {"line without a code", {"hello\r\n200 ok\r\n"}, "200 ok|!"},
        {"bare code outside a multi-line reply", {"200\r\n"}, "200 |!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.arrivals), c.expected);
    }
}

TEST(FtpReplyReaderTest, StoppingKeepsTheFramingOfTheRest) {
    FtpReplyReader reader;
    std::vector<int32_t> acted;
    const auto act = [&](const FtpReplyLine& line) {
        acted.push_back(line.code);
        return line.code < 400;
    };
    // After the refusal the rest of the arrival is not acted on, but its unfinished line and its open
    // multi-line reply carry over, so the next arrival starts where the server left off.
    EXPECT_TRUE(TakeReplyLines(&reader, "200 ok\r\n450 busy\r\n226-a\r\n226 done\r\n150-x\r\n15", act));
    EXPECT_TRUE(TakeReplyLines(&reader, "0 y\r\n", act));
    EXPECT_EQ(acted, (std::vector<int32_t>{200, 450, 150}));
}

TEST(FtpReplyReaderTest, ALineLongerThanAnyReplyEndsTheReading) {
    struct Case {
        const char* name;
        std::vector<std::string> arrivals;
        bool within;
    };
    const std::string longest(kMaxReplyLineLength - 4, 'x');
    const Case cases[] = {
        {"longest line", {"220 " + longest + "\r\n"}, true},
        {"longest line with its CR LF apart", {"220 " + longest + "\r", "\n"}, true},
        {"one byte more", {"220 " + longest + "x\r\n"}, false},
        {"in pieces", {"220 " + longest, "x", "\r\n"}, false},
        {"one large arrival without a line end", {std::string(size_t{1} << 24, '1')}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool within = false;
        std::vector<std::string> arrivals = c.arrivals;
        arrivals.push_back("200 after\r\n");
        const std::string replies = Read(arrivals, &within);
        EXPECT_EQ(within, c.within);
        // Once a line has run past the bound, nothing more is read, even a proper reply.
        EXPECT_EQ(replies.find("200 after") != std::string::npos, c.within);
    }
    FtpReplyReader reader;
    TakeReplyLines(&reader, std::string(size_t{1} << 24, '1'), [](const FtpReplyLine&) { return true; });
    EXPECT_LE(reader.unfinished.capacity(), kMaxReplyLineLength + 1);
}

TEST(FtpReplyReaderTest, PassiveReply) {
    struct Case {
        const char* text;
        bool ok;
        const char* address;
        int32_t port;
    };
    const Case cases[] = {
        {"Entering Passive Mode (127,0,0,1,4,1).", true, "127.0.0.1", 1025},
        {"=(10, 1 ,2,3,255,255)", true, "10.1.2.3", 65535},
        {"Entering Passive Mode 127,0,0,1,4,1", false, "", 0},
        {"(127,0,0,1,256,1)", false, "", 0},
        {"(127,0,0,1,4)", false, "", 0},
        {"(99999999999999999999,0,0,1,4,1)", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string address;
        int32_t port = 0;
        EXPECT_EQ(ParsePassiveReply(c.text, &address, &port), c.ok);
        if (c.ok) {
            EXPECT_EQ(address, c.address);
            EXPECT_EQ(port, c.port);
        }
    }
}

// The size in a 213 reply to SIZE, as RFC 3659 writes it: the digits the text opens with, alone or
// before other words. A text that gives no size so is no size, which leaves an upload's 226 standing.
TEST(FtpReplyReaderTest, SizeReply) {
    struct Case {
        const char* text;
        int64_t size;
    };
    const Case cases[] = {
        {"35642", 35642},
        {"0", 0},
        {"999999999999999999", 999999999999999999},
        {"35642 bytes", 35642},
        {"35642\tbytes", 35642},
        {"", -1},
        {"bytes: 35642", -1},
        {"-1", -1},
        {"1e5", -1},
        {"35642bytes", -1},
        {"9999999999999999999", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseSizeReply(c.text), c.size);
    }
}

}  // namespace
