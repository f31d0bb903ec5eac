// The storage every item kind keeps its records in: a 1-based array that grows by 100 slots, a
// reserved value in one field marking a free slot, and a first-free hint naming the lowest slot that
// may be free. Each kind supplies its record type and a traits struct saying how a slot is marked.
#pragma once

#include <cstdint>
#include <vector>

// Traits: static bool IsFree(const R&); static void MarkFree(R&) (which also drops owned data).
template <class R, class Traits>
class RecordArray {
   public:
    static constexpr int32_t kGrowth = 100;

    // Empties the array and gives back its memory (the kind's init procedure).
    void Init() {
        slots_.assign(1, R{});
        Traits::MarkFree(slots_[0]);
        firstFree_ = 1;
    }

    // Stores a copy of the record in the lowest free slot, growing by 100 when none is free.
    int32_t Store(const R& record) {
        if (slots_.empty()) Init();
        int32_t i = firstFree_;
        while (i <= Capacity() && !Traits::IsFree(slots_[i])) ++i;
        if (i > Capacity()) Grow(Capacity() + kGrowth);
        slots_[i] = record;
        // The hint ends on the first free slot above the new record, or one past the end.
        firstFree_ = i + 1;
        while (firstFree_ <= Capacity() && !Traits::IsFree(slots_[firstFree_])) ++firstFree_;
        return i;
    }

    // Marks the slot free; out-of-range or already free slots are left alone.
    void Free(int32_t index) {
        if (!IsInUse(index)) return;
        Traits::MarkFree(slots_[index]);
        if (index < firstFree_) firstFree_ = index;
    }

    bool IsInUse(int32_t index) const {
        return index >= 1 && index <= Capacity() && !Traits::IsFree(slots_[index]);
    }
    R& operator[](int32_t index) { return slots_[index]; }
    const R& operator[](int32_t index) const { return slots_[index]; }
    int32_t Capacity() const { return slots_.empty() ? 0 : static_cast<int32_t>(slots_.size()) - 1; }
    int32_t FirstFree() const { return firstFree_; }
    int32_t CountInUse() const {
        int32_t n = 0;
        for (int32_t i = 1; i <= Capacity(); ++i) n += Traits::IsFree(slots_[i]) ? 0 : 1;
        return n;
    }

   private:
    void Grow(int32_t capacity) {
        size_t old = slots_.size();
        slots_.resize(static_cast<size_t>(capacity) + 1);
        for (size_t k = old; k < slots_.size(); ++k) Traits::MarkFree(slots_[k]);
    }

    std::vector<R> slots_;
    int32_t firstFree_ = 1;
};
