// The group records: plain groups, components and overlays, whose members are chained through the
// layout table's parent and next-member links. Owns the group array and the component label (the
// Part ID on the silkscreen): its screen rectangle, drawing and hit test. Records are stored by
// grouping, component placing, file reading and pasting, and changed through the edit operations.
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/layout_types.h"
#include "layout_document/record_array.h"
#include "platform/gdi.h"

struct GroupRecord {
    int16_t Kind = GroupKind::Free;  // GroupKind; 0 marks a free slot
    int32_t FirstMember = 0;         // entry index; further members follow the next-member links
    std::string ComponentName;       // the component file it came from; empty for other groups
    std::string Label;               // Part ID of a component, name of an overlay
    int16_t LabelOrientation = 1;    // 1 to 4, as a text's
    int32_t LabelHeight = 0;         // mils
    int32_t LabelX = 0;              // anchor of the label text, mils
    int32_t LabelY = 0;
    int32_t LabelCanvasX = 0;  // cached by GetGroupLabelScreenRect
    int32_t LabelCanvasY = 0;
    int16_t LabelShown = 0;  // -1 shown on the board
    std::string ExtraText;   // empty in groups the program makes; a value read from a file is kept
};

void InitGroups();

int32_t AddGroup(const GroupRecord& record);
// The fill procedures of the array (a reader filling it in pieces side by side).
RecordFill<GroupRecord> GroupRecordFill();
void DeleteGroupRecord(int32_t index);
GroupRecord& GroupRecordAt(int32_t index);
int32_t GroupRecordCapacity();
bool IsGroupRecordInUse(int32_t index);

// The group entry's rectangles: the shown label of a component, otherwise empty.
void GetGroupLabelScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect);
// The same for a record not (or not yet) in the array: a reader works out the rectangles of a record
// it is about to store.
void GetGroupRecordLabelScreenRect(GroupRecord& record, Rect* itemRect, Rect* repaintRect);
// Draws the label as silkscreen text whatever the group kind, when it has one and it is shown.
void DrawGroupLabel(gdi::HDC dc, int32_t index, int16_t selected);
// True (-1) when the point (canvas pixels) lies on a component's shown label, pen margin excluded.
int16_t IsPointOnGroupLabel(int32_t index, Point point);
