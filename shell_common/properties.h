// The item property commands: each opens the properties form of one item's kind on a copy of its
// record, and applies what the user confirmed as one undo step, to that item or, where the kind
// allows it, to every selected item of the same kind. The forms read and write only the transfer
// values below, which live for one command.
#pragma once

#include <cstdint>

#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"

struct PropertiesDialogTransfer {
    int32_t SelectedCount = 0;  // selected items of the form's kind
    int16_t Cancelled = 0;      // -1 after Cancel, 0 after a valid OK
    PadRecord PadCopy;
    TraceRecord TraceCopy;
    TextRecord TextCopy;
    BoardEdgeRecord BoardEdgeCopy;
    RectRecord RectCopy;
    LineRecord LineCopy;
    ArcRecord ArcCopy;
    CornerRecord CornerCopy;
    GroupRecord GroupCopy;
    int32_t GroupRecordIndex = 0;
    // The position of pin 1 the component form accepted; the command moves the selection there.
    Point GroupPosition{0, 0};
};

PropertiesDialogTransfer& PropertiesTransfer();

// The commands; each takes the entry of an item of its kind.
void EditPadProperties(int32_t entry);
void EditTraceProperties(int32_t entry);
void EditCornerProperties(int32_t entry);
void EditBoardEdgeProperties(int32_t entry);
void EditTextProperties(int32_t entry);
void EditRectProperties(int32_t entry);
void EditLineProperties(int32_t entry);
void EditArcProperties(int32_t entry);
// Groups: a component opens the component form, an overlay the overlay name form, a plain group nothing.
void EditGroupProperties(int32_t entry);
void EditComponentProperties(int32_t entry);
void EditOverlayProperties(int32_t entry);

// A pad's plane connections made consistent with its shape and layer: surface pads lose the inner
// plane and the other side's connection, and a round surface pad's thermal connections turn solid.
uint8_t FixPadPlaneConnections(int16_t shape, int16_t layer, uint8_t connections);

// The EditProperties role: the drawing window's form code (PropertiesDialog) and the entry.
void EditItemProperties(int16_t dialog, int32_t entry);
// The popup menu's "Properties...": the form of the item under the popup click, through its top group.
void ShowPropertiesOfPopupItem();
