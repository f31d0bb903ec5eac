// The schematic program's component and symbol files ("name.s", one per component or symbol): their
// four folders, reading one into the shared temp component list and writing the selection into one,
// the four sorted name lists the tool bars and the manager show, the favourites file
// "FavoriteSchComponents.cfg" over the shared favourites table, and the rule for names. The temp list
// and the favourites table themselves are the shared ones of components/component_files.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_document/file_primitives.h"

namespace wiremill {

// ComponentSource.
namespace ComponentSource {
constexpr int16_t None = -1;
constexpr int16_t LibraryComponents = 0;
constexpr int16_t CustomComponents = 1;
constexpr int16_t LibrarySymbols = 2;
constexpr int16_t CustomSymbols = 3;
}  // namespace ComponentSource

// The folders, each ending in "/": the library ones beside the program, the custom ones inside the
// shared custom folder (made when missing; a folder that cannot be made is still used; "" and nothing
// made when the program knows no custom folder).
std::string GetLibraryComponentsDirectory();
std::string GetCustomComponentsDirectory();
std::string GetLibrarySymbolsDirectory();
std::string GetCustomSymbolsDirectory();
// The folder of a source 0 to 3; "" for any other.
std::string GetComponentsDirectory(int16_t source);
// folder & name & ".s"; "" for source -1 (or outside 0 to 3), an empty name or an unknown folder.
std::string GetComponentFilePath(const std::string& name, int16_t source);

// Start-up: the temp list, the four name lists and the favourites table empty.
void InitComponentLists();

// 0; 103 missing; 101 cannot open; 102, 110 or 111 from the header; 102 for an entry that cannot be
// read, a slot 0 or repeated, or links that cannot be placed. Links to slots not in the file become 0.
// On a failure the temp list is empty and every record the read made is freed.
int16_t ReadComponentFileIntoTempList(const std::string& path);
int16_t ReadComponentEntriesFromFile(BinaryFile& file);
// The selected groups, pins, texts, rectangles, lines and arcs in selection order, into a new file
// that replaces any old one atomically: 0 or a file error code; a failure leaves the old file whole.
int16_t WriteSelectionToComponentFile(const std::string& path);
int16_t WriteSelectedItemsToFile(BinaryFile& file);

// The name lists, each sorted by character codes (case counts).
void ReadLibraryComponentNames();
void ReadCustomComponentNames();
void ReadLibrarySymbolNames();
void ReadCustomSymbolNames();
// The list of a source 0 to 3 (an empty list for any other).
const std::vector<std::string>& ComponentNames(int16_t source);

// Favourites: the shared table, sources 0 to 3. The reader and writer on text serve tests and the
// fuzz target. The writer leaves a file that was cut short on reading (IsFavouritesFileCut) as it is,
// and tells a failed write with the file and what stopped it.
int16_t ReadFavoriteComponentsFile();
void WriteFavoriteComponentsFile();
void ReadFavoriteComponentsText(const std::string& text);
// Name order over the used slots; free slots keep their places.
void SortFavoriteComponents();

// 1 to 61 characters (63 less ".s") and none of \ / : * ? " < > |.
int16_t IsComponentNameValid(const std::string& name);

}  // namespace wiremill
