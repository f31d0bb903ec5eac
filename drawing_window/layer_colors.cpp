/*
 * Hands the colour settings to each item module's colour setter. The modules keep what they are
 * given, so drawing uses these colours until the next call. The through-hole pad colour also
 * depends on the layer display flags, so a change of those flags reaches the pads only when
 * ApplyLayerColors runs again.
 */
#include "drawing_window/layer_colors.h"

#include "layout_document/editor_settings.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_legacy_component.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/layout_types.h"
#include "layout_document/trace_widths.h"
#include "layout_document/view_transform.h"

void ApplyLayerColors() {
    const EditorSettings& s = Settings();
    SetBoardEdgeColors(s.RgbEdge, s.RgbSelected);
    SetTraceColors(s.RgbTopLayer, s.RgbBottomLayer, s.RgbSelected);
    SetCornerColors(s.RgbTopCorner, s.RgbBottomCorner, s.RgbSelected);
    SetTextColors(s.RgbTopLayer, s.RgbBottomLayer, s.RgbSilkScrnLayer, s.RgbSelected);
    SetRectColors(s.RgbTopLayer, s.RgbBottomLayer, s.RgbSilkScrnLayer, s.RgbSelected);
    SetLegacyComponentColors(s.RgbSilkScrnLayer, s.RgbSelected);
    // The through-hole colour is read from the display flags at this moment and stays in the pad
    // module until the next call.
    SetPadColors(s.RgbTopLayer, s.RgbBottomLayer, GetThroughHolePadColor(), s.RgbSelected, s.RgbBackground);
}

gdi::Colour GetThroughHolePadColor() {
    const LayerDisplayFlags& f = LayerDisplay();
    // Either top flag alone picks the top colour: with only TopMask on and Top off, the pads still
    // get RgbTopLayer.
    return f.Top != kFalse || f.TopMask != kFalse ? Settings().RgbTopLayer : Settings().RgbBottomLayer;
}

gdi::Colour GetTopCopperColor() {
    return Settings().RgbTopLayer;
}
gdi::Colour GetBottomCopperColor() {
    return Settings().RgbBottomLayer;
}
