// The rows a reader gives the entries of a file whose entry numbers run past what its size allows (a
// file an earlier version saved after most of a large table was deleted): the entries are numbered
// 1, 2, 3 ... in the order of their numbers in the file, as the writer numbers them, and every link
// goes through the same numbers. Memory follows the entries held, not the highest number.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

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

   private:
    std::vector<int32_t> numbers_;
};
