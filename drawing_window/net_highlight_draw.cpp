// The net highlight on the pads of the highlighted net, drawn by DrawLayout after the holes.
#include "drawing_window/render.h"
#include "drawing_window/render_walk.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/linked_netlist_match.h"
#include "layout_document/net_highlight.h"
#include "layout_document/view_transform.h"

void HighlightPadsOfSelectedNet(gdi::HDC dc, const Rect& clipRect, int16_t topSide, int16_t bottomSide) {
    const int32_t net = NetHighlight().HighlightedNet;
    if (net == 0) return;
    MatchNetListPartsToComponents();
    PrepareDCForPads(dc);
    const LayerDisplayFlags& d = LayerDisplay();
    const bool innerPower = d.InnerPower != kFalse;
    const bool innerGround = d.InnerGround != kFalse;
    // A chain read from a damaged link may point outside the table or loop: the walk stops at a row
    // outside the table and after as many steps as there are rows.
    const int32_t count = LinkedConnectionCount();
    int32_t steps = count;
    for (int32_t c = LinkedNetAt(net).FirstConnection; c >= 1 && c <= count && steps-- > 0;
         c = LinkedConnectionAt(c).NextConnection) {
        const LinkedNetListConnection& connection = LinkedConnectionAt(c);
        const int32_t padEntry =
            FindPadInComponentByPin(LinkedPartAt(connection.Part).MatchedEntry, connection.PinNumber);
        if (padEntry == 0) continue;
        const LayoutEntry& e = LayoutEntryAt(padEntry);
        if (!render_walk::MeetsClip(e, clipRect)) continue;
        const PadRecord& pad = PadRecordAt(e.RecordIndex);
        const bool through = pad.Layer == Layer::AllCopper;
        const bool shown = ((pad.Layer == Layer::TopCopper || through) && topSide != kFalse) ||
                           ((pad.Layer == Layer::BottomCopper || through) && bottomSide != kFalse) ||
                           (through && (innerPower || innerGround));
        if (!shown) continue;
        DrawPadHighlighted(dc, e.RecordIndex);
        const int code = pad.PlaneConnections & PlaneConnection::InnerMask;
        if (innerPower && (code == PlaneConnection::PowerSolid || code == PlaneConnection::PowerThermal)) {
            DrawPadPlaneSign(dc, e.RecordIndex, kFalse);
        }
        if (innerGround && (code == PlaneConnection::GroundSolid || code == PlaneConnection::GroundThermal)) {
            DrawPadPlaneSign(dc, e.RecordIndex, kFalse);
        }
    }
}
