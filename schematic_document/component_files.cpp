/*
 * Finds the folders that hold schematic components and symbols (library ones under the program
 * folder, custom ones under the custom files folder), reads and writes component files, keeps
 * sorted file-name lists for four sources, and reads, writes and sorts the favourites list. A
 * component file is read into the temp component list: the list is cleared, the header and then
 * the entries are read, entries of component kinds become rows while the records of other kinds
 * are deleted, and links are pruned and checked. A refused file leaves the list empty. A component
 * file is written as a header followed by the selected entries of component kinds, through
 * WriteFileSafely.
 */
#include "schematic_document/component_files.h"

#include <unordered_map>

#include "components/component_files.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/program_roles.h"
#include "layout_document/safe_file_write.h"
#include "layout_document/units.h"
#include "platform/files.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_group.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/selection_list.h"

namespace wiremill {

namespace {

constexpr const char* kExtension = "s";
constexpr const char* kFavouritesFileName = "FavoriteSchComponents.cfg";

// One sorted name list per source: 0 library components, 1 custom components, 2 library symbols, 3
// custom symbols. The Read*Names functions below fill them, and InitComponentLists empties them.
std::vector<std::string> g_names[4];
const std::vector<std::string> kNoNames;

// Only these kinds are written to a component file or kept as rows when one is read; any other
// kind is skipped when writing and has its record deleted when reading.
bool IsComponentKind(int16_t kind) {
    return kind == SchematicItemKind::Group || kind == SchematicItemKind::Pin || kind == SchematicItemKind::Text ||
           kind == SchematicItemKind::Rectangle || kind == SchematicItemKind::Line || kind == SchematicItemKind::Arc;
}

std::string WithTrailingSeparator(std::string path) {
    // For example, "/opt/app" becomes "/opt/app/", "/opt/app/" stays as it is, and "" becomes "/".
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// "" when the program knows no custom files folder: the bare name would be made in whatever folder
// the program was started from.
std::string CustomSubfolder(const char* name) {
    const std::string custom = CallGetCustomFilesDirectory();
    if (custom.empty()) return "";
    // The name is appended with no separator added, so the folder text has to end in one already.
    // The folder is made when missing, and its path is returned with a trailing slash.
    const std::string folder = custom + name;
    CreateDirectoryIfMissing(folder);
    return folder + "/";
}

// Links to entries the list does not hold become 0, so that nothing placed from the list can name
// an entry of the sheet it lands in.
void DropLinksOutsideTheList() {
    std::unordered_map<int32_t, int32_t> rows;
    // Maps each row's OldEntry slot to its row number. For example, with rows holding slots 5 and
    // 9, a parent of 7 becomes 0 while a parent of 9 stays 9.
    for (int32_t r = 1; r <= TempComponentCount(); ++r) rows[TempComponentRow(r).OldEntry] = r;
    const auto inList = [&](int32_t slot) { return slot != 0 && rows.count(slot) != 0 ? slot : 0; };
    for (int32_t r = 1; r <= TempComponentCount(); ++r) {
        TempComponentEntry& row = TempComponentRow(r);
        row.OldParent = inList(row.OldParent);
        row.OldNextMember = inList(row.OldNextMember);
        if (row.Kind == SchematicItemKind::Group) {
            // A group also links to its first member through its group record, so that link is
            // pruned the same way.
            int32_t& first = GroupRecordAt(row.RecordIndex).FirstMember;
            first = inList(first);
        }
    }
}

}  // namespace

std::string GetLibraryComponentsDirectory() {
    return WithTrailingSeparator(platform::GetProgramFolder()) + "SchComponents_Library/";
}

std::string GetCustomComponentsDirectory() {
    return CustomSubfolder("SchComponents_Custom");
}

std::string GetLibrarySymbolsDirectory() {
    return WithTrailingSeparator(platform::GetProgramFolder()) + "SchSymbols_Library/";
}

std::string GetCustomSymbolsDirectory() {
    return CustomSubfolder("SchSymbols_Custom");
}

std::string GetComponentsDirectory(int16_t source) {
    switch (source) {
        case ComponentSource::LibraryComponents: return GetLibraryComponentsDirectory();
        case ComponentSource::CustomComponents: return GetCustomComponentsDirectory();
        case ComponentSource::LibrarySymbols: return GetLibrarySymbolsDirectory();
        case ComponentSource::CustomSymbols: return GetCustomSymbolsDirectory();
        default: return "";
    }
}

std::string GetComponentFilePath(const std::string& name, int16_t source) {
    // Gives "" for an empty name, for a source outside 0 to 3, or for a custom source when no
    // custom files folder is known. Otherwise, for example, "amp" with the library components
    // source becomes the program folder followed by "/SchComponents_Library/amp.s".
    if (name.empty() || source < 0 || source > 3) return "";
    const std::string folder = GetComponentsDirectory(source);
    return folder.empty() ? "" : folder + name + "." + kExtension;
}

void InitComponentLists() {
    ::InitComponentLists();
    for (auto& names : g_names) names.clear();
}

int16_t ReadComponentEntriesFromFile(BinaryFile& file) {
    std::unordered_map<int32_t, int16_t> kinds;
    for (;;) {
        ReadEntry e;
        // A failed read makes no record.
        if (ReadLayoutEntryFromFile(file, &e) != FileError::Ok) return FileError::NotValid;
        if (e.EndOfBody) break;
        if (e.Entry.Kind == kSheetHeaderKind) continue;
        // The duplicate and zero-slot check comes only after the entry has been listed or had its
        // record deleted. A refused file's records therefore sit in the temp list, where the
        // caller's ClearTempComponentList frees them.
        const bool repeated = !kinds.emplace(e.Slot, e.Entry.Kind).second;
        if (IsComponentKind(e.Entry.Kind)) {
            AddItemToTempComponentList(
                {e.Slot, 0, e.Entry.Kind, e.Entry.RecordIndex, e.Entry.Parent, e.Entry.NextMember});
        } else if (e.Entry.Kind != SchematicItemKind::Free) {
            // Wires, corners and page edges are passed over; their records are not kept.
            DeleteItem(e.Entry.Kind, e.Entry.RecordIndex);
        }
        if (repeated || e.Slot == 0) return FileError::NotValid;
    }
    // Pruning runs once every entry is read, because a link may name a slot that appears later in
    // the file. The soundness check then sees only links that stay inside the list.
    DropLinksOutsideTheList();
    const auto firstMember = [](int32_t record) { return GroupRecordAt(record).FirstMember; };
    if (!AreTempComponentLinksSound(kinds, SchematicItemKind::Group, firstMember)) return FileError::NotValid;
    PlaceTempEntriesOnNoChainTopLevel(SchematicItemKind::Group, firstMember);
    return FileError::Ok;
}

int16_t ReadComponentFileIntoTempList(const std::string& path) {
    if (DoesFileExist(path) == 0) return FileError::NotFound;
    BinaryFile file;
    if (OpenBinaryFileForReading(path, &file) != FileError::Ok) return FileError::CannotOpen;
    FileIO().BytesLeft = GetBinaryFileLength(file);
    ClearTempComponentList();
    int16_t code = ReadComponentFileHeader(file);
    // A failure while reading the entries is reported as NotValid, whatever code the entry reader
    // gave.
    if (code == FileError::Ok) code = ReadComponentEntriesFromFile(file) == FileError::Ok ? 0 : FileError::NotValid;
    CloseBinaryFile(&file);
    // The records of a refused file are freed with the rows that hold them.
    if (code != FileError::Ok) ClearTempComponentList();
    return code;
}

int16_t WriteSelectedItemsToFile(BinaryFile& file) {
    const SelectionList& selection = Selection();
    // Selection rows run from 1 to NextSlot − 1. The first entry that fails to write stops the
    // loop, and its code is returned.
    for (int32_t row = 1; row < selection.NextSlot; ++row) {
        const int32_t slot = selection.Slots[static_cast<size_t>(row)];
        if (slot == kRemovedSelectionSlot) continue;
        const SchematicEntry& entry = EntryAt(slot);
        if (!IsComponentKind(entry.Kind)) continue;
        const int16_t code = WriteLayoutToFile(file, slot, entry);
        if (code != FileError::Ok) return code;
    }
    return FileError::Ok;
}

int16_t WriteSelectionToComponentFile(const std::string& path) {
    return WriteFileSafely(path, [](BinaryFile& file) {
        // The header is written first, and the entries are written only when it succeeds.
        const int16_t code = WriteComponentFileHeader(file);
        return code != FileError::Ok ? code : WriteSelectedItemsToFile(file);
    });
}

void ReadLibraryComponentNames() {
    g_names[0] = ReadSortedComponentFileNames(GetLibraryComponentsDirectory(), kExtension);
}

void ReadCustomComponentNames() {
    g_names[1] = ReadSortedComponentFileNames(GetCustomComponentsDirectory(), kExtension);
}

void ReadLibrarySymbolNames() {
    g_names[2] = ReadSortedComponentFileNames(GetLibrarySymbolsDirectory(), kExtension);
}

void ReadCustomSymbolNames() {
    g_names[3] = ReadSortedComponentFileNames(GetCustomSymbolsDirectory(), kExtension);
}

const std::vector<std::string>& ComponentNames(int16_t source) {
    return source >= 0 && source <= 3 ? g_names[source] : kNoNames;
}

namespace {

// Adds the favourite a line names: the source is the value of the line's first character (0 when that
// is no digit), kept when it is 0 to 3 and the name is valid; false at a name the full list cannot take.
bool TakeSchematicFavourite(const FavouriteLine& line) {
    const int16_t source =
        line.First >= '0' && line.First <= '9' ? static_cast<int16_t>(line.First - '0') : 0;
    // A skipped line returns true so that reading goes on; only TakeFavouriteFromFile can stop it.
    if (source <= 3 && !line.NameCut && IsComponentNameValid(line.Name) != 0)
        return TakeFavouriteFromFile(line.Name, source);
    return true;
}

}  // namespace

void ReadFavoriteComponentsText(const std::string& text) {
    ClearFavoriteComponents();
    ReadFavouriteLines(text, TakeSchematicFavourite);
}

int16_t ReadFavoriteComponentsFile() {
    ClearFavoriteComponents();
    // The file name is appended to the custom files folder with no separator added.
    if (!ReadFavouriteFileLines(CallGetCustomFilesDirectory() + kFavouritesFileName, TakeSchematicFavourite)) return -1;
    return 0;
}

void WriteFavoriteComponentsFile() {
    // While IsFavouritesFileCut reports true, nothing is written, and the file on disk stays as it
    // is.
    if (IsFavouritesFileCut()) return;
    const std::string path = CallGetCustomFilesDirectory() + kFavouritesFileName;
    const int16_t code = WriteTextFileSafely(path, GetFavoriteComponentsText());
    if (code != FileError::Ok) ShowFileErrorMessage(code, path);  // the list stays as chosen for this run
}

void SortFavoriteComponents() {
    const int32_t n = FavoriteCapacity();
    std::vector<int32_t> used;
    // Slots run from 1 to capacity, and a Source of −1 marks an empty slot.
    for (int32_t i = 1; i <= n; ++i)
        if (FavoriteAt(i).Source != -1) used.push_back(i);
    // Exchange sort of the used slots' pairs, each pair staying whole.
    std::vector<FavoriteComponent> pairs;
    for (int32_t i : used) pairs.push_back(FavoriteAt(i));
    // Names compare with std::string's operator<, by byte value, so "Z" sorts before "a".
    for (size_t i = 0; i < pairs.size(); ++i)
        for (size_t j = i + 1; j < pairs.size(); ++j)
            if (pairs[j].Name < pairs[i].Name) std::swap(pairs[i], pairs[j]);
    // The sorted pairs go back into the same used slots, so empty slots keep their places. For
    // example, with slot 1 "b", slot 2 empty and slot 3 "a", the result is slot 1 "a", slot 2
    // empty and slot 3 "b".
    for (size_t k = 0; k < used.size(); ++k) SetFavoriteAt(used[k], pairs[k]);
}

int16_t IsComponentNameValid(const std::string& name) {
    // The rule of the layout program's names: its extension has as many characters.
    return ::IsComponentNameValid(name);
}

}  // namespace wiremill
