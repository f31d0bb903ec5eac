/*
 * Keeps the component-file state of the program in module globals: a temp list of the entries of
 * one component file, the sorted library and custom name lists, and a slot table of favourites
 * with a next-free hint and a cut-short mark. A component file is read in a fixed order: the
 * header, then the entries, then a check of their parent and next-member links, and last the
 * top-level placement of entries that no group chain reaches. Writing puts a header and then the
 * selected component-kind entries through WriteFileSafely. Favourites text is split into lines by
 * FavouriteLineSplitter and handed to TakeLayoutFavourite until the table is full.
 */
#include "components/component_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "components/text_lines.h"
#include "layout_document/component_file_header.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_group.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/safe_file_write.h"
#include "layout_document/selection_list.h"
#include "layout_document/units.h"

namespace {

// Slots added at a time, both to the temp list's reserve and to the favourites table, which
// therefore grows 100, 200 … up to kMostFavoriteComponents.
constexpr int32_t kGrowth = 100;
constexpr const char* kFavouritesFileName = "FavoritePCBComponents.cfg";

// Rows are numbered 1..size-1, so assign(1, …) is the empty list.
std::vector<TempComponentEntry> g_temp(1);  // element 0 unused
std::vector<std::string> g_libraryNames;
std::vector<std::string> g_customNames;
// Slot 0 is a placeholder in the same way, which makes FavouriteCapacity size-1.
std::vector<FavoriteComponent> g_favourites(1);
// The slot the next add writes. It may be past the capacity, which means the table must grow or,
// once it can grow no more, reuse a freed slot.
int32_t g_nextFreeFavourite = 1;
// Set when a read stopped before the file's end. WriteFavoriteComponentsFile then leaves the file
// alone.
bool g_favouritesFileCut = false;
std::string g_favouritesFileRead;
// Returned by FavoriteAt for slots out of range. Its default source of -1 reads as a free slot.
const FavoriteComponent kFreeFavourite{};

// Only these kinds are kept in the temp list on reading and written on saving. All other kinds are
// dropped.
bool IsComponentKind(int16_t kind) {
    return kind == ItemKind::Group || kind == ItemKind::Pad || kind == ItemKind::Text ||
           kind == ItemKind::Rectangle || kind == ItemKind::Line || kind == ItemKind::Arc;
}

// Reads the body until its end: 0, or 102.
int16_t ReadComponentEntriesFromFile(BinaryFile& file, const std::string& path) {
    // Every group record read gets this name: the file name with its extension removed.
    const std::string componentName = RemoveFileExtension(GetFileNameOfPath(path));
    // Entry number to kind. It catches repeated numbers and is handed to the link check.
    std::unordered_map<int32_t, int16_t> kinds;
    for (;;) {
        int32_t number = 0;
        LayoutEntry entry;
        int16_t end = kFalse;
        // On a failed entry, the record that the entry may already have created is deleted here.
        // Rows already added stay, and the caller clears them.
        if (ReadLayoutEntryFromFile(file, &number, &entry, &end) != FileError::Ok) {
            if (entry.Kind != ItemKind::Free && entry.RecordIndex != 0) CallDeleteItem(entry.Kind, entry.RecordIndex);
            return FileError::NotValid;
        }
        if (end != kFalse) break;
        // The entry is still added before a repeat is rejected at the check below, so that its
        // record is freed with the temp list rather than lost.
        const bool repeated = !kinds.emplace(number, entry.Kind).second;
        if (!IsComponentKind(entry.Kind)) {
            if (entry.Kind != ItemKind::Free) CallDeleteItem(entry.Kind, entry.RecordIndex);
        } else {
            if (entry.Kind == ItemKind::Group) GroupRecordAt(entry.RecordIndex).ComponentName = componentName;
            AddItemToTempComponentList({number, 0, entry.Kind, entry.RecordIndex, entry.Parent, entry.NextMember});
        }
        // Entry number 0 is refused because 0 stands for "no link" in OldParent and OldNextMember.
        if (repeated || number == 0) return FileError::NotValid;
    }
    const auto firstMember = [](int32_t record) { return GroupRecordAt(record).FirstMember; };
    if (!AreTempComponentLinksSound(kinds, ItemKind::Group, firstMember)) return FileError::NotValid;
    // Runs only once the links are sound, so its chain walks end.
    PlaceTempEntriesOnNoChainTopLevel(ItemKind::Group, firstMember);
    return FileError::Ok;
}

// Selection slots are written in slot order from 1 to NextSlot-1, skipping removed slots and
// non-component kinds. The first write error stops the loop and is returned.
int16_t WriteSelectedItemsToFile(BinaryFile& file) {
    const SelectionList& selection = Selection();
    for (int32_t slot = 1; slot < selection.NextSlot; ++slot) {
        const int32_t entry = selection.Slots[slot];
        if (entry == kRemovedSelectionSlot) continue;
        const LayoutEntry& row = LayoutEntryAt(entry);
        if (!IsComponentKind(row.Kind)) continue;
        const int16_t code = WriteLayoutToFile(file, entry, row);
        if (code != FileError::Ok) return code;
    }
    return FileError::Ok;
}

std::string FavouritesFilePath() {
    // No separator is added, so the directory string has to supply it.
    return CallGetCustomFilesDirectory() + kFavouritesFileName;
}

int32_t FavouriteCapacity() {
    return static_cast<int32_t>(g_favourites.size()) - 1;
}

// The cast to unsigned char keeps bytes above 127 in tolower's domain. Lengths must match byte for
// byte.
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

// Walks of a functional graph (each entry names at most one next) end: no walk meets a ring.
// next(i) gives a position 0..n-1 or -1.
template <class Next>
static bool AllWalksEnd(int32_t n, Next next) {
    // Each position is marked once, so a check is linear in n. Example: next 0→1, 1→2, 2→-1 ends,
    // and every position is marked 2. With 2→0 instead, the walk from 0 meets 0 while it is still
    // 1, which is a ring.
    std::vector<int8_t> state(static_cast<size_t>(n), 0);  // 0 new, 1 on the current walk, 2 ends
    for (int32_t start = 0; start < n; ++start) {
        std::vector<int32_t> walk;
        int32_t i = start;
        while (i >= 0 && state[i] == 0) {
            state[i] = 1;
            walk.push_back(i);
            i = next(i);
        }
        // Reaching a position marked 2 means the walk joined one already known to end.
        if (i >= 0 && state[i] == 1) return false;
        for (int32_t w : walk) state[w] = 2;
    }
    return true;
}

bool AreTempComponentLinksSound(const std::unordered_map<int32_t, int16_t>& kinds, int16_t groupKind,
                                const std::function<int32_t(int32_t)>& firstMemberOfRecord) {
    const int32_t n = TempComponentCount();
    std::unordered_map<int32_t, int32_t> rowOf;  // entry number -> position 0..n-1
    // Positions are 0-based here, one less than the row, because AllWalksEnd sizes its state by n.
    // Repeated numbers were refused earlier, so each key is unique.
    for (int32_t r = 1; r <= n; ++r) rowOf[g_temp[r].OldEntry] = r - 1;
    const auto parentOfEntry = [&](int32_t entry) -> int32_t {
        auto it = rowOf.find(entry);
        return it == rowOf.end() ? -1 : g_temp[it->second + 1].OldParent;
    };
    for (int32_t r = 1; r <= n; ++r) {
        const TempComponentEntry& row = g_temp[r];
        auto parent = kinds.find(row.OldParent);
        // A parent unknown to the file passes here and is later placed top-level. A parent that
        // the file holds, even one dropped for its kind, must be a group.
        if (row.OldParent != 0 && parent != kinds.end() && parent->second != groupKind) return false;
        // The next member belongs to the same parent.
        if (row.OldNextMember != 0 && rowOf.count(row.OldNextMember) != 0 &&
            parentOfEntry(row.OldNextMember) != row.OldParent)
            return false;
        if (row.Kind == groupKind) {
            const int32_t first = firstMemberOfRecord(row.RecordIndex);
            // A group's first member, when it is in the list, must name this group as its parent.
            if (first != 0 && rowOf.count(first) != 0 && parentOfEntry(first) != row.OldEntry) return false;
        }
    }
    // A link of 0, or one to an entry not in the list, ends the walk.
    const auto step = [&](int32_t link) -> int32_t {
        auto it = rowOf.find(link);
        return link == 0 || it == rowOf.end() ? -1 : it->second;
    };
    // Both chains must end. For example, group A with parent B and B with parent A fails the
    // second walk.
    return AllWalksEnd(n, [&](int32_t i) { return step(g_temp[i + 1].OldNextMember); }) &&
           AllWalksEnd(n, [&](int32_t i) { return step(g_temp[i + 1].OldParent); });
}

void PlaceTempEntriesOnNoChainTopLevel(int16_t groupKind, const std::function<int32_t(int32_t)>& firstMemberOfRecord) {
    const int32_t n = TempComponentCount();
    std::unordered_map<int32_t, int32_t> rowOf;  // entry number -> row 1..n
    // Rows are 1-based here, unlike the positions in AreTempComponentLinksSound.
    for (int32_t r = 1; r <= n; ++r) rowOf[g_temp[r].OldEntry] = r;
    std::vector<char> onChain(static_cast<size_t>(n) + 1, 0);
    for (int32_t r = 1; r <= n; ++r) {
        if (g_temp[r].Kind != groupKind) continue;
        for (int32_t entry = firstMemberOfRecord(g_temp[r].RecordIndex); entry != 0;) {
            const auto found = rowOf.find(entry);
            // A chain stops at an entry the list lacks. A row already marked stops it too, so each
            // row is walked at most once.
            if (found == rowOf.end() || onChain[static_cast<size_t>(found->second)] != 0) break;
            onChain[static_cast<size_t>(found->second)] = 1;
            entry = g_temp[found->second].OldNextMember;
        }
    }
    // Example: group G's chain is 5 then 7, and 7 was dropped for its kind. Entry 9, whose parent
    // is G, was never reached, so its parent and next member are cleared and it becomes top-level.
    for (int32_t r = 1; r <= n; ++r) {
        if (g_temp[r].OldParent == 0 || onChain[static_cast<size_t>(r)] != 0) continue;
        g_temp[r].OldParent = 0;
        g_temp[r].OldNextMember = 0;
    }
}

std::vector<std::string> ReadSortedComponentFileNames(const std::string& folder, const std::string& extension) {
    // Exchange sort, O(n²), ascending by std::string's operator<. Upper case sorts apart from
    // lower case.
    std::vector<std::string> names = ListComponentFileNames(folder, extension);
    // Exchange sort by code unit, as the lists have always been ordered.
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            if (names[j] < names[i]) std::swap(names[i], names[j]);
    return names;
}

void InitComponentLists() {
    // Unlike ClearTempComponentList, this deletes no records of the rows it drops.
    g_temp.assign(1, TempComponentEntry{});
    g_libraryNames.clear();
    g_customNames.clear();
    ClearFavoriteComponents();
}

int32_t TempComponentCount() {
    return static_cast<int32_t>(g_temp.size()) - 1;
}

TempComponentEntry& TempComponentRow(int32_t row) {
    // No bounds check. Row 0 is the unused placeholder.
    return g_temp[static_cast<size_t>(row)];
}

void AddItemToTempComponentList(const TempComponentEntry& entry) {
    // When the list is full, the reserve grows by kGrowth rows, so capacity grows linearly.
    if (g_temp.capacity() == g_temp.size()) g_temp.reserve(g_temp.size() + kGrowth);
    g_temp.push_back(entry);
}

void ClearTempComponentList() {
    for (int32_t r = 1; r <= TempComponentCount(); ++r) CallDeleteItem(g_temp[r].Kind, g_temp[r].RecordIndex);
    g_temp.assign(1, TempComponentEntry{});
}

// A missing or unopenable file returns before the clear, so the old temp list is kept. After the
// clear, a failure always leaves the list empty.
int16_t ReadComponentFileIntoTempList(const std::string& path) {
    if (DoesFileExist(path) == kFalse) return FileError::NotFound;
    BinaryFile file;
    if (OpenBinaryFileForReading(path, &file) != FileError::Ok) return FileError::CannotOpen;
    // The file length goes into the shared file-IO state before any read.
    FileIO().BytesLeft = GetBinaryFileLength(file);
    ClearTempComponentList();
    int16_t code = ReadComponentFileHeader(file);
    if (code != FileError::Ok) {
        CloseBinaryFile(&file);
        return code;
    }
    code = ReadComponentEntriesFromFile(file, path);
    CloseBinaryFile(&file);
    if (code != FileError::Ok) {
        ClearTempComponentList();
        // Any entry failure is reported as NotValid.
        return FileError::NotValid;
    }
    return FileError::Ok;
}

int16_t WriteSelectionToComponentFile(const std::string& path) {
    // The header is written first, and its error stops the entries from being written.
    return WriteFileSafely(path, [](BinaryFile& file) {
        const int16_t code = WriteComponentFileHeader(file);
        return code != FileError::Ok ? code : WriteSelectedItemsToFile(file);
    });
}

std::vector<std::string> ListComponentFileNames(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overloads turn an unreadable folder into an empty list instead of an
    // exception. An increment error ends the loop.
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const std::string file = it->path().filename().string();
        // Example: "Res.P" with extension "p" gives "Res". Folders and other non-regular entries
        // were skipped above.
        if (EqualsIgnoringAsciiCase(GetFileExtension(file), extension)) names.push_back(RemoveFileExtension(file));
    }
    return names;
}

