/*
 * Keeps the group records in a slot array where a Kind of 0 marks a free slot, and handles the two
 * labels of components and symbols. GetGroupLabelScreenRect writes each label's canvas anchor into
 * the record. DrawGroupLabel and the hit tests then read those cached anchors, so they follow the
 * last refresh. A label takes part only when it has text and a nonzero Shown flag.
 */
#include "schematic_document/item_group.h"

#include "layout_document/dirty_rect.h"
#include "layout_document/record_array.h"
#include "schematic_document/item_text.h"

namespace wiremill {

namespace {

struct GroupSlotTraits {
    static bool IsFree(const SchematicGroupRecord& r) { return r.Kind == SchematicGroupKind::Free; }
    // Freeing clears the three strings, so a freed slot holds no text. FirstMember and the label
    // positions keep their old values.
    static void MarkFree(SchematicGroupRecord& r) {
        r.Kind = SchematicGroupKind::Free;
        r.Label1.Text.clear();
        r.Label2.Text.clear();
        r.OrderNumber.clear();
    }
};

RecordArray<SchematicGroupRecord, GroupSlotTraits> g_groups;

// A label with empty text is never shown, even when its Shown flag is set.
bool IsShown(const GroupLabel& label) {
    return !label.Text.empty() && label.Shown != 0;
}

bool HasLabels(const SchematicGroupRecord& g) {
    return g.Kind == SchematicGroupKind::Component || g.Kind == SchematicGroupKind::Symbol;
}

// The screen box passes kTrue for the descender argument, while the hit test passes kFalse.
gdi::Rect LabelBox(const GroupLabel& label, int16_t descender, double zoom) {
    gdi::Rect box;
    GetStringScreenRect(static_cast<int32_t>(label.Text.size()), label.Height, 1, label.Orientation,
                        {label.ScreenX, label.ScreenY}, descender, kTrue, zoom, &box);
    return box;
}

int16_t IsPointOnLabel(const GroupLabel& label, gdi::Point point) {
    if (!IsShown(label)) return kFalse;
    return IsPointInRect(LabelBox(label, kFalse, CurrentZoom()), point) ? kTrue : kFalse;
}

}  // namespace

void InitGroups() {
    g_groups.Init();
}

int32_t AddGroup(SchematicGroupRecord record) {
    return g_groups.Store(record);
}
void DeleteGroupRecord(int32_t index) {
    g_groups.Free(index);
}
SchematicGroupRecord& GroupRecordAt(int32_t index) {
    return g_groups[index];
}
int32_t GroupRecordCapacity() {
    return g_groups.Capacity();
}
bool IsGroupRecordInUse(int32_t index) {
    return g_groups.IsInUse(index);
}

void GetGroupLabelScreenRect(int32_t index, gdi::Rect* rect) {
    SchematicGroupRecord& g = g_groups[index];
    const double zoom = CurrentZoom();
    // Both anchors are refreshed even for kinds without labels and for hidden labels, so a label
    // that is shown later draws at a current position.
    for (GroupLabel* label : {&g.Label1, &g.Label2}) {
        label->ScreenX = ToCanvas(label->X, zoom);
        label->ScreenY = ToCanvas(label->Y, zoom);
    }
    gdi::Rect r{};
    if (HasLabels(g)) {
        if (IsShown(g.Label1)) r = UnionRects(r, LabelBox(g.Label1, kTrue, zoom));
        if (IsShown(g.Label2)) r = UnionRects(r, LabelBox(g.Label2, kTrue, zoom));
    }
    *rect = r;
}

void DrawGroupLabel(gdi::HDC dc, int32_t index, int16_t selected) {
    const SchematicGroupRecord& g = g_groups[index];
    // No kind check is made here: any shown label is drawn, whatever the group's kind.
    for (const GroupLabel* label : {&g.Label1, &g.Label2}) {
        if (!IsShown(*label)) continue;
        DrawStrokeString(dc, label->Text, label->Height, 1, label->Orientation, {label->ScreenX, label->ScreenY},
                         selected);
    }
}

int16_t IsPointOnGroupNameLabel(int32_t index, gdi::Point point) {
    // Unlike the Part ID test, this hit test does not check the group's kind.
    return IsPointOnLabel(g_groups[index].Label1, point);
}

int16_t IsPointOnGroupPartIDLabel(int32_t index, gdi::Point point) {
    const SchematicGroupRecord& g = g_groups[index];
    if (!HasLabels(g)) return kFalse;
    return IsPointOnLabel(g.Label2, point);
}

}  // namespace wiremill
