// Field primitives: widths and byte order, the read budget, string filtering and the scrambling
// generator that every binary file of both programs depends on.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "layout_document/file_errors.h"
#include "layout_document/file_primitives.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

class FilePrimitivesTest : public ::testing::Test {
   protected:
    void SetUp() override { InitFileIO(); }
    void TearDown() override {
        CloseBinaryFile(&file_);
        InitFileIO();
    }

    // Runs `write` on a fresh file and returns the bytes it left there.
    Bytes Written(const std::function<void(BinaryFile&)>& write) {
        const std::string path = folder_.File("written.bin");
        BinaryFile out;
        EXPECT_EQ(OpenBinaryFileForWriting(path, &out), 0);
        write(out);
        EXPECT_EQ(CloseBinaryFile(&out), 0);
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Opens a file holding `bytes` for reading, with a budget of `budget` bytes (-1: the length).
    BinaryFile& ReadFrom(const Bytes& bytes, int32_t budget = -1) {
        const std::string path = folder_.File("read.bin");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        CloseBinaryFile(&file_);
        EXPECT_EQ(OpenBinaryFileForReading(path, &file_), 0);
        FileIO().BytesLeft = budget < 0 ? GetBinaryFileLength(file_) : budget;
        return file_;
    }

    TempFolder folder_;
    BinaryFile file_;
};

TEST(ScrambleGeneratorTest, NonzeroStatesRunThroughEveryNonzeroWordBeforeRepeating) {
    EXPECT_EQ(NextScrambleWord(0), 0);
    uint16_t state = 1;
    int outputs = 0;
    do {
        state = NextScrambleWord(state);
        ++outputs;
        ASSERT_NE(state, 0);
    } while (state != 1 && outputs <= 65535);
    EXPECT_EQ(outputs, 65535);
}

TEST(ScrambleGeneratorTest, TheTableGivesTheStepByStepWordForEveryState) {
    for (uint32_t state = 0; state < 65536; ++state) {
        const auto s = static_cast<uint16_t>(state);
        ASSERT_EQ(NextScrambleWord(s), StepScrambleGenerator(s)) << "state " << state;
    }
}

// The words worked out several steps at once are the words of single steps, for runs that end between
// two such groups too; and scrambled fields take one word each, also after a header sets the state.
TEST(ScrambleGeneratorTest, WordsWorkedOutAheadAreTheSingleStepWords) {
    for (const size_t count : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{7}, size_t{65537}}) {
        for (const uint16_t start : {uint16_t{0}, uint16_t{1}, uint16_t{0x8000}, uint16_t{12345}}) {
            std::vector<uint16_t> words(count);
            FillScrambleWords(start, words.data(), count);
            uint16_t state = start;
            for (size_t i = 0; i < count; ++i) {
                state = NextScrambleWord(state);
                ASSERT_EQ(words[i], state) << "count " << count << ", start " << start << ", word " << i;
            }
        }
    }
}

// A jump of any length lands where stepping word by word does: the start of a piece of a file read or
// written side by side with the others.
TEST(ScrambleGeneratorTest, AJumpLandsWhereTheStepsDo) {
    std::vector<uint16_t> run(3 * kScramblePeriod);
    for (const uint16_t start : {uint16_t{1}, uint16_t{0xBEEF}, uint16_t{0x8000}}) {
        uint16_t state = start;
        for (uint16_t& word : run) word = state = NextScrambleWord(state);
        for (const uint64_t words : {uint64_t{0}, uint64_t{1}, uint64_t{2}, uint64_t{17}, uint64_t{4096},
                                     uint64_t{65534}, uint64_t{65535}, uint64_t{65536}, uint64_t{131071},
                                     uint64_t{196604}}) {
            const uint16_t expected = words == 0 ? start : run[words - 1];
            ASSERT_EQ(ScrambleStateAfter(start, words), expected) << "start " << start << ", words " << words;
            ASSERT_EQ(ApplyScrambleTables(ScrambleTablesFor(static_cast<uint32_t>(words)), start), expected)
                << "start " << start << ", words " << words;
        }
    }
    EXPECT_EQ(ScrambleStateAfter(0, 12345), 0);
}