void ReadLibraryComponentNames() {
    // Each call lists the folder again and replaces the whole list.
    g_libraryNames = ReadSortedComponentFileNames(CallGetLibraryComponentsDirectory(), "p");
}

void ReadCustomComponentNames() {
    g_customNames = ReadSortedComponentFileNames(CallGetCustomComponentsDirectory(), "p");
}

const std::vector<std::string>& LibraryComponentNames() {
    return g_libraryNames;
}

const std::vector<std::string>& CustomComponentNames() {
    return g_customNames;
}

namespace {

// The bytes of a favourites file read: the files the program writes are far smaller.
constexpr size_t kMostFavouritesFileBytes = size_t{16} << 20;
// More bytes than a name of kLongestComponentName characters can take.
constexpr size_t kMostNameBytes = size_t{4} * kLongestComponentName;

// Takes favourites text apart as it comes, a piece at a time, keeping only the line being read: its
// first character, and its name with the blanks after the name's last character counted, not kept, so
// that a run of blanks inside the name is put back only when more of the name follows.
struct FavouriteLineSplitter {
    // Lead skips blanks and keeps the first non-blank as First. Second drops the next character
    // whatever it is. NameLead skips blanks. Name collects the rest.
    enum class Part { Lead, Second, NameLead, Name };
    FavouriteLineTaker take = nullptr;
    FavouriteLine line;
    Part part = Part::Lead;
    size_t blanks = 0;
    bool carriageReturn = false;  // a CR is held until it is known not to end the line
    bool stopped = false;

