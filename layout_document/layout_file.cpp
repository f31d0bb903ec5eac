#include "layout_document/layout_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <cstdio>
#include <thread>
#include <vector>

#include "layout_document/board_settings.h"
#include "layout_document/dense_entry_numbers.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/geometry.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_rect.h"
#include "layout_document/layout_file_read_pieces.h"
#include "layout_document/layout_file_records.h"
#include "layout_document/layout_file_write_pieces.h"
#include "layout_document/legacy_component_expansion.h"
#include "layout_document/legacy_footprint_catalogue.h"
#include "layout_document/legacy_footprints.h"
#include "layout_document/new_layout.h"
#include "layout_document/old_layout_formats.h"
#include "layout_document/program_roles.h"
#include "layout_document/safe_file_write.h"
#include "layout_document/undo.h"
#include "platform/random.h"

namespace {

constexpr int16_t kPlain = kFalse;
constexpr int16_t kScrambled = kTrue;
constexpr int32_t kReservedZeroWords = 7;
constexpr int32_t kReservedMinusOneWords = 8;
constexpr int32_t kReservedStrings = 6;
constexpr int32_t kReservedRowsAtMost = int32_t{1} << 21;

bool g_groupsUndone = false;
std::vector<DroppedFileRow> g_droppedRows;

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

int16_t WriteLayoutFileBody(BinaryFile& file, const std::string& targetPath) {
    int16_t code = WriteLayoutFileHeader(file, targetPath);
    return code != FileError::Ok ? code : WriteLayoutEntries(file);
}

// Writes the layout into a temporary file beside the target and moves it over the target. On any
// failure the temporary file is removed and the target is as it was.
int16_t WriteLayoutFileSafely(const std::string& documentPath) {
    return WriteFileSafely(documentPath,
                           [&](BinaryFile& file) { return WriteLayoutFileBody(file, documentPath); });
}

int16_t ReadOpenLayoutFile(BinaryFile& file, const std::string& path);

// The layout left after a refused read: a new layout, in a table no larger than a new layout needs,
// however far the refused file made it grow.
int16_t FailRead(BinaryFile* file, int16_t code) {
    CloseBinaryFile(file);
    ClearLayout();
    InitLayoutTable();
    NewLayout();
    CallSetBusyCursor(kFalse);
    return code;
}

}  // namespace

int16_t SaveLayoutFile(const std::string& path) {
    CallSetBusyCursor(kTrue);
    const int16_t code = WriteLayoutFileSafely(path);
    if (code != FileError::Ok) {
        CallSetBusyCursor(kFalse);
        return code;
    }
    Document().FilePath = path;
    CallSetMainWindowCaption(path);
    CallAddFileToRecentList(path);
    CallUpdateRecentFileMenu();
    ClearUndoList();
    Document().Modified = kFalse;
    CallSetBusyCursor(kFalse);
    return FileError::Ok;
}

int16_t WriteLayoutFileToPath(const std::string& path) {
    BinaryFile file;
    if (OpenBinaryFileForWriting(path, &file) != FileError::Ok) return FileError::CannotOpen;
    const int16_t code = WriteLayoutFileBody(file, path);
    const int16_t closeCode = CloseBinaryFile(&file);
    return code != FileError::Ok ? code : closeCode;
}

