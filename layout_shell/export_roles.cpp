/*
 * Fills ProgramRoles with the drawing window's rescale, colour, placement-image and metafile
 * functions, so the image exports and printing reach them through the roles table.
 */
#include "layout_shell/export_roles.h"

#include "drawing_window/layer_colors.h"
#include "drawing_window/render.h"
#include "drawing_window/view.h"
#include "layout_document/program_roles.h"
#include "netlist_export/image_export.h"

void DrawPlacementImage(gdi::HDC dc, const gdi::Rect& clip) {
    // Only these three flags are set; every other flag keeps the default of DrawLayoutFlags.
    DrawLayoutFlags flags;
    flags.DrawSilkscreenWithPads = kTrue;
    flags.DrawHoles = kTrue;
    flags.DrawBackground = kTrue;
    DrawLayout(dc, kFalse, clip, flags);
}

void AddExportRoles(ProgramRoles& roles) {
    roles.RescaleLayout = RescaleLayout;
    roles.ApplyLayerColors = ApplyLayerColors;
    roles.DrawPlacementImage = DrawPlacementImage;
    roles.WriteLayoutToMetaFile = WriteLayoutToMetaFile;
}