    void Character(char c) {
        switch (part) {
            case Part::Lead:
                if (c == ' ') return;
                line.First = c;
                part = Part::Second;
                return;
            case Part::Second:
                part = Part::NameLead;
                return;
            case Part::NameLead:
                if (c == ' ') return;
                part = Part::Name;
                break;
            case Part::Name:
                if (c == ' ') {
                    ++blanks;
                    return;
                }
                break;
        }
        // The limit counts the held blanks as well. Once a name is cut, the rest of that line's
        // name is ignored, and the taker refuses the line.
        if (line.NameCut || line.Name.size() + blanks + 1 > kMostNameBytes) {
            line.NameCut = true;
            return;
        }
        // Trace of "0 Res  1k  \r\n": First is '0' and the space is dropped. "Res" is kept, then
        // two blanks are counted and put back before "1k". The last two blanks are never added,
        // and the CR is dropped at the LF, giving the name "Res  1k".
        line.Name.append(blanks, ' ');
        line.Name.push_back(c);
        blanks = 0;
    }
    void EndLine() {
        carriageReturn = false;
        // Blank lines are handed over too, with First 0.
        if (!take(line)) stopped = true;
        line = FavouriteLine{};
        part = Part::Lead;
        blanks = 0;
    }
    // False once `take` has asked for no more lines.
    bool Feed(const char* bytes, size_t n) {
        for (size_t i = 0; i < n && !stopped; ++i) {
            const char c = bytes[i];
            if (c == '\n') {
                EndLine();
                continue;
            }
            // A held CR that the LF did not follow becomes an ordinary character of the line. The
            // hold lasts across Feed calls, so a CR ending one piece and an LF starting the next
            // still end the line.
            if (carriageReturn) Character('\r');
            carriageReturn = c == '\r';
            if (!carriageReturn) Character(c);
        }
        return !stopped;
    }
    // The last line, when the text does not end with its line end.
    void Finish(bool anyAfterLastLineEnd) {
        // A CR still held at the end is dropped with the line state.
        if (anyAfterLastLineEnd && !stopped) EndLine();
    }
};

// Adds the favourite a line of Tracemill's file names (sources 0 to 3, a valid name); false at a name
// the full list cannot take.
bool TakeLayoutFavourite(const FavouriteLine& line) {
    // Lines with another first character, a cut name or an invalid name are skipped, and true
    // keeps reading. Only a full list stops the read.
    if (line.First >= '0' && line.First <= '3' && !line.NameCut && IsComponentNameValid(line.Name) != kFalse)
        return TakeFavouriteFromFile(line.Name, static_cast<int16_t>(line.First - '0'));
    return true;
}

}  // namespace

