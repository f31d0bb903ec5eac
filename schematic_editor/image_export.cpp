/*
 * Renders the live sheet into pictures. GetPictureGeometry turns the drawing extents plus a margin
 * into a rectangle in mils, a pixel clip and a pixel size. SetUpPictureView points the view's zoom
 * and scroll at that clip, with print colours on a white background, and DrawPicture draws into
 * the device. The bitmap file and the clipboard bitmap save the view before the render and restore
 * it afterwards, while the metafile render leaves that to its caller. The two menu commands do
 * nothing while a gesture is under way.
 */
#include "schematic_editor/image_export.h"

#include <algorithm>

#include "drawing_window/view_events.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/editor_settings.h"
#include "layout_document/file_errors.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"
#include "shell_common/export_helpers.h"
#include "shell_common/export_dialogs.h"
#include "netlist_export/emf_writer.h"
#include "netlist_export/image_export.h"
#include "platform/clipboard_picture.h"
#include "platform/events.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/sheet_drawing.h"
#include "schematic_editor/main_frm.h"
#include "schematic_editor/print_colors.h"

namespace wiremill {

namespace {

// Pixels per inch of the next bitmap export, where 0 means a metafile; it keeps the last choice
// for the rest of the run.
int32_t g_exportResolution = 200;

// Zoom, scroll offsets and colours of a picture: the top-left corner of the picture is pixel (0, 0).
void SetUpPictureView(const PictureGeometry& g, double pixelsPerInch) {
    // Zoom is pixels per mil: 200 pixels per inch gives 0.2.
    View().Zoom = static_cast<float>(pixelsPerInch / 1000.0);
    CallRescaleLayout();
    View().ScrollX = g.Clip.left;
    View().ScrollY = g.Clip.top;
    SetPrintColors();
    // Set after SetPrintColors, so the background is white whatever those colours hold.
    Settings().RgbBackground = gdi::Rgb(255, 255, 255);
}

void DrawPicture(gdi::HDC dc, const PictureGeometry& g) {
    DrawLayout(dc, g.Clip, kTrue, kFalse, kFalse, kFalse, kTrue);
}

void ShowWarning(const std::string& text) {
    platform::MessageBox(text, "Wiremill", platform::Buttons::Ok, platform::Icon::Warning);
}

}  // namespace

int32_t& ExportResolution() {
    return g_exportResolution;
}

PictureGeometry GetPictureGeometry(int32_t marginMils, double pixelsPerInch) {
    gdi::Rect e = GetLayoutExtents();
    // A sheet with nothing counted (not even a page border) is a blank picture of the margins alone.
    if (e.left > e.right || e.top > e.bottom) e = {0, 0, 0, 0};
    PictureGeometry g;
    g.Mils = {e.left - marginMils, e.top - marginMils, e.right + marginMils, e.bottom + marginMils};
    const double zoom = pixelsPerInch / 1000.0;
    // Extents times zoom, rounded half to even. Example: extents 0 to 1000 mils with a margin of
    // 100 give mils -100 to 1100, and at 200 pixels per inch a clip of -20 to 220.
    g.Clip = {RoundHalfEven(zoom * g.Mils.left), RoundHalfEven(zoom * g.Mils.top), RoundHalfEven(zoom * g.Mils.right),
              RoundHalfEven(zoom * g.Mils.bottom)};
    // The size comes from the span in mils: the 1200 mils above become 240 pixels. The lower bound
    // of 1 matters only when an empty sheet meets a zero margin.
    g.Width = std::max(1, RoundHalfEven((g.Mils.right - g.Mils.left) / 1000.0 * pixelsPerInch));
    g.Height = std::max(1, RoundHalfEven((g.Mils.bottom - g.Mils.top) / 1000.0 * pixelsPerInch));
    return g;
}

int16_t WriteLayoutToBitmap(int32_t pixelsPerInch, int32_t marginMils, const std::string& path) {
    SetBusyCursor(kTrue);
    const SavedViewState saved = SaveViewForRender();
    View().PaintingSuppressed = kTrue;
    const PictureGeometry g = GetPictureGeometry(marginMils, pixelsPerInch);
    SetUpPictureView(g, pixelsPerInch);
    gdi::HBITMAP bitmap = gdi::CreateMonoBitmap(g.Width, g.Height);
    gdi::HDC surface = gdi::CreateCompatibleDC(gdi::HDC{});
    gdi::HBITMAP previous = gdi::SelectObject(surface, bitmap);
    DrawPicture(surface, g);
    // The bitmap is taken back out of the memory DC before the DC is deleted, and the view is
    // restored before the file is written.
    gdi::SelectObject(surface, previous);
    gdi::DeleteDC(surface);
    RestoreViewAfterRender(saved);

    // The writer's code is narrowed to int16_t; the bitmap is deleted whether the write worked or
    // not.
    const int32_t result = WriteOneBitBitmapFile(bitmap, g.Width, g.Height, false, path);
    gdi::DeleteObject(bitmap);
    SetBusyCursor(kFalse);
    return static_cast<int16_t>(result);
}

std::string SchematicMetafileDescription(const std::string& schematicPath) {
    const std::string name = schematicPath.empty() ? "" : RemoveFileExtension(GetFileNameOfPath(schematicPath));
    // Built with + '\0' so the NULs stay inside the string; an untitled sheet gives "Wiremill"
    // followed by three NULs.
    return std::string("Wiremill") + '\0' + name + '\0' + '\0';
}

int32_t WriteLayoutToMetaFile(int32_t marginMils, const std::string& path) {
    // The reference device is the screen of the metafile writer: equal resolutions both ways, so both
    // aspect factors are 1; the picture is recorded at twice its resolution.
    const double pixelsPerInch = 2.0 * kMetafileReferencePpi;
    const PictureGeometry g = GetPictureGeometry(marginMils, pixelsPerInch);
    SetUpPictureView(g, pixelsPerInch);
    // The frame is in hundredths of a millimetre, doubled. Example: 1200 mils is 1.2 inches, or
    // 30.48 mm, giving 3048 and then 6096.
    const Rect frame{0, 0, RoundHalfEven((g.Mils.right - g.Mils.left) / 1000.0 * 25.4 * 100 * 2),
                     RoundHalfEven((g.Mils.bottom - g.Mils.top) / 1000.0 * 25.4 * 100 * 2)};
    const std::string description = SchematicMetafileDescription(SchematicDocument().FilePath);
    gdi::HDC dc = CreateEnhMetaFileDC(path, frame, description, g.Width, g.Height);
    // When no DC is made, the in-memory call returns 0 (no handle) and the file call returns -1.
    if (!dc) return path.empty() ? 0 : -1;
    DrawPicture(dc, g);
    const int32_t closed = CloseEnhMetaFileDC(dc);
    // In memory, the value from closing the DC is the metafile's handle and is returned as it is.
    if (path.empty()) return closed;
    return closed != 0 ? 0 : -1;
}

void ExportDrawingImage() {
    if (Gesture().GestureState != GestureValue::Idle) return;
    // The choice starts at the last resolution, and a cancel leaves the command before anything
    // changes.
    ImageExportChoice choice{g_exportResolution, true};
    ShowExportBmpFrm(MainWindow(), "Export schematic image", &choice);
    if (choice.Cancelled) return;
    g_exportResolution = choice.Resolution;
    platform::DoEvents();
    const std::string ext = g_exportResolution != 0 ? "bmp" : "emf";
    platform::FileDialogCall dialog;
    dialog.title = "Export schematic to image file";
    dialog.save = true;
    dialog.defaultExt = "*." + ext;
    dialog.filter = dialog.defaultExt + "|" + dialog.defaultExt;
    const std::string& document = SchematicDocument().FilePath;
    // The default name keeps the document's folder and swaps its extension for the chosen one; an
    // untitled sheet offers none.
    dialog.fileName = document.empty() ? "" : RemoveFileExtension(document) + "." + ext;
    // Each failed write shows its message and asks for a path again; an empty path ends the
    // command.
    for (;;) {
        const std::string path = AskExportPath(dialog);
        if (path.empty()) return;
        ClearSelection();
        CallRepaintDirtyRect();
        if (g_exportResolution != 0) {
            const int16_t code = WriteLayoutToBitmap(g_exportResolution, kSchematicImageMarginMils, path);
            if (code == 0) return;
            ShowFileErrorMessage(code, path);
        } else {
            // The shared MakeLayoutMetaFile calls back into WriteLayoutToMetaFile through the
            // program's role.
            if (MakeLayoutMetaFile(kSchematicImageMarginMils, path) == 0) return;
            ShowWarning(MetafileFailedMessage(path));
        }
        platform::DoEvents();
    }
}

bool PutLayoutBitmapOnClipboard() {
    const SavedViewState saved = SaveViewForRender();
    View().PaintingSuppressed = kTrue;
    const PictureGeometry g = GetPictureGeometry(kSchematicImageMarginMils, kClipboardBitmapPixelsPerInch);
    SetUpPictureView(g, kClipboardBitmapPixelsPerInch);
    // Unlike the one-bit file, the clipboard bitmap is compatible with the default device.
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(gdi::HDC{}, g.Width, g.Height);
    gdi::HDC surface = gdi::CreateCompatibleDC(gdi::HDC{});
    gdi::HBITMAP previous = gdi::SelectObject(surface, bitmap);
    DrawPicture(surface, g);
    gdi::SelectObject(surface, previous);
    gdi::DeleteDC(surface);
    const bool placed = platform::PutBitmapOnClipboard(bitmap);
    gdi::DeleteObject(bitmap);  // the clipboard holds its own copy
    RestoreViewAfterRender(saved);
    return placed;
}

void CopySchematicImageToClipboard() {
    if (Gesture().GestureState != GestureValue::Idle) return;
    ClearSelection();
    CallRepaintDirtyRect();
    // The clipboard is emptied once, so the scalable picture and the bitmap end up side by side.
    platform::EmptyClipboard();
    const bool picture = PutLayoutMetafileOnClipboard();
    const bool bitmap = PutLayoutBitmapOnClipboard();
    if (!picture && !bitmap) {
        ShowWarning("The image of the schematic could not be placed on the clipboard.");
        return;
    }
    std::string first = "An image of the schematic has been saved on the clipboard.";
    // Both failing has already returned, so at most one of these two overrides applies.
    if (!picture) first = "A bitmap image of the schematic has been saved on the clipboard (without the scalable picture).";
    if (!bitmap) first = "A scalable image of the schematic has been saved on the clipboard (without the bitmap).";
    platform::MessageBox(first +
                             "\rIt can be pasted into a Word or other document.\r\rThe image can also be converted to a "
                             "GIF file by pasting it into\rthe Windows \"Paint\" program and then selecting the \"GIF\" "
                             "file\rtype from the \"Save As\" dialog box.\r",
                         "Wiremill", platform::Buttons::Ok, platform::Icon::Information);
}

}  // namespace wiremill