int16_t WriteLayoutFileHeader(BinaryFile& file, const std::string& targetPath) {
    const int32_t version = GetProgramVersionNumber();
    const BoardSettings& board = Board();
    int16_t code = WriteInt32ToFile(file, kLayoutFileMagic, kPlain);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, version / 1000000, kPlain);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, version / 1000 % 1000, kPlain);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, version % 1000, kPlain);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, kLayoutFileFormat, kPlain);
    const int32_t seed = platform::RandomFromClock(1, 32000);
    FileIO().ScrambleState = static_cast<uint16_t>(seed);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, seed, kPlain);
    if (code == FileError::Ok) code = WritePointToFile(file, board.UserOrigin, kScrambled);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, board.CopperLayers, kScrambled);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, board.TraceClearance, kScrambled);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, board.PadClearance, kScrambled);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, board.ViaDiameter, kScrambled);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, board.ViaHole, kScrambled);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, board.PlanesLocked != 0 ? 1 : 0, kScrambled);
    // A linked file in the layout's own folder is kept by name, so the two can move together.
    std::string link = board.LinkPath;
    if (!link.empty() && EqualIgnoringCase(GetDirectoryOfPath(link), GetDirectoryOfPath(targetPath)))
        link = GetFileNameOfPath(link);
    if (code == FileError::Ok) code = WriteStringToFile(file, link, kScrambled);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, board.LinkType, kScrambled);
    for (int32_t i = 0; i < kReservedZeroWords && code == FileError::Ok; ++i)
        code = WriteInt16ToFile(file, 0, kScrambled);
    for (int32_t i = 0; i < kReservedMinusOneWords && code == FileError::Ok; ++i)
        code = WriteInt16ToFile(file, -1, kScrambled);
    for (int32_t i = 0; i < kReservedStrings && code == FileError::Ok; ++i)
        code = WriteStringToFile(file, "", kScrambled);
    return code;
}

int16_t WriteLayoutEntries(BinaryFile& file) {
    const int32_t highest = LayoutHighestUsed();
    int32_t used = 0;
    for (int32_t i = 1; i <= highest; ++i) used += LayoutEntryAt(i).Kind != ItemKind::Free ? 1 : 0;
    std::optional<SavedEntryNumbers> numbers;
    if (NeedsDenseEntryNumbers(highest, used))
        numbers.emplace(
            NumberRowsDensely(highest, [](int32_t i) { return LayoutEntryAt(i).Kind != ItemKind::Free; }));
    int16_t code = FileError::Ok;
    if (WriteLayoutEntriesInPieces(file, &code)) return code;
    return WriteLayoutEntryRows(file, 1, LayoutHighestUsed());
}

int16_t ReadLayoutFile(const std::string& path) {
    g_groupsUndone = false;
    if (DoesFileExist(path) == kFalse) return FileError::NotFound;
    PrepareToReadLayoutInPieces(path);
    BinaryFile file;
    if (OpenBinaryFileForReading(path, &file) != FileError::Ok) return FileError::CannotOpen;
    // Whatever a file makes the reader allocate, running out of memory refuses the file.
    try {
        return ReadOpenLayoutFile(file, path);
    } catch (const std::bad_alloc&) {
        return FailRead(&file, FileError::NotValid);
    } catch (const std::length_error&) {
        return FailRead(&file, FileError::NotValid);
    }
}

namespace {

int16_t ReadOpenLayoutFile(BinaryFile& file, const std::string& path) {
    FileIO().BytesLeft = std::max<int32_t>(GetBinaryFileLength(file), 0);
    CallSetBusyCursor(kTrue);
    // The old layout's items are freed by the entries' reader (ReadLayoutEntries), which may do it
    // while it works on the file.
    ClearLayoutAsideFromItems();
    int16_t code = ReadLayoutFileHeader(file, path);
    if (code != FileError::Ok) return FailRead(&file, code);
    g_droppedRows.clear();
    if (ReadLayoutEntries(file) != FileError::Ok ||
        CheckLayoutFileLinksMendingGroups(g_droppedRows, &g_groupsUndone) != FileError::Ok) {
        g_groupsUndone = false;
        g_droppedRows = {};
        return FailRead(&file, FileError::NotValid);
    }
    g_droppedRows = {};
    CloseBinaryFile(&file);
    Document().FilePath = path;
    CallSetMainWindowCaption(path);
    CallAddFileToRecentList(path);
    CallUpdateRecentFileMenu();
    ClearUndoList();
    Document().Modified = kFalse;
    CallSetBusyCursor(kFalse);
    return FileError::Ok;
}

}  // namespace

bool LastLayoutReadUndidGroups() {
    return g_groupsUndone;
}

