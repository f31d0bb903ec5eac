// Component files and the lists the component tools choose from: the temp component list that holds
// the items of one component read from its file until they are placed or previewed, the sorted name
// lists of the library and custom folders, the favourites with their file, and the rule for component
// names. The component tool, the component manager and the save and rename dialogs use them; start-up
// and the options dialog read the lists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct TempComponentEntry {
    int32_t OldEntry = 0;  // entry number as stored in the file
    int32_t NewEntry = 0;  // layout entry after the copy; 0 until then
    int16_t Kind = 0;      // ItemKind: group, pad, text, rectangle, line or arc
    int32_t RecordIndex = 0;
    int32_t OldParent = 0;
    int32_t OldNextMember = 0;
};

struct FavoriteComponent {
    std::string Name;
    int16_t Source = -1;  // 0 library, 1 custom, -1 free; 2 and 3 are kept as read
};

void InitComponentLists();

// The temp list: rows 1..TempComponentCount().
int32_t TempComponentCount();
TempComponentEntry& TempComponentRow(int32_t row);
void AddItemToTempComponentList(const TempComponentEntry& entry);
// Frees every row's record and empties the list.
void ClearTempComponentList();

// 0; 103 missing; 101 cannot open; 100, 102 or 110 from the header; 102 for a bad entry or for links
// that cannot be placed (a repeated entry number, a parent that is no group of the file, a member
// chain into another parent's members, chains or parent links that never end). On a failure the temp
// list is empty and the layout untouched.
int16_t ReadComponentFileIntoTempList(const std::string& path);
// The links of the temp list as a reader left them can be placed: a parent known in the file is a
// group entry (groupKind, the program's group entry kind), a next member and a group's first member
// (firstMemberOfRecord of the group's record) belong to the same parent, and no parent or next-member
// walk through the list's rows loops. kinds maps every entry number of the file to its entry kind.
bool AreTempComponentLinksSound(const std::unordered_map<int32_t, int16_t>& kinds, int16_t groupKind,
                                const std::function<int32_t(int32_t)>& firstMemberOfRecord);
// Of links found sound: an entry that names a group but that no chain of the group holds in the list
// (its place in the chain was an entry the file does not hold) is placed top-level, as the layout and
// schematic readers mend such an entry. Each group's chain is walked once.
void PlaceTempEntriesOnNoChainTopLevel(int16_t groupKind, const std::function<int32_t(int32_t)>& firstMemberOfRecord);
// Writes the selected entries of the component kinds (a component group and its members) into a new
// component file that replaces any old one atomically: 0, 101, 104, 105 or -1.
int16_t WriteSelectionToComponentFile(const std::string& path);

// The name lists, sorted by code unit.
void ReadLibraryComponentNames();
void ReadCustomComponentNames();
const std::vector<std::string>& LibraryComponentNames();
const std::vector<std::string>& CustomComponentNames();
// The names (without the extension, matched in any case) of the component files of a folder, unsorted.
std::vector<std::string> ListComponentFileNames(const std::string& folder, const std::string& extension = "p");
// The same names sorted ascending by code unit (case counts).
std::vector<std::string> ReadSortedComponentFileNames(const std::string& folder, const std::string& extension);

// Favourites: slots 1..FavoriteCapacity(); free slots have source -1. The list holds at most
// kMostFavoriteComponents slots: an add to a full list stores nothing, and a favourites file is read
// only as far as the list goes.
constexpr int32_t kMostFavoriteComponents = 10000;
bool IsFavoriteListFull();
int16_t ReadFavoriteComponentsFile();
// Leaves a file that was cut short on reading (IsFavouritesFileCut) as it is. A failed write is told
// with the file and what stopped it; the old file stays whole.
void WriteFavoriteComponentsFile();
// A favourites file that held more names than the list can take (or more bytes than are read) fills
// the list with its first names and is marked cut short: the writers then leave the file as it is, so
// that the names past the list are not lost, and the managers say why a change cannot be made.
// ClearFavoriteComponents clears the mark.
bool IsFavouritesFileCut();
// The favourites file read last ("" after text was read).
const std::string& FavouritesFileReadLast();
// Adds a pair read from a favourites file when the list has room; when it has none, marks the file
// cut short and returns false, so that reading stops.
bool TakeFavouriteFromFile(const std::string& name, int16_t source);
// The reader and writer on text, for tests and the fuzz target.
void ReadFavoriteComponentsText(const std::string& text);
std::string GetFavoriteComponentsText();
void AddFavoriteComponent(const std::string& name, int16_t source);
void RemoveFavoriteComponent(const std::string& name, int16_t source);
int32_t FindFavoriteComponent(const std::string& name, int16_t source);
void SortFavoriteComponents();
int32_t FavoriteCapacity();
const FavoriteComponent& FavoriteAt(int32_t slot);
// Puts a pair into a slot 1..FavoriteCapacity() (the other program's sort); other slots do nothing.
void SetFavoriteAt(int32_t slot, const FavoriteComponent& favourite);
// Capacity 0, hint 1.
void ClearFavoriteComponents();

int16_t IsComponentNameValid(const std::string& name);
constexpr int32_t kLongestComponentName = 61;

// One line of a favourites file as both programs take it apart: the first character of the line
// without its leading and trailing blanks (0 for a blank line), and the name, the text from that
// line's third character on without its blanks. A name longer in bytes than any valid name is cut
// short and marked: it names no component.
struct FavouriteLine {
    char First = 0;
    std::string Name;
    bool NameCut = false;
};
// Hands favourites text to `take` a line at a time (lines end at LF, a CR before it dropped) until
// `take` returns false. Only one line is held, however long the text or its lines.
using FavouriteLineTaker = bool (*)(const FavouriteLine& line);
void ReadFavouriteLines(const std::string& text, FavouriteLineTaker take);
// The same over the first 16 MB of a file; false when it cannot be opened.
bool ReadFavouriteFileLines(const std::string& path, FavouriteLineTaker take);
