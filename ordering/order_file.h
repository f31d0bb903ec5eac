// The order file (extension "PLT"): a small plain header, then the scrambled board values, the order
// information with the card and every entry of the layout. Written once per order and never read back
// by the program. It holds the card, so it is created readable by its owner only; it is saved like every
// other file (through a symbolic link, replaced in one step), so a failed write leaves no partial file.
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/file_primitives.h"
#include "ordering/order_record.h"

constexpr int32_t kOrderFileMagic = 36488157;
constexpr int16_t kOrderFileFormat = 14;
// Mixed into the scrambling generator after the seed is written. Above the largest seed, so the mixed
// state is never 0 (which would leave the fields plain).
constexpr uint16_t kOrderFileScrambleMix = 0xA5C3;

// The file the order is written to: the folder of the path, then the file name without its last
// extension, upper-cased, and ".PLT". The folder keeps its own case and dots.
std::string GetPlotFilePath(const std::string& path);

// 0, or 101 (cannot create) / 104 (write failed) / 105 (cannot replace); after a failure the file is
// as it was before.
int16_t WritePlotFile(const std::string& path, const OrderRecord& order);
int16_t WritePlotFileBody(const std::string& path, const OrderRecord& order);
int16_t WritePlotFileHeader(BinaryFile& file);
int16_t WriteOrderInfoToPlotFile(BinaryFile& file, const OrderRecord& order);
int16_t PatchPlotFileLength(BinaryFile& file);

// The Internet order's file: written into a new folder of its own that only the user can read, under
// the system's temporary folder. 0 with *path set, or the write's code (nothing left on disk). First
// the order folders of this user that earlier orders left there (a program stopped during an order)
// and that nothing changed for more than a day are removed; a symbolic link, another user's folder and
// a recent folder are left alone, and a failure is silent.
int16_t WritePlotFileForUpload(const OrderRecord& order, std::string* path);
// Removes an order file and, when it lies in a private folder made for it, that folder.
void RemovePlotFile(const std::string& path);