int16_t ReadLayoutFileHeader(BinaryFile& file, const std::string& path) {
    int32_t magic = 0;
    int16_t major = 0, minor = 0, revision = 0, format = 0;
    // A file that ends inside its header answers with the read's own code (100).
    int16_t code = ReadInt32FromFile(file, &magic, kPlain);
    if (code != FileError::Ok) return code;
    if (magic != kLayoutFileMagic) return FileError::NotValid;
    code = ReadInt16FromFile(file, &major, kPlain);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &minor, kPlain);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &revision, kPlain);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &format, kPlain);
    if (code != FileError::Ok) return code;
    Document().ReadFormat = format;
    if (format > kLayoutFileFormat) return FileError::NewerVersion;
    if (format >= kOldestCurrentLayoutFormat) return ReadCurrentLayoutFileHeader(file, path);
    if (format >= kOldestLayoutFormat) return ReadOldLayoutFileHeader(file, path);
    return FileError::NotValid;
}

int16_t ReadCurrentLayoutFileHeader(BinaryFile& file, const std::string& path) {
    BoardSettings& board = Board();
    int16_t seed = 0, word = 0;
    int16_t code = ReadInt16FromFile(file, &seed, kPlain);
    if (code != FileError::Ok) return code;
    FileIO().ScrambleState = static_cast<uint16_t>(seed);
    // Each field reads into the board settings as it comes; `word` takes the int16 ones.
    const auto readWord = [&](int32_t* target) {
        if (code == FileError::Ok) code = ReadInt16FromFile(file, &word, kScrambled);
        if (code == FileError::Ok) *target = word;
    };
    Point origin;
    code = ReadPointFromFile(file, &origin, kScrambled);
    if (code == FileError::Ok) board.UserOrigin = origin;
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &board.CopperLayers, kScrambled);
    readWord(&board.TraceClearance);
    readWord(&board.PadClearance);
    readWord(&board.ViaDiameter);
    readWord(&board.ViaHole);
    int32_t locked = 0;
    readWord(&locked);
    if (code == FileError::Ok) board.PlanesLocked = (locked & 1) != 0 ? kTrue : kFalse;
    std::string link;
    if (code == FileError::Ok) code = ReadStringFromFile(file, &link, kScrambled);
    if (code == FileError::Ok) {
        if (!link.empty() && HasDirectoryInPath(link) == kFalse) link = GetDirectoryOfPath(path) + link;
        board.LinkPath = link;
    }
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &board.LinkType, kScrambled);
    int32_t reserved = 0;
    for (int32_t i = 0; i < kReservedZeroWords + kReservedMinusOneWords; ++i) readWord(&reserved);
    std::string text;
    for (int32_t i = 0; i < kReservedStrings && code == FileError::Ok; ++i)
        code = ReadStringFromFile(file, &text, kScrambled);
    return code;
}

int16_t ReadLayoutEntries(BinaryFile& file) {
    if (Document().ReadFormat >= kOldestFramedLayoutFormat) return ReadCurrentLayoutEntries(file);
    FreeLayoutItems();
    // Formats 7 and older name built-in footprints, put into the store on the first such file.
    if (LegacyPrototypesBuilt() == kFalse) {
        BuildLegacyComponentPrototypes();
        SetLegacyPrototypesBuilt(kTrue);
    }
    return ReadLegacyLayoutEntries(file);
}

namespace {

// Every link a row and its record hold, through the numbers.
void RenumberLinks(LayoutEntry& entry, const DenseEntryNumbers& number) {
    number.Renumber(entry.Parent, entry.NextMember);
    if (entry.Kind == ItemKind::Group) number.Renumber(GroupRecordAt(entry.RecordIndex).FirstMember);
    if (entry.Kind == ItemKind::Trace) {
        TraceRecord& t = TraceRecordAt(entry.RecordIndex);
        number.Renumber(t.End1, t.End2);
    }
    if (entry.Kind == ItemKind::BoardEdge) {
        BoardEdgeRecord& b = BoardEdgeRecordAt(entry.RecordIndex);
        number.Renumber(b.Previous, b.Next);
    }
}

// The entries of a file whose numbers run past the bound its size sets: from the first such entry on,
// the entries read are held here with their numbers instead of in the table.
struct EntriesPastTheBound {
    std::vector<std::pair<int32_t, LayoutEntry>> Held;
    bool Reached = false;

