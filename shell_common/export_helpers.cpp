/*
 * Asks for an export file name through a save dialog that repeats until a name is usable, and puts
 * the running program's layout picture on the clipboard as a scalable picture. AskExportPath
 * stores each chosen name back on the caller's dialog object. PutLayoutMetafileOnClipboard makes a
 * metafile by handle, reads its size and black rectangles, then deletes it.
 */
#include "shell_common/export_helpers.h"

#include "layout_document/disk_helpers.h"
#include "netlist_export/emf_writer.h"
#include "netlist_export/image_export.h"
#include "platform/app_identity.h"
#include "platform/clipboard_picture.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/message_box.h"

std::string AskExportPath(platform::FileDialogCall& dialog) {
    for (;;) {
        const std::string path = platform::ShowFileDialog(dialog);
        if (path.empty()) return "";
        // Stored so the next pass of the loop opens on the name just chosen.
        dialog.fileName = path;
        if (platform::IsNameOfNonFile(path)) {
            // A folder, FIFO, device or socket: never opened (a FIFO would hold the program up).
            platform::MessageBox("The name \"" + path + "\" is not a file.  Choose another name.",
                                 platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
            platform::DoEvents();
            continue;
        }
        // Only a definite kFalse returns at once; any other answer from DoesFileExist leads to the
        // replace question.
        if (DoesFileExist(path) == kFalse) return path;
        const platform::Answer answer =
            platform::MessageBox("The file \"" + path + "\" already exists.  Replace existing file?",
                                 platform::ProgramName(), platform::Buttons::YesNo, platform::Icon::Warning);
        platform::DoEvents();
        // Answering No loops back to the dialog, which opens on the refused name.
        if (answer == platform::Answer::Yes) return path;
    }
}

bool PutLayoutMetafileOnClipboard() {
    // The running program draws the picture (the WriteLayoutToMetaFile role).
    const int32_t handle = MakeLayoutMetaFile(kImageMarginMils, "");
    const EnhMetaFile* metafile = EnhMetaFileAt(handle);
    if (metafile == nullptr) {
        platform::MessageBox("Creating metafile failed", platform::ProgramName(), platform::Buttons::Ok,
                             platform::Icon::None);
        return false;
    }
    // Millimetres per inch over pixels per inch gives millimetres per pixel; were the reference
    // 100 ppi, a 1000-pixel width would be 254 mm.
    const double mmPerPixel = 25.4 / kMetafileReferencePpi;
    const bool placed =
        platform::PutPictureOnClipboard(metafile->Width, metafile->Height, metafile->Width * mmPerPixel,
                                        metafile->Height * mmPerPixel, metafile->BlackRects);
    // The metafile is deleted whether or not the clipboard took it; the result reports only the
    // clipboard call.
    DeleteEnhMetaFile(handle);
    return placed;
}