bool IsFavouritesFileCut() {
    return g_favouritesFileCut;
}

const std::string& FavouritesFileReadLast() {
    return g_favouritesFileRead;
}

bool TakeFavouriteFromFile(const std::string& name, int16_t source) {
    // Marking the file cut makes WriteFavoriteComponentsFile keep the names the list could not
    // take.
    if (IsFavoriteListFull()) {
        g_favouritesFileCut = true;
        return false;
    }
    AddFavoriteComponent(name, source);
    return true;
}

void ReadFavouriteLines(const std::string& text, FavouriteLineTaker take) {
    g_favouritesFileRead.clear();
    FavouriteLineSplitter splitter;
    splitter.take = take;
    splitter.Feed(text.data(), text.size());
    // Empty text gives no line. A last line without an LF is handed over.
    splitter.Finish(!text.empty() && text.back() != '\n');
}

bool ReadFavouriteFileLines(const std::string& path, FavouriteLineTaker take) {
    // The path is recorded even when the open fails.
    g_favouritesFileRead = path;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    FavouriteLineSplitter splitter;
    splitter.take = take;
    std::vector<char> piece(size_t{1} << 16);
    size_t read = 0;
    char last = '\n';
    while (read < kMostFavouritesFileBytes) {
        // Reads 64 KiB pieces. The min keeps the last read from passing the 16 MB cap.
        const size_t n = std::fread(piece.data(), 1, std::min(piece.size(), kMostFavouritesFileBytes - read), f);
        if (n == 0) break;
        read += n;
        last = piece[n - 1];
        // Stops once the taker refuses a line.
        if (!splitter.Feed(piece.data(), n)) break;
    }
    // Bytes past those read may hold more names: the file is not the list's to write over.
    if (read >= kMostFavouritesFileBytes && std::fgetc(f) != EOF) g_favouritesFileCut = true;
    std::fclose(f);
    // last starts as '\n', so an empty file gives no line.
    splitter.Finish(last != '\n');
    return true;
}

