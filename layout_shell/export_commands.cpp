/*
 * Runs the layout program's exports. The DXF and image commands return at once unless the gesture
 * is idle. Each takes its options from a dialog that is seeded from the dialog memory and stores
 * them back there only when confirmed. Each then asks for a file name again after every failed
 * write until one succeeds or the file dialog is cancelled. The clipboard copy checks the picture
 * size at 200 dpi first, then empties the clipboard and puts on it a metafile and a bitmap.
 */
#include "layout_shell/export_commands.h"
#include "shell_common/export_helpers.h"

#include "drawing_window/view_events.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "shell_common/dialog_memory.h"
#include "shell_common/main_form.h"
#include "shell_common/export_dialogs.h"
#include "netlist_export/dxf_export.h"
#include "netlist_export/emf_writer.h"
#include "netlist_export/image_export.h"
#include "platform/app_identity.h"
#include "platform/clipboard_picture.h"
#include "platform/events.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"

namespace {

constexpr int32_t kClipboardBitmapPixelsPerInch = 200;

// The document's path with its extension replaced by the new one. An unsaved document, whose path
// is empty, gives an empty default name.
std::string DefaultExportName(const std::string& extension) {
    const std::string& document = Document().FilePath;
    return document.empty() ? "" : RemoveFileExtension(document) + "." + extension;
}

// A save dialog offering only the one extension, e.g. a filter of "*.dxf|*.dxf".
platform::FileDialogCall ExportDialog(const char* title, const std::string& extension) {
    platform::FileDialogCall dialog;
    dialog.title = title;
    dialog.save = true;
    dialog.defaultExt = "*." + extension;
    dialog.filter = dialog.defaultExt + "|" + dialog.defaultExt;
    dialog.fileName = DefaultExportName(extension);
    return dialog;
}

bool GestureIdle() {
    return Gesture().GestureState == GestureValue::Idle;
}

}  // namespace

void ExportDxfDrawing() {
    if (!GestureIdle()) return;
    DialogMemoryValues& memory = DialogMemory();
    DxfExportChoice choice{memory.DxfSilkscreen, memory.DxfTopPads, memory.DxfTopText, memory.DxfBottomPads,
                           memory.DxfHoles, memory.DxfUnits, true};
    ShowExportDxfFrm(MainForm(), &choice);
    if (choice.Cancelled) return;
    // Reached only when the dialog was not cancelled, so a cancelled dialog keeps the remembered
    // values.
    memory.DxfSilkscreen = choice.Silkscreen;
    memory.DxfTopPads = choice.TopPads;
    memory.DxfTopText = choice.TopText;
    memory.DxfBottomPads = choice.BottomPads;
    memory.DxfHoles = choice.Holes;
    memory.DxfUnits = choice.Units;
    platform::DoEvents();
    platform::FileDialogCall dialog = ExportDialog("Export DXF drawing", "dxf");
    // Each failure shows the error and opens the same file dialog again. An empty path, meaning
    // the dialog was cancelled, ends the command.
    for (;;) {
        const std::string path = AskExportPath(dialog);
        if (path.empty()) return;
        const int16_t code = WriteLayoutToDxfFile(path, choice.TopPads, choice.BottomPads, choice.TopText,
                                                  choice.Silkscreen, choice.Holes, choice.Units);
        if (code == 0) return;
        ShowFileErrorMessage(code, path);
        platform::DoEvents();
    }
}

void ExportDrawingImage() {
    if (!GestureIdle()) return;
    DialogMemoryValues& memory = DialogMemory();
    ImageExportChoice choice{memory.ImageResolution, true};
    ShowExportBmpFrm(MainForm(), "Export component placement image", &choice);
    if (choice.Cancelled) return;
    memory.ImageResolution = choice.Resolution;
    platform::DoEvents();
    // A resolution of 0 chooses the scalable metafile over a bitmap. The size check then uses
    // kMetafilePixelsPerInch.
    const bool metafile = choice.Resolution == 0;
    const std::string problem =
        GetImageExportProblem(metafile ? kMetafilePixelsPerInch : choice.Resolution, kImageMarginMils);
    // The picture is checked before any file name is asked for, so a picture that cannot be made
    // never reaches the file dialog.
    if (!problem.empty()) {
        platform::MessageBox(problem, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
        return;
    }
    platform::FileDialogCall dialog = ExportDialog("Export image showing component outlines", metafile ? "emf" : "bmp");
    for (;;) {
        const std::string path = AskExportPath(dialog);
        if (path.empty()) return;
        // The selection is cleared and the view repainted before every attempt, including retries.
        ClearSelection();
        CallRepaintDirtyRect();
        if (metafile) {
            if (MakeLayoutMetaFile(kImageMarginMils, path) == 0) return;
            platform::MessageBox(MetafileFailedMessage(path), platform::ProgramName(), platform::Buttons::Ok,
                                 platform::Icon::Warning);
        } else {
            // Returns 0 on success, otherwise an error code, which is narrowed to the type
            // ShowFileErrorMessage takes.
            const int32_t code = WriteLayoutToBitmap(choice.Resolution, kImageMarginMils, path);
            if (code == 0) return;
            ShowFileErrorMessage(static_cast<int16_t>(code), path);
        }
        platform::DoEvents();
    }
}

void CopySilkscreenToClipboard() {
    ClearSelection();
    CallRepaintDirtyRect();
    // The bitmap is the larger of the two pictures: when it can be made, so can the scalable one.
    int32_t width = 0;
    int32_t height = 0;
    std::string problem;
    // width and height receive the picture's pixel size at 200 dpi; the too-large message quotes
    // them.
    switch (CheckImageSize(kClipboardBitmapPixelsPerInch, kImageMarginMils, &width, &height)) {
        case kImageNothingToDraw:
            problem = "There is nothing to copy: the layout is empty.";
            break;
        case kImageTooLarge:
            problem = "The image would be " + std::to_string(width) + " by " + std::to_string(height) +
                      " pixels, more than the " + std::to_string(kMaxImageSide) +
                      " pixels a side that can be copied to the clipboard.";
            break;
        default:
            break;
    }
    if (!problem.empty()) {
        platform::MessageBox(problem, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
        return;
    }
    // The clipboard is emptied once, then both formats are added, so it holds the two pictures
    // together.
    platform::EmptyClipboard();
    PutLayoutMetafileOnClipboard();
    PutLayoutBitmapOnClipboard();
    platform::MessageBox(
        "A black & white image of the silkscreen layer and pads has been\nsaved on the clipboard.  It can be "
        "pasted into a Word or other\ndocument to show how the components are placed on the board.\n\nThe "
        "image can also be converted to a GIF file by pasting it into\nthe Windows \"Paint\" program and then "
        "selecting the \"GIF\" file\ntype from the \"Save As\" dialog box.\n",
        platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Information);
}

// An empty path asks WriteLayoutToBitmap for a bitmap handle instead of a file. A result of 0 or
// less means no bitmap was made. Otherwise the bitmap is deleted once it has been handed to the
// clipboard.
void PutLayoutBitmapOnClipboard() {
    // The render saves and gives back the view, the background and the colours, and refuses an empty
    // or too large picture before allocating it.
    const int32_t handle = WriteLayoutToBitmap(kClipboardBitmapPixelsPerInch, kImageMarginMils, "");
    if (handle <= 0) return;
    const gdi::HBITMAP bitmap{handle};
    platform::PutBitmapOnClipboard(bitmap);
    gdi::DeleteObject(bitmap);
}
