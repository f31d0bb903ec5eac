// Which slots of a record array are free, as bits with summary levels above them, so that the lowest
// free slot is found in a few word reads however many slots before it are in use. Bit i of level 0 is
// set when slot i is free; a bit of each higher level is set when the word it stands for in the level
// below has a bit set; the top level is a single word.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class FreeSlotBits {
   public:
    // Room for slots 0 to count - 1, every one marked in use.
    void Reset(int32_t count) {
        levels_.clear();
        room_ = 0;
        Reserve(count);
    }

    // Room for slots 0 to count - 1 at least; the marks of the slots there already are kept, new slots
    // are marked in use. The room doubles, so that growing slot by slot stays linear.
    void Reserve(int32_t count) {
        if (count <= room_) return;
        room_ = std::max({count, 2 * room_, kBits});
        std::vector<uint64_t> bottom = levels_.empty() ? std::vector<uint64_t>{} : std::move(levels_.front());
        bottom.resize(WordsFor(static_cast<size_t>(room_)), 0);
        levels_.clear();
        levels_.push_back(std::move(bottom));
        while (levels_.back().size() > 1) {
            const std::vector<uint64_t>& below = levels_.back();
            std::vector<uint64_t> above(WordsFor(below.size()), 0);
            for (size_t w = 0; w < below.size(); ++w) {
                if (below[w] != 0) above[w / kBits] |= uint64_t{1} << (w % kBits);
            }
            levels_.push_back(std::move(above));
        }
    }

    // Several threads may mark different slots free at once (nothing marks a slot in use meanwhile):
    // each sets its bit, and the one that finds a word empty sets the bit above it.
    void MarkFree(int32_t slot) {
        auto index = static_cast<size_t>(slot);
        for (std::vector<uint64_t>& level : levels_) {
            const uint64_t before = std::atomic_ref<uint64_t>(level[index / kBits])
                                        .fetch_or(uint64_t{1} << (index % kBits), std::memory_order_relaxed);
            if (before != 0) return;
            index /= kBits;
        }
    }

    // One thread, with no slot marked free at the same time.
    void MarkInUse(int32_t slot) { ClearFrom(0, static_cast<size_t>(slot)); }

    // Slots first to last, word by word; one thread, as MarkInUse.
    void MarkRangeInUse(int32_t first, int32_t last) {
        ForEachWordOf(first, last, [this](size_t w, uint64_t mask) {
            uint64_t& word = levels_.front()[w];
            const bool hadBits = word != 0;
            word &= ~mask;
            if (hadBits && word == 0 && levels_.size() > 1) ClearFrom(1, w);
        });
    }
    void MarkRangeFree(int32_t first, int32_t last) {
        ForEachWordOf(first, last, [this](size_t w, uint64_t mask) {
            uint64_t& word = levels_.front()[w];
            const bool hadBits = word != 0;
            word |= mask;
            if (!hadBits && levels_.size() > 1) SetFrom(1, w);
        });
    }

    // The lowest slot marked free; -1 when none is.
    int32_t Lowest() const {
        if (levels_.empty() || levels_.back().front() == 0) return -1;
        size_t index = 0;
        for (size_t k = levels_.size(); k-- > 0;) {
            index = index * kBits + static_cast<size_t>(std::countr_zero(levels_[k][index]));
        }
        return static_cast<int32_t>(index);
    }

   private:
    static constexpr int32_t kBits = 64;

    static size_t WordsFor(size_t bits) { return (bits + kBits - 1) / kBits; }

    // f(word, mask) for each level-0 word that slots first to last (within the room) touch.
    template <class F>
    void ForEachWordOf(int32_t first, int32_t last, F f) {
        size_t slot = static_cast<size_t>(std::max(first, 0));
        const auto end = static_cast<size_t>(std::max(std::min(last, room_ - 1) + 1, 0));
        while (slot < end) {
            const size_t w = slot / kBits;
            const size_t stop = std::min(end, (w + 1) * kBits);
            const size_t width = stop - slot;
            f(w, width == kBits ? ~uint64_t{0} : ((uint64_t{1} << width) - 1) << (slot % kBits));
            slot = stop;
        }
    }

    // Sets the bit of index at level k, and upwards the bits of words that were empty.
    void SetFrom(size_t k, size_t index) {
        for (; k < levels_.size(); ++k) {
            uint64_t& word = levels_[k][index / kBits];
            const bool hadBits = word != 0;
            word |= uint64_t{1} << (index % kBits);
            if (hadBits) return;
            index /= kBits;
        }
    }

    // Clears the bit of index at level k, and upwards the bits of words left empty.
    void ClearFrom(size_t k, size_t index) {
        for (; k < levels_.size(); ++k) {
            uint64_t& word = levels_[k][index / kBits];
            word &= ~(uint64_t{1} << (index % kBits));
            if (word != 0) return;
            index /= kBits;
        }
    }

    std::vector<std::vector<uint64_t>> levels_;
    int32_t room_ = 0;
};