TEST_F(FilePrimitivesTest, EachScrambledFieldTakesTheNextWordAfterAnySeed) {
    uint16_t state = 77;
    const Bytes bytes = Written([&](BinaryFile& out) {
        FileIO().ScrambleState = 77;
        for (int i = 0; i < 300; ++i) {
            if (i == 30 || i == 200) {
                state = static_cast<uint16_t>(9 + i);  // a header's seed
                FileIO().ScrambleState = state;
            }
            state = NextScrambleWord(state);
            ASSERT_EQ(WriteInt16ToFile(out, 0, kTrue), 0);
            ASSERT_EQ(FileIO().ScrambleState, state) << "field " << i;
        }
    });
    ASSERT_EQ(bytes.size(), 600u);
    state = 77;
    for (int i = 0; i < 300; ++i) {
        if (i == 30 || i == 200) state = static_cast<uint16_t>(9 + i);
        state = NextScrambleWord(state);
        ASSERT_EQ(bytes[2 * i] | (bytes[2 * i + 1] << 8), state) << "field " << i;
    }
}

TEST_F(FilePrimitivesTest, FieldsAreLittleEndianAndCutToTheirWidth) {
    struct Case {
        const char* name;
        std::function<int16_t(BinaryFile&)> write;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {"byte 300 keeps its low byte", [](BinaryFile& f) { return WriteByteToFile(f, 300, 0); }, {44}},
        {"int16 -2", [](BinaryFile& f) { return WriteInt16ToFile(f, -2, 0); }, {0xFE, 0xFF}},
        {"int16 70000 keeps 16 bits",
         [](BinaryFile& f) { return WriteInt16ToFile(f, 70000, 0); },
         {0x70, 0x11}},
        {"uint24", [](BinaryFile& f) { return WriteUInt24ToFile(f, 0x123456, 0); }, {0x56, 0x34, 0x12}},
        {"int24 -1", [](BinaryFile& f) { return WriteInt24ToFile(f, -1, 0); }, {0xFF, 0xFF, 0xFF}},
        {"int32", [](BinaryFile& f) { return WriteInt32ToFile(f, 0x12345678, 0); }, {0x78, 0x56, 0x34, 0x12}},
        {"point x then y",
         [](BinaryFile& f) {
             return WritePointToFile(f, Point{1, -2}, 0);
         },
         {0x01, 0x00, 0x00, 0xFE, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t code = -1;
        EXPECT_EQ(Written([&](BinaryFile& f) { code = c.write(f); }), c.expected);
        EXPECT_EQ(code, 0);
    }
}

TEST_F(FilePrimitivesTest, ReadsWidenBytesAndSignExtendTwentyFourBits) {
    int16_t small = 0;
    int32_t value = 0;
    EXPECT_EQ(ReadByteFromFile(ReadFrom({0xFF}), &small, 0), 0);
    EXPECT_EQ(small, 255);
    EXPECT_EQ(ReadInt16FromFile(ReadFrom({0x00, 0x80}), &small, 0), 0);
    EXPECT_EQ(small, -32768);
    EXPECT_EQ(ReadInt24FromFile(ReadFrom({0xFF, 0xFF, 0xFF}), &value, 0), 0);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(ReadUInt24FromFile(ReadFrom({0xFF, 0xFF, 0xFF}), &value, 0), 0);
    EXPECT_EQ(value, 16777215);
    EXPECT_EQ(ReadInt24FromFile(ReadFrom({0x00, 0x00, 0x80}), &value, 0), 0);
    EXPECT_EQ(value, -8388608);
    EXPECT_EQ(ReadInt24FromFile(ReadFrom({0xFF, 0xFF, 0x7F}), &value, 0), 0);
    EXPECT_EQ(value, 8388607);
    EXPECT_EQ(ReadInt32FromFile(ReadFrom({0xFE, 0xFF, 0xFF, 0xFF}), &value, 0), 0);
    EXPECT_EQ(value, -2);
    Point p;
    EXPECT_EQ(ReadPoint32FromFile(ReadFrom({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), &p, 0), 0);
    EXPECT_EQ(p, (Point{1, -1}));
    EXPECT_EQ(ReadPointFromFile(ReadFrom({2, 0, 0, 0xFD, 0xFF, 0xFF}), &p, 0), 0);
    EXPECT_EQ(p, (Point{2, -3}));
    EXPECT_EQ(FileIO().BytesLeft, 0);
}

TEST_F(FilePrimitivesTest, TooSmallABudgetReadsNothingAndLeavesTheGeneratorAlone) {
    struct Case {
        const char* name;
        int32_t width;
        std::function<int16_t(BinaryFile&)> read;
    };
    int16_t small = 0;
    int32_t value = 0;
    Point point;
    const std::vector<Case> cases = {
        {"byte", 1, [&](BinaryFile& f) { return ReadByteFromFile(f, &small, -1); }},
        {"int16", 2, [&](BinaryFile& f) { return ReadInt16FromFile(f, &small, -1); }},
        {"uint24", 3, [&](BinaryFile& f) { return ReadUInt24FromFile(f, &value, -1); }},
        {"int24", 3, [&](BinaryFile& f) { return ReadInt24FromFile(f, &value, -1); }},
        {"int32", 4, [&](BinaryFile& f) { return ReadInt32FromFile(f, &value, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryFile& f = ReadFrom({1, 2, 3, 4, 5, 6, 7, 8}, c.width - 1);
        FileIO().ScrambleState = 4321;
        EXPECT_EQ(c.read(f), FileError::EndOfData);
        EXPECT_EQ(FileIO().BytesLeft, c.width - 1);
        EXPECT_EQ(FileIO().ScrambleState, 4321);
        EXPECT_EQ(GetBinaryFilePosition(f), 0);
    }

    // With one byte left an int16 fails and a byte still succeeds.
    BinaryFile& f = ReadFrom({0x41, 0x42}, 1);
    EXPECT_EQ(ReadInt16FromFile(f, &small, 0), FileError::EndOfData);
    EXPECT_EQ(ReadByteFromFile(f, &small, 0), 0);
    EXPECT_EQ(small, 0x41);
    EXPECT_EQ(FileIO().BytesLeft, 0);

    // A point whose y does not fit keeps its x and reports the end.
    point = Point{};
    EXPECT_EQ(ReadPointFromFile(ReadFrom({5, 0, 0, 1, 2}), &point, 0), FileError::EndOfData);
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(FileIO().BytesLeft, 2);
}

TEST_F(FilePrimitivesTest, AFileShorterThanItsBudgetEndsTheData) {
    int32_t value = 77;
    BinaryFile& f = ReadFrom({1, 2}, 100);
    EXPECT_EQ(ReadInt32FromFile(f, &value, 0), FileError::EndOfData);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(FileIO().BytesLeft, 0);
}

TEST_F(FilePrimitivesTest, StringsAreWrittenAsWindows1252CodesAndReadBackWithoutControlCodes) {
    // "A", a tab and "é": count 3, then the three codes.
    const Bytes bytes = Written([](BinaryFile& f) { EXPECT_EQ(WriteStringToFile(f, "A\t\xC3\xA9", 0), 0); });
    EXPECT_EQ(bytes, (Bytes{3, 0, 0x41, 0, 0x09, 0, 0xE9, 0}));
    std::string text = "old";
    EXPECT_EQ(ReadStringFromFile(ReadFrom(bytes), &text, 0), 0);
    EXPECT_EQ(text, "A\xC3\xA9");

    struct Case {
        const char* name;
        std::string text;
        Bytes codes;
    };
    const std::vector<Case> cases = {
        {"plain ASCII", "R1 ~", {'R', '1', ' ', '~'}},
        {"euro and quotes from the 0x80 row", "\xE2\x82\xAC\xE2\x80\x9C", {0x80, 0x93}},
        {"Latin-1 letters", "\xC3\x9F\xC3\xBF", {0xDF, 0xFF}},
        {"no code in the page", "\xE6\x97\xA5x", {'?', 'x'}},
        {"bytes that are not UTF-8", "a\xFF\xC3", {'a', '?', '?'}},
        {"overlong form", "\xC0\xAF", {'?', '?'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextToWindows1252(c.text), c.codes);
    }
    // The characters of the code page come back as they were written.
    for (const std::string& original : {std::string("10\xC2\xB5" "F"), std::string("\xC3\x98" "3"),
                                        std::string("/home/jos\xC3\xA9/board.sch"),
                                        std::string("\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC5\xB8 \xC3\xBF")}) {
        SCOPED_TRACE(original);
        const Bytes written = Written([&](BinaryFile& f) { EXPECT_EQ(WriteStringToFile(f, original, 0), 0); });
        EXPECT_EQ(ReadStringFromFile(ReadFrom(written), &text, 0), 0);
        EXPECT_EQ(text, original);
    }
}

TEST_F(FilePrimitivesTest, StringReadsStopAtNegativeCountsAndAtTheEndOfData) {
    std::string text = "old";
    BinaryFile& f = ReadFrom({0xFE, 0xFF, 0x41, 0x00});
    EXPECT_EQ(ReadStringFromFile(f, &text, 0), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(FileIO().BytesLeft, 2);

    // Count 5 with two characters present: the two are kept.
    EXPECT_EQ(ReadStringFromFile(ReadFrom({5, 0, 'A', 0, 'B', 0}), &text, 0), FileError::EndOfData);
    EXPECT_EQ(text, "AB");

    // Control codes, the codes the page leaves undefined and codes above 255 are dropped; 127 and the
    // page's characters from 128 on are kept.
    EXPECT_EQ(ReadStringFromFile(ReadFrom({5, 0, 31, 0, 127, 0, 0x80, 0, 0x81, 0, 0x20, 0x01}), &text, 0), 0);
    EXPECT_EQ(text, "\x7F\xE2\x82\xAC");

    EXPECT_EQ(ReadByteStringFromFile(ReadFrom({4, 'a', 0x01, 0xE9, 'b'}), &text, 0), 0);
    EXPECT_EQ(text, "a\xC3\xA9" "b");
    EXPECT_EQ(ReadByteStringFromFile(ReadFrom({3, 'x'}), &text, 0), FileError::EndOfData);
    EXPECT_EQ(text, "x");
}

TEST_F(FilePrimitivesTest, ScrambledWordsMeetTheFieldBytesInTheirOrder) {
    const uint16_t seed = 1234;
    const uint16_t w1 = NextScrambleWord(seed);
    const uint16_t w2 = NextScrambleWord(w1);
    const uint16_t w3 = NextScrambleWord(w2);
    FileIO().ScrambleState = seed;
    const Bytes bytes = Written([](BinaryFile& f) {
        WriteInt24ToFile(f, 0x000000, -1);  // two words
        WriteInt16ToFile(f, 0x0000, 0);     // plain: no word
        WriteByteToFile(f, 0x00, 1);        // one word
    });
    EXPECT_EQ(bytes, (Bytes{static_cast<uint8_t>(w2), static_cast<uint8_t>(w2 >> 8), static_cast<uint8_t>(w1),
                            0, 0, static_cast<uint8_t>(w3)}));
    EXPECT_EQ(FileIO().ScrambleState, w3);
}

TEST_F(FilePrimitivesTest, ScrambledFieldsReadBackFromTheSameSeed) {
    const auto writeAll = [](BinaryFile& f) {
        WriteByteToFile(f, 200, 1);
        WriteInt16ToFile(f, -12345, 1);
        WriteUInt24ToFile(f, 16777215, 0);
        WriteInt24ToFile(f, -8388608, 1);
        WriteInt32ToFile(f, -2000000000, 1);
        WritePointToFile(f, Point{-500, 8388607}, 1);
        WriteStringToFile(f, "U1 74HC00", 1);
    };
    FileIO().ScrambleState = 0;
    const Bytes plain = Written(writeAll);
    FileIO().ScrambleState = 31999;
    const Bytes scrambled = Written(writeAll);
    EXPECT_NE(scrambled, plain);

    BinaryFile& f = ReadFrom(scrambled);
    FileIO().ScrambleState = 31999;
    // Read twice from a saved state, bytes left and position, as the readers of older formats do.
    const FileIOState saved = FileIO();
    const int64_t start = GetBinaryFilePosition(f);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        FileIO() = saved;
        ASSERT_TRUE(SetBinaryFilePosition(f, start));
        int16_t b = 0, i16 = 0;
        int32_t u24 = 0, i24 = 0, i32 = 0;
        Point p;
        std::string text;
        EXPECT_EQ(ReadByteFromFile(f, &b, 1), 0);
        EXPECT_EQ(ReadInt16FromFile(f, &i16, 1), 0);
        EXPECT_EQ(ReadUInt24FromFile(f, &u24, 0), 0);
        EXPECT_EQ(ReadInt24FromFile(f, &i24, 1), 0);
        EXPECT_EQ(ReadInt32FromFile(f, &i32, 1), 0);
        EXPECT_EQ(ReadPointFromFile(f, &p, 1), 0);
        EXPECT_EQ(ReadStringFromFile(f, &text, 1), 0);
        EXPECT_EQ(b, 200);
        EXPECT_EQ(i16, -12345);
        EXPECT_EQ(u24, 16777215);
        EXPECT_EQ(i24, -8388608);
        EXPECT_EQ(i32, -2000000000);
        EXPECT_EQ(p, (Point{-500, 8388607}));
        EXPECT_EQ(text, "U1 74HC00");
        EXPECT_EQ(FileIO().BytesLeft, 0);
    }
}

// A file larger than what one read takes in: fields written past the first flush of gathered bytes
// and read across the edge of the bytes held, forward and after a move back, come out as written.
TEST_F(FilePrimitivesTest, FieldsCrossTheEdgeOfTheBytesHeldInMemory) {
    const int32_t words = static_cast<int32_t>(kBinaryFileWindowBytes / 4) + 3;
    const std::string path = folder_.File("large.bin");
    BinaryFile out;
    ASSERT_EQ(OpenBinaryFileForWriting(path, &out), 0);
    WriteByteToFile(out, 0x5A, 0);  // every later word straddles the window's edge once
    for (int32_t i = 0; i < words; ++i) ASSERT_EQ(WriteInt32ToFile(out, i * 7, 0), 0);
    ASSERT_EQ(CloseBinaryFile(&out), 0);

    BinaryFile& f = file_;
    ASSERT_EQ(OpenBinaryFileForReading(path, &f), 0);
    FileIO().BytesLeft = GetBinaryFileLength(f);
    ASSERT_EQ(FileIO().BytesLeft, 1 + 4 * words);
    int16_t first = 0;
    ASSERT_EQ(ReadByteFromFile(f, &first, 0), 0);
    EXPECT_EQ(first, 0x5A);
    int32_t value = 0;
    int32_t wrong = 0;
    for (int32_t i = 0; i < words; ++i) {
        ASSERT_EQ(ReadInt32FromFile(f, &value, 0), 0);
        wrong += value != i * 7;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(ReadByteFromFile(f, &first, 0), FileError::EndOfData);

    ASSERT_TRUE(SetBinaryFilePosition(f, 1 + 4 * 5));
    FileIO().BytesLeft = 8;
    ASSERT_EQ(ReadInt32FromFile(f, &value, 0), 0);
    EXPECT_EQ(value, 35);
    EXPECT_EQ(GetBinaryFilePosition(f), 1 + 4 * 6);
    std::remove(path.c_str());
}

TEST_F(FilePrimitivesTest, ReadingOneFieldWithTheWrongWidthShiftsTheLaterWords) {
    FileIO().ScrambleState = 777;
    const Bytes bytes = Written([](BinaryFile& f) {
        WriteInt32ToFile(f, 1000, 1);
        WriteInt16ToFile(f, 42, 1);
        WriteInt16ToFile(f, 43, 1);
    });
    BinaryFile& f = ReadFrom(bytes);
    FileIO().ScrambleState = 777;
    int32_t wide = 0;
    int16_t narrow = 0, first = 0, second = 0;
    // Same four bytes, but three words instead of two.
    EXPECT_EQ(ReadUInt24FromFile(f, &wide, 1), 0);
    EXPECT_EQ(ReadByteFromFile(f, &narrow, 1), 0);
    EXPECT_EQ(ReadInt16FromFile(f, &first, 1), 0);
    EXPECT_EQ(ReadInt16FromFile(f, &second, 1), 0);
    EXPECT_FALSE(first == 42 && second == 43);
}

TEST_F(FilePrimitivesTest, SeedZeroStoresScrambledFieldsPlain) {
    FileIO().ScrambleState = 0;
    const Bytes bytes = Written([](BinaryFile& f) {
        WriteInt16ToFile(f, 0x1234, 1);
        WriteInt32ToFile(f, 0x01020304, 1);
    });
    EXPECT_EQ(bytes, (Bytes{0x34, 0x12, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(FileIO().ScrambleState, 0);
}

TEST_F(FilePrimitivesTest, FailedWritesReturn104) {
    BinaryFile closed;
    EXPECT_EQ(WriteInt16ToFile(closed, 1, 0), FileError::WriteFailed);
    EXPECT_EQ(WriteStringToFile(closed, "abc", 0), FileError::WriteFailed);

    // A scrambled write that fails has still stepped the generator.
    BinaryFile& readOnly = ReadFrom({1, 2, 3});
    FileIO().ScrambleState = 99;
    EXPECT_EQ(WriteInt24ToFile(readOnly, 5, 1), FileError::WriteFailed);
    EXPECT_EQ(FileIO().ScrambleState, NextScrambleWord(NextScrambleWord(99)));

    // A full disk shows when the buffered bytes are written out at the close.
    BinaryFile full;
    if (OpenBinaryFileForWriting("/dev/full", &full) == 0) {
        WriteInt32ToFile(full, 1, 0);
        EXPECT_EQ(CloseBinaryFile(&full), FileError::WriteFailed);
    }
    BinaryFile missing;
    EXPECT_EQ(OpenBinaryFileForReading(folder_.File("none.bin"), &missing), FileError::CannotOpen);
}

// Names compare by their capitals on the Windows-1252 page: every letter the page pairs with a capital
// maps to it, and nothing else moves (the sign-like codes, the letters without a capital on the page).
TEST(UpperCaseByCodePage, EveryCodeOfThePage) {
    std::vector<uint8_t> expected(256);
    for (int c = 0; c < 256; ++c) expected[c] = static_cast<uint8_t>(c);
    for (int c = 'a'; c <= 'z'; ++c) expected[c] = static_cast<uint8_t>(c - 32);
    for (int c = 0xE0; c <= 0xFE; ++c) expected[c] = static_cast<uint8_t>(c - 32);
    expected[0xF7] = 0xF7;  // division sign; 0xD7, the multiplication sign, is no capital either
    expected[0x9A] = 0x8A;  // s caron
    expected[0x9C] = 0x8C;  // oe
    expected[0x9E] = 0x8E;  // z caron
    expected[0xFF] = 0x9F;  // y diaeresis
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(UpperCaseWindows1252Code(static_cast<uint8_t>(c)), expected[c]);
    }
}

TEST(UpperCaseByCodePage, TextsInBothForms) {
    const struct {
        const char* name;
        std::string codes;  // Windows-1252, one a byte
        std::string codesUpper;
        std::string text;  // the same as UTF-8
        std::string textUpper;
    } cases[] = {
        {"ASCII", "Net_a1", "NET_A1", "Net_a1", "NET_A1"},
        {"accented small letters", "N\xE9t \xE0\xFE", "N\xC9T \xC0\xDE", "N\u00E9t \u00E0\u00FE",
         "N\u00C9T \u00C0\u00DE"},
        {"the letters of 0x80 to 0x9F", "\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F", "\u0161\u0153\u017E\u00FF",
         "\u0160\u0152\u017D\u0178"},
        {"no capital on the page", "\xB5\xDF\xF7\x80", "\xB5\xDF\xF7\x80", "\u00B5\u00DF\u00F7\u20AC",
         "\u00B5\u00DF\u00F7\u20AC"},
        {"capitals stay", "R\xC9Z", "R\xC9Z", "R\u00C9Z", "R\u00C9Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpperCaseWindows1252(c.codes), c.codesUpper);
        EXPECT_EQ(UpperCaseText(c.text), c.textUpper);
        EXPECT_TRUE(IsSameTextIgnoringCase(c.text, c.textUpper));
    }
    // Characters off the page and bytes that are not UTF-8 are kept as they are, so two of them never
    // meet as one "?".
    EXPECT_EQ(UpperCaseText("\u03C9\u0436x\xE9\xFF"), "\u03C9\u0436X\xE9\xFF");
    EXPECT_FALSE(IsSameTextIgnoringCase("\u03C9", "\u0436"));
    EXPECT_FALSE(IsSameTextIgnoringCase("R\u00E91", "R\u00EA1"));
}

}  // namespace