    // On a refusal: the records of the entries held belong to no row.
    ~EntriesPastTheBound() {
        for (const auto& [index, entry] : Held) DeleteItem(entry.Kind, entry.RecordIndex);
    }

    // The table's rows and the entries held, numbered densely into the table; an entry whose number
    // comes again later gives its row to the later one.
    void NumberDensely(std::vector<DroppedFileRow>* dropped) {
        std::vector<std::pair<int32_t, LayoutEntry>> entries;
        for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
            if (IsLayoutEntryInUse(i)) entries.emplace_back(i, LayoutEntryAt(i));
        }
        entries.insert(entries.end(), Held.begin(), Held.end());
        Held = {};
        NumberEntriesDensely(
            entries, dropped,
            [](int32_t rows) {
                FreeAllLayoutEntries();
                ReserveLayoutRows(rows);
            },
            [](int32_t row, LayoutEntry& entry, const DenseEntryNumbers& number) {
                if (IsLayoutEntryInUse(row)) {
                    const LayoutEntry& earlier = LayoutEntryAt(row);
                    DeleteItem(earlier.Kind, earlier.RecordIndex);
                }
                RenumberLinks(entry, number);
                SetLayoutEntryAt(entry, row);
            });
    }
};

}  // namespace

int16_t ReadCurrentLayoutEntries(BinaryFile& file) {
    const int32_t length = std::max<int32_t>(GetBinaryFileLength(file), 0);
    // Room for as many rows as the file could hold, so the table is not moved again and again while
    // it grows. Only what is read is ever touched; the cap keeps a file that claims to be huge (a
    // sparse one) from asking for more than a large board needs before any entry proves it.
    const int32_t rows = std::min(length / kSmallestEntryBytes, kReservedRowsAtMost);
    // A large file is read in pieces side by side when nothing in it needs judging entry by entry.
    if (ReadLayoutEntriesInPieces(file, length, rows)) return FileError::Ok;
    FreeLayoutItems();  // nothing left to do when the pieces' reader freed them
    ReserveLayoutRows(rows);
    g_droppedRows.clear();
    EntriesPastTheBound pastTheBound;
    for (;;) {
        int32_t index = 0;
        LayoutEntry entry;
        int16_t endOfData = kFalse;
        if (ReadLayoutEntryFromFile(file, &index, &entry, &endOfData) != FileError::Ok)
            return FileError::NotValid;
        if (endOfData != kFalse) break;
        if (index < 1) {
            DeleteItem(entry.Kind, entry.RecordIndex);
            return FileError::NotValid;
        }
        // The bound follows the bytes read so far, not the file's length: a file that claims to be
        // large (a sparse one) grows the table only as far as its entries prove. An entry numbered
        // past it (a file saved before the writer numbered densely) is held aside, and so is every
        // entry after it, to be numbered densely at the end.
        const int32_t bytesRead = length - std::max<int32_t>(FileIO().BytesLeft, 0);
        pastTheBound.Reached = pastTheBound.Reached || index > GetLayoutFileIndexBound(bytesRead);
        if (entry.Kind == ItemKind::Free) {  // a dropped trace: its group's chain is linked past it
            g_droppedRows.push_back({index, entry.Parent, entry.NextMember});
            continue;
        }
        if (pastTheBound.Reached) {
            pastTheBound.Held.emplace_back(index, entry);
            continue;
        }
        // An index that occurs twice: the later entry takes the row, and the earlier entry's record
        // is freed. The links check then judges the board as it stands.
        if (IsLayoutEntryInUse(index)) {
            const LayoutEntry& earlier = LayoutEntryAt(index);
            DeleteItem(earlier.Kind, earlier.RecordIndex);
        }
        SetLayoutEntryAt(entry, index);
    }
    if (pastTheBound.Reached) pastTheBound.NumberDensely(&g_droppedRows);
    return FileError::Ok;
}
