// The rows a reader gives the entries of a file whose entry numbers run past what its size allows (a
// file an earlier version saved after most of a large table was deleted): the entries are numbered
// 1, 2, 3 ... in the order of their numbers in the file, as the writer numbers them, and every link
// goes through the same numbers. Memory follows the entries held, not the highest number. Shared by
// the layout and the schematic readers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "layout_document/layout_file_group_repair.h"

class DenseEntryNumbers {
   public:
    // `fileNumbers`: the number of every entry held (a number given twice counts once).
    explicit DenseEntryNumbers(std::vector<int32_t> fileNumbers) : numbers_(std::move(fileNumbers)) {
        std::sort(numbers_.begin(), numbers_.end());
        numbers_.erase(std::unique(numbers_.begin(), numbers_.end()), numbers_.end());
    }
    // The rows numbered: 1 to Count().
    int32_t Count() const { return static_cast<int32_t>(numbers_.size()); }
    // The row of an entry number or link: 0 (no link) stays 0, and a number no entry holds gives
    // Count() + 1, a row no entry takes, so a link to it stays a link to a row not in use.
    int32_t operator()(int32_t fileNumber) const {
        if (fileNumber == 0) return 0;
        const auto found = std::lower_bound(numbers_.begin(), numbers_.end(), fileNumber);
        if (found == numbers_.end() || *found != fileNumber) return Count() + 1;
        return static_cast<int32_t>(found - numbers_.begin()) + 1;
    }
    // Puts each link through the numbers.
    template <class... Links>
    void Renumber(Links&... links) const {
        ((links = (*this)(links)), ...);
    }

   private:
    std::vector<int32_t> numbers_;
};

// Numbers densely the `entries` read (each with its number in the file) and the rows the reader
// dropped (`dropped`, which keep a number of their own, so a link to one stays a link to a row not in
// use, passed over as before). `put(row, entry, numbers)` then stores each entry, in the order read,
// once the table is emptied and `reserve(count)` made room for the rows.
template <class Entry, class Reserve, class Put>
void NumberEntriesDensely(std::vector<std::pair<int32_t, Entry>>& entries, std::vector<DroppedFileRow>* dropped,
                          Reserve reserve, Put put) {
    std::vector<int32_t> numbers;
    numbers.reserve(entries.size() + dropped->size());
    for (const auto& held : entries) numbers.push_back(held.first);
    for (const DroppedFileRow& d : *dropped) numbers.push_back(d.Index);
    const DenseEntryNumbers number(std::move(numbers));
    reserve(number.Count());
    for (auto& [index, entry] : entries) put(number(index), entry, number);
    for (DroppedFileRow& d : *dropped) number.Renumber(d.Index, d.Parent, d.NextMember);
}