void ReadFavoriteComponentsText(const std::string& text) {
    // Clearing first makes the text replace the list and resets the cut mark.
    ClearFavoriteComponents();
    ReadFavouriteLines(text, TakeLayoutFavourite);
}

int16_t ReadFavoriteComponentsFile() {
    ClearFavoriteComponents();
    // The list is left empty when the file cannot be opened.
    if (!ReadFavouriteFileLines(FavouritesFilePath(), TakeLayoutFavourite)) return -1;
    return 0;
}

std::string GetFavoriteComponentsText() {
    std::string text;
    // Used slots are written in slot order, each line ended by CRLF. Free slots are skipped.
    for (int32_t i = 1; i <= FavouriteCapacity(); ++i)
        if (g_favourites[i].Source != -1)
            text += FormatNumberForTextFile(g_favourites[i].Source) + g_favourites[i].Name + "\r\n";
    return text;
}

void WriteFavoriteComponentsFile() {
    // The names past those read stay in the file.
    if (IsFavouritesFileCut()) return;
    const std::string path = FavouritesFilePath();
    const int16_t code = WriteTextFileSafely(path, GetFavoriteComponentsText());
    if (code != FileError::Ok) ShowFileErrorMessage(code, path);  // the list stays as chosen for this run
}

namespace {

// The first free slot, 0 when there is none.
int32_t FirstFreeFavourite() {
    // Linear scan, so it also finds slots freed below the hint.
    for (int32_t i = 1; i <= FavouriteCapacity(); ++i)
        if (g_favourites[i].Source == -1) return i;
    return 0;
}

}  // namespace

