/*
 * Keeps the group records in a record array whose free slots are marked by Kind Free, and handles
 * a component's silkscreen label. One procedure works out the label's screen rectangle and caches
 * its canvas anchor, drawing reads that cached anchor, and the hit test recomputes the label box
 * from mils. The rectangle procedure therefore has to run at the current zoom before the label is
 * drawn.
 */
#include "layout_document/item_group.h"

#include "layout_document/dirty_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/record_array.h"
#include "layout_document/view_transform.h"

namespace {

struct GroupSlotTraits {
    static bool IsFree(const GroupRecord& r) { return r.Kind == GroupKind::Free; }
    // Clearing the three strings leaves no old text in a freed slot.
    static void MarkFree(GroupRecord& r) {
        r.Kind = GroupKind::Free;
        r.ComponentName.clear();
        r.Label.clear();
        r.ExtraText.clear();
    }
};

RecordArray<GroupRecord, GroupSlotTraits> g_groups;

// Labels are silkscreen text in the normal style.
constexpr int16_t kLabelStyle = 1;
constexpr int16_t kLabelLayer = Layer::Silkscreen;

bool HasShownLabel(const GroupRecord& g) {
    return !g.Label.empty() && g.LabelShown != 0;
}

}  // namespace

void InitGroups() {
    g_groups.Init();
}

int32_t AddGroup(const GroupRecord& record) {
    return g_groups.Store(record);
}
RecordFill<GroupRecord> GroupRecordFill() {
    return MakeRecordFill<g_groups, GroupRecord>();
}
void DeleteGroupRecord(int32_t index) {
    g_groups.Free(index);
}
GroupRecord& GroupRecordAt(int32_t index) {
    return g_groups[index];
}
int32_t GroupRecordCapacity() {
    return g_groups.Capacity();
}
bool IsGroupRecordInUse(int32_t index) {
    return g_groups.IsInUse(index);
}

void GetGroupLabelScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect) {
    GetGroupRecordLabelScreenRect(g_groups[index], itemRect, repaintRect);
}

void GetGroupRecordLabelScreenRect(GroupRecord& g, Rect* itemRect, Rect* repaintRect) {
    // The canvas anchor is cached for every group, with its label shown or not, and DrawGroupLabel
    // draws from it.
    g.LabelCanvasX = MilsToPixels(g.LabelX);
    g.LabelCanvasY = MilsToPixels(g.LabelY);

    // Only a component's shown label gives the group entry an extent of its own; other groups are
    // reached through their members.
    Rect r{};
    if (g.Kind == GroupKind::Component && HasShownLabel(g)) {
        Rect label;
        GetStringScreenRect(g.Label, Point{g.LabelX, g.LabelY}, g.LabelHeight, kLabelStyle,
                            g.LabelOrientation, kLabelLayer, kTrue, &label);
        r = UnionRects(r, label);
    }
    *itemRect = r;
    *repaintRect = r;
}

void DrawGroupLabel(gdi::HDC dc, int32_t index, int16_t selected) {
    const GroupRecord& g = g_groups[index];
    if (!HasShownLabel(g)) return;
    DrawStrokeText(dc, g.Label, g.LabelHeight, kLabelStyle, g.LabelOrientation, kLabelLayer,
                   Point{g.LabelCanvasX, g.LabelCanvasY}, selected, kFalse);
}

int16_t IsPointOnGroupLabel(int32_t index, Point point) {
    const GroupRecord& g = g_groups[index];
    // The label box is worked out afresh from the mils anchor with the pen margin flag off, not
    // taken from the cached canvas anchor.
    if (g.Kind != GroupKind::Component || g.Label.empty() || g.LabelShown != kTrue) return kFalse;
    Rect r;
    GetStringScreenRect(g.Label, Point{g.LabelX, g.LabelY}, g.LabelHeight, kLabelStyle, g.LabelOrientation,
                        kLabelLayer, kFalse, &r);
    // The right and bottom edges are excluded: with r = {10, 20, 60, 35}, the point (60, 25)
    // misses and (59, 25) hits.
    const bool inside = point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
    return inside ? kTrue : kFalse;
}
