/*
 * Takes the colours from the editor settings and hands them to each item module's colour setter.
 * The colour branch returns after the pads, so every other module keeps the colours it already
 * had.
 */
#include "netlist_export/print_colors.h"

#include "layout_document/editor_settings.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_legacy_component.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/trace_widths.h"

void SetPrintColors(int16_t inColour, int16_t top) {
    const EditorSettings& s = Settings();
    const gdi::Colour white = gdi::Rgb(255, 255, 255);
    const gdi::Colour black = gdi::Rgb(0, 0, 0);
    if (inColour != 0) {
        SetPadColors(s.RgbTopLayer, s.RgbBottomLayer, top != 0 ? s.RgbTopLayer : s.RgbBottomLayer, s.RgbSelected,
                     white);
        return;
    }
    // Only this branch sets board edges, traces, text, rectangles and legacy components, giving
    // black to each of their colour slots.
    SetPadColors(black, black, black, black, white);
    SetBoardEdgeColors(black, black);
    SetTraceColors(black, black, black);
    SetTextColors(black, black, black, black);
    SetRectColors(black, black, black, black);
    SetLegacyComponentColors(black, black);
}