bool IsFavoriteListFull() {
    // Full only when the hint is past the end, the table can grow no more, and no slot was freed.
    return g_nextFreeFavourite > FavouriteCapacity() && FavouriteCapacity() >= kMostFavoriteComponents &&
           FirstFreeFavourite() == 0;
}

void AddFavoriteComponent(const std::string& name, int16_t source) {
    // A table that can grow no more takes the pair in the first slot a removal has freed.
    if (g_nextFreeFavourite > FavouriteCapacity() && FavouriteCapacity() >= kMostFavoriteComponents) {
        // Example: capacity 10000, hint 10001, slot 42 freed. The pair goes into slot 42, and the
        // scan below then moves the hint to 10001 unless a later slot is free.
        g_nextFreeFavourite = FirstFreeFavourite();
        if (g_nextFreeFavourite == 0) {
            g_nextFreeFavourite = FavouriteCapacity() + 1;
            return;
        }
    }
    // New slots default to source -1, so they are free.
    if (g_nextFreeFavourite > FavouriteCapacity()) g_favourites.resize(g_favourites.size() + kGrowth);
    g_favourites[g_nextFreeFavourite] = {name, source};
    int32_t next = g_nextFreeFavourite + 1;
    while (next <= FavouriteCapacity() && g_favourites[next].Source != -1) ++next;
    g_nextFreeFavourite = next;
}

void RemoveFavoriteComponent(const std::string& name, int16_t source) {
    const int32_t slot = FindFavoriteComponent(name, source);
    // Only the source is cleared. The name stays, and the hint does not move.
    if (slot > 0) g_favourites[slot].Source = -1;
}

int32_t FindFavoriteComponent(const std::string& name, int16_t source) {
    for (int32_t i = 1; i <= FavouriteCapacity(); ++i)
        if (g_favourites[i].Source != -1 && g_favourites[i].Source == source && g_favourites[i].Name == name)
            return i;
    return -1;
}

void SortFavoriteComponents() {
    // Only library and custom slots take part. Free slots and those of other sources stay where
    // they are.
    const auto sortable = [](int32_t i) { return g_favourites[i].Source == 0 || g_favourites[i].Source == 1; };
    for (int32_t i = 1; i <= FavouriteCapacity(); ++i) {
        if (!sortable(i)) continue;
        for (int32_t j = i + 1; j <= FavouriteCapacity(); ++j)
            if (sortable(j) && g_favourites[j].Name < g_favourites[i].Name) std::swap(g_favourites[i], g_favourites[j]);
    }
}

int32_t FavoriteCapacity() {
    return FavouriteCapacity();
}

void SetFavoriteAt(int32_t slot, const FavoriteComponent& favourite) {
    // The next-free hint is not updated.
    if (slot >= 1 && slot <= FavouriteCapacity()) g_favourites[static_cast<size_t>(slot)] = favourite;
}

void ClearFavoriteComponents() {
    g_favourites.assign(1, FavoriteComponent{});
    g_nextFreeFavourite = 1;
    // Clearing the cut mark here is what lets a later read start unmarked.
    g_favouritesFileCut = false;
}

const FavoriteComponent& FavoriteAt(int32_t slot) {
    if (slot < 1 || slot > FavouriteCapacity()) return kFreeFavourite;
    return g_favourites[slot];
}

int16_t IsComponentNameValid(const std::string& name) {
    // Characters, not bytes: a name may hold letters beyond ASCII.
    size_t characters = 0;
    // Counts every byte that is not a UTF-8 continuation byte. Example: "Ω1" is CE A9 31; A9 is a
    // continuation, so that makes 2 characters.
    for (unsigned char c : name) characters += (c & 0xC0) != 0x80 ? 1 : 0;
    if (characters == 0 || characters > static_cast<size_t>(kLongestComponentName)) return kFalse;
    // Names holding characters that paths cannot take are refused.
    return name.find_first_of("\\/:*?\"<>|") == std::string::npos ? kTrue : kFalse;
}
