// Groups: plain groups, components, symbols and overlays, whose members are chained through the entry
// table's parent and next-member links. Owns the group record array and the two labels of components
// and symbols (part name or NetName, and Part ID): their screen box, drawing and hit tests. Records
// change only through the store and free procedures and the entry operations.
#pragma once

#include <cstdint>
#include <string>

#include "schematic_document/schematic_types.h"

namespace wiremill {

struct GroupLabel {
    std::string Text;         // "" none
    int16_t Orientation = 1;  // absolute
    int32_t Height = 0;       // mils
    int32_t X = 0;            // anchor, mils
    int32_t Y = 0;
    int32_t ScreenX = 0;  // cached anchor, refreshed by GetGroupLabelScreenRect
    int32_t ScreenY = 0;
    int16_t Shown = 0;  // -1 shown
};

struct SchematicGroupRecord {
    int16_t Kind = 0;         // SchematicGroupKind; 0 marks a free slot
    int32_t FirstMember = 0;  // entry slot, 0 none
    GroupLabel Label1;        // part name or value; a symbol's NetName
    GroupLabel Label2;        // Part ID
    std::string OrderNumber;  // listed by the bill of materials, never drawn
};

void InitGroups();
// Stores the record unchanged: its kind must not be 0.
int32_t AddGroup(SchematicGroupRecord record);
void DeleteGroupRecord(int32_t index);
SchematicGroupRecord& GroupRecordAt(int32_t index);
int32_t GroupRecordCapacity();
bool IsGroupRecordInUse(int32_t index);

// Refreshes both cached anchors; the union of a component's or symbol's shown labels, else empty.
void GetGroupLabelScreenRect(int32_t index, gdi::Rect* rect);
void DrawGroupLabel(gdi::HDC dc, int32_t index, int16_t selected);
int16_t IsPointOnGroupNameLabel(int32_t index, gdi::Point point);
int16_t IsPointOnGroupPartIDLabel(int32_t index, gdi::Point point);

}  // namespace wiremill
