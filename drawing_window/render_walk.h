// The two walks every rendering pass makes: the unselected entries in entry order, then the selected
// ones in selection order, each culled by the clip. Used only by the render_*.cpp passes; owns nothing.
#pragma once

#include <cstdint>

#include "layout_document/dirty_rect.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"

namespace render_walk {

// An entry is drawn only when its repaint rectangle meets the clip: their common part is not empty.
// Asked of every row by every pass, so worked out here rather than through IntersectRects.
inline bool MeetsClip(const LayoutEntry& e, const Rect& clip) {
    const Rect& r = e.RepaintRect;
    return (r.left > clip.left ? r.left : clip.left) < (r.right < clip.right ? r.right : clip.right) &&
           (r.top > clip.top ? r.top : clip.top) < (r.bottom < clip.bottom ? r.bottom : clip.bottom);
}

// The layer code of entry i's record (e is its row); 0 for groups and kinds without a layer. During a
// DrawLayout it is read from the layers taken once for that drawing, since every pass asks it of every
// row; elsewhere from the record.
int16_t EntryLayer(int32_t i, const LayoutEntry& e);

// Takes the layer of every entry meeting the clip for the drawing that lasts as long as the scope
// (nested scopes share the outer one's layers: nothing changes the layout while it is drawn).
class EntryLayersScope {
   public:
    explicit EntryLayersScope(const Rect& clip);
    ~EntryLayersScope();
    EntryLayersScope(const EntryLayersScope&) = delete;
    EntryLayersScope& operator=(const EntryLayersScope&) = delete;
};

// Calls visit(entryIndex, entry) for every used entry meeting the clip, in entry order. The table keeps
// its rows in one array, so they are read through a pointer rather than a call per row (the passes
// change no row while they draw); rows held otherwise are read one call each.
template <typename Visit>
void ForEachEntry(const Rect& clip, Visit visit) {
    const int32_t last = LayoutHighestUsed();
    if (last < 1) return;
    const LayoutEntry* rows = &LayoutEntryAt(1);  // row i at rows[i - 1]
    if (&LayoutEntryAt(last) != rows + (last - 1)) {
        for (int32_t i = 1; i <= last; ++i) {
            const LayoutEntry& e = LayoutEntryAt(i);
            if (e.Kind != 0 && MeetsClip(e, clip)) visit(i, e);
        }
        return;
    }
    for (int32_t i = 1; i <= last; ++i) {
        const LayoutEntry& e = rows[i - 1];
        if (e.Kind != 0 && MeetsClip(e, clip)) visit(i, e);
    }
}

// The unselected entries meeting the clip, in entry order.
template <typename Visit>
void ForEachUnselected(const Rect& clip, Visit visit) {
    ForEachEntry(clip, [&](int32_t i, const LayoutEntry& e) {
        if (e.Selected == 0) visit(i, e);
    });
}

// The selected entries meeting the clip, in selection order (removed slots skipped).
template <typename Visit>
void ForEachSelected(const Rect& clip, Visit visit) {
    const SelectionList& list = Selection();
    for (int32_t slot = 1; slot < list.NextSlot && slot < static_cast<int32_t>(list.Slots.size()); ++slot) {
        const int32_t i = list.Slots[slot];
        if (i == kRemovedSelectionSlot) continue;
        const LayoutEntry& e = LayoutEntryAt(i);
        if (e.Kind != 0 && e.Selected != 0 && MeetsClip(e, clip)) visit(i, e);
    }
}

}  // namespace render_walk
