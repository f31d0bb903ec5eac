// A body read entry by entry gives the same entries whatever part of it is held or allowed: the
// reader takes fields straight from the bytes in hand while they last and one by one beyond them, so a
// body cut short by the end of the bytes held or by the read budget at any byte reads every entry
// before the cut as the whole body does, with the file, the budget and the generator left where they
// are, and refuses the entry the cut falls in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_document/file_errors.h"
#include "layout_document/file_primitives.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_file_fixture.h"
#include "sheet_builder.h"
#include "tests/support/file_bytes.h"

namespace wiremill {
using namespace sheet_builder;
using namespace schematic_fixture;

namespace {

constexpr size_t kBodyStart = 32;
constexpr size_t kSeedAt = 26;

uint16_t SeedOf(const std::string& bytes) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[kSeedAt]) | (static_cast<uint8_t>(bytes[kSeedAt + 1]) << 8));
}

// One entry as read: its frame, bounds and sheet name, and where the file, the budget and the
// generator stood after it.
struct EntryRead {
    std::string Text;
    size_t End = 0;
    friend bool operator==(const EntryRead&, const EntryRead&) = default;
};

struct BodyRead {
    std::vector<EntryRead> Entries;  // those read with 0
    int16_t LastCode = 0;            // the code that ended the reading (0 at the end of the body)
    bool EndMarkRead = false;
    std::string Sheet;  // the entries put in a fresh sheet, every record's fields
};

// Reads the body from `bytes` [kBodyStart, heldEnd) with the budget given, entry by entry until the
// end of the body or a refusal.
BodyRead ReadBody(const std::string& bytes, size_t heldEnd, int32_t budget) {
    StartSchematic();
    BinaryFile file;
    file.ForReading = true;
    file.Held = reinterpret_cast<const uint8_t*>(bytes.data()) + kBodyStart;
    file.HeldSize = heldEnd - kBodyStart;
    FileIO().BytesLeft = budget;
    FileIO().ScrambleState = SeedOf(bytes);
    BodyRead read;
    for (;;) {
        ReadEntry e;
        read.LastCode = ReadLayoutEntryFromFile(file, &e);
        if (read.LastCode != FileError::Ok) break;
        if (e.EndOfBody) {
            read.EndMarkRead = e.Entry.Kind == kEndOfBodyKind;
            break;
        }
        const std::string text = std::to_string(e.Slot) + " " + std::to_string(e.Entry.Kind) + " " + e.SheetName +
                                 " state " + std::to_string(FileIO().ScrambleState) + " left " +
                                 std::to_string(FileIO().BytesLeft - (budget - static_cast<int32_t>(file.BufferPos)));
        read.Entries.push_back({text, file.BufferPos});
        if (e.Entry.Kind != kSheetHeaderKind && e.Entry.Kind != SchematicItemKind::Free) SetLayoutEntryAt(e.Entry, e.Slot);
    }
    read.Sheet = DumpSheet();
    return read;
}

class SchematicFileCuts : public SchematicFileTest {};

TEST_F(SchematicFileCuts, ABodyCutAnywhereReadsEveryEntryBeforeTheCutAsTheWholeBodyDoes) {
    // Every kind of entry, with strings of the longest kind (255 bytes): a record of three of them
    // takes more generator words than the reader holds at once.
    const std::string longText(255, 'W');
    AddTestBorder({{0, 0}, {4000, 0}, {4000, 3000}});
    std::vector<int32_t> pins;
    AddComponent(longText, longText, {{1, "A"}, {-32768, longText}}, 100, &pins);
    PadRecordAt(EntryAt(pins[1]).RecordIndex).SymbolNetName = longText;
    const int32_t corner = AddTestCorner(700, 900);
    AddTestWire(pins[0], corner);
    AddTestText(50, 60, longText, 70, 2, 2);
    AddTestRect(-10, -20, 30, 40);
    AddTestLine(1, 2, -3, -4);
    AddTestArc(500, 600, 70, 4, 3);
    const std::string bytes = ReadFileBytes(Save());
    const auto bodyEnd = static_cast<size_t>(static_cast<uint8_t>(bytes[28]) | (static_cast<uint8_t>(bytes[29]) << 8) |
                                             (static_cast<uint8_t>(bytes[30]) << 16)) -
                         1;

    const BodyRead whole = ReadBody(bytes, bytes.size(), static_cast<int32_t>(bytes.size() - kBodyStart));
    ASSERT_EQ(whole.LastCode, FileError::Ok);
    ASSERT_TRUE(whole.EndMarkRead);
    ASSERT_EQ(whole.Entries.back().End + 4, bodyEnd - kBodyStart);

    for (size_t cut = kBodyStart; cut <= bodyEnd; ++cut) {
        SCOPED_TRACE(cut);
        const size_t allowed = cut - kBodyStart;
        // The entries wholly before the cut; the next one is refused (the end mark alone may stand at
        // it), or, when the budget leaves fewer than 3 bytes at an entry's start, the body ends there.
        size_t complete = 0;
        while (complete < whole.Entries.size() && whole.Entries[complete].End <= allowed) ++complete;
        const std::vector<EntryRead> expected(whole.Entries.begin(), whole.Entries.begin() + static_cast<ptrdiff_t>(complete));
        const size_t nextStart = complete == 0 ? 0 : whole.Entries[complete - 1].End;
        const bool markFits = complete == whole.Entries.size() && allowed >= nextStart + 4;

        const BodyRead held = ReadBody(bytes, cut, 1 << 30);
        EXPECT_EQ(held.Entries, expected) << "bytes held up to the cut";
        EXPECT_EQ(held.EndMarkRead, markFits);
        EXPECT_EQ(held.LastCode, markFits ? FileError::Ok : FileError::NotValid);

        const BodyRead budgeted = ReadBody(bytes, bytes.size(), static_cast<int32_t>(allowed));
        EXPECT_EQ(budgeted.Entries, expected) << "budget ending at the cut";
        EXPECT_EQ(budgeted.EndMarkRead, markFits);
        const bool endsUnmarked = !markFits && allowed - nextStart < 3;
        EXPECT_EQ(budgeted.LastCode, markFits || endsUnmarked ? FileError::Ok : FileError::NotValid);

        if (complete > 0 && (markFits || whole.Entries[complete - 1].End == allowed)) {
            EXPECT_EQ(held.Sheet, budgeted.Sheet);
            if (markFits) {
                EXPECT_EQ(held.Sheet, whole.Sheet);
            }
        }
    }
}

}  // namespace
}  // namespace wiremill
