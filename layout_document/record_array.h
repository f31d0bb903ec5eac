// The storage every item kind keeps its records in: a 1-based array that grows by 100 slots, a
// reserved value in one field marking a free slot, and the set of free slots (FreeSlotBits), from which
// a store takes the lowest. Each kind supplies its record type and a traits struct saying how a slot is
// marked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "layout_document/free_slot_bits.h"

// Traits: static bool IsFree(const R&); static void MarkFree(R&) (which also drops owned data).
template <class R, class Traits>
class RecordArray {
   public:
    static constexpr int32_t kGrowth = 100;

    // Empties the array and gives back its memory (the kind's init procedure).
    void Init() {
        slots_.assign(1, R{});
        Traits::MarkFree(slots_[0]);
        free_.Reset(1);  // slot 0 is never handed out
    }

    // Stores a copy of the record in the lowest free slot, growing by 100 when none is free.
    int32_t Store(const R& record) {
        if (slots_.empty()) Init();
        const int32_t i = FirstFree();
        if (i > Capacity()) Grow(Capacity() + kGrowth);
        slots_[i] = record;
        free_.MarkInUse(i);
        return i;
    }

    // Marks the slot free; out-of-range or already free slots are left alone. Several threads may free
    // different slots at once (freeing a layout's rows in stretches side by side).
    void Free(int32_t index) {
        if (!IsInUse(index)) return;
        Traits::MarkFree(slots_[index]);
        free_.MarkFree(index);
    }

    // Filling the array in place from a reader that works in pieces side by side: records 1 to `count`
    // go into slots 1 to `count`, where storing them one by one would put them. PrepareFill grows the
    // array as those stores would and is false when the stores could choose other slots (the
    // first-free hint above slot 1); PutFree stores into a slot only when it is free (a slot in use
    // belongs to someone else, and storing one by one would have passed it by), and may run on several
    // threads for different slots; FinishFill marks slots 1 to `count` in use, as the stores would have.
    bool PrepareFill(int32_t count) {
        if (count <= 0) return true;
        if (slots_.empty()) Init();
        if (FirstFree() != 1) return false;
        if (count > Capacity()) Grow(Capacity() + (count - Capacity() + kGrowth - 1) / kGrowth * kGrowth);
        return true;
    }
    bool PutFree(int32_t index, R& record) {
        if (Traits::IsFree(slots_[index]) == false) return false;
        slots_[index] = std::move(record);
        return true;
    }
    void FinishFill(int32_t count) {
        if (count <= 0) return;
        free_.MarkRangeInUse(1, count);
    }

    bool IsInUse(int32_t index) const {
        return index >= 1 && index <= Capacity() && !Traits::IsFree(slots_[index]);
    }
    R& operator[](int32_t index) { return slots_[index]; }
    const R& operator[](int32_t index) const { return slots_[index]; }
    int32_t Capacity() const { return slots_.empty() ? 0 : static_cast<int32_t>(slots_.size()) - 1; }
    // The lowest free slot, or one past the end. A slot filled in place since it was marked free is
    // marked in use on the way.
    int32_t FirstFree() const {
        for (;;) {
            const int32_t i = free_.Lowest();
            if (i < 1 || i > Capacity()) return Capacity() + 1;
            if (Traits::IsFree(slots_[i])) return i;
            free_.MarkInUse(i);
        }
    }
    int32_t CountInUse() const {
        int32_t n = 0;
        for (int32_t i = 1; i <= Capacity(); ++i) n += Traits::IsFree(slots_[i]) ? 0 : 1;
        return n;
    }

   private:
    void Grow(int32_t capacity) {
        size_t old = slots_.size();
        slots_.resize(static_cast<size_t>(capacity) + 1);
        free_.Reserve(capacity + 1);
        for (size_t k = old; k < slots_.size(); ++k) Traits::MarkFree(slots_[k]);
        free_.MarkRangeFree(static_cast<int32_t>(old), capacity);
    }

    std::vector<R> slots_;
    // Relaxed marks: threads freeing side by side need only that each mark lands; the run that holds
    // them hands the result on to whoever stores next. Mutable: a lookup drops marks gone stale.
    mutable FreeSlotBits free_;
};

// The fill procedures of one kind's array (RecordArray's PrepareFill, PutFree and FinishFill), handed
// to a reader that does not see the array itself.
template <class R>
struct RecordFill {
    bool (*Prepare)(int32_t count);
    bool (*Put)(int32_t index, R& record);
    void (*Finish)(int32_t count);
};
template <auto& Array, class R>
RecordFill<R> MakeRecordFill() {
    return {[](int32_t count) { return Array.PrepareFill(count); },
            [](int32_t index, R& record) { return Array.PutFree(index, record); },
            [](int32_t count) { Array.FinishFill(count); }};
}
