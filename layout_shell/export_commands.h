// The layout program's export commands: the DXF mechanical drawing and the image of the component
// placement. Each asks its options, then a file name (with the overwrite question), and writes; a
// failure reports and offers the file dialog again. Nothing runs while a gesture is under way.
#pragma once

void ExportDxfDrawing();
void ExportDrawingImage();
// Edit > "Copy silkscreen layer to clipboard": the placement picture (silkscreen and pads, black on
// white) as a scalable image and as a 200-dpi bitmap with a 100-mil margin, then a note saying so. A
// layout with nothing to draw, or one too large for a bitmap, is refused with a box before anything is
// put on the clipboard.
void CopySilkscreenToClipboard();
// The 200-dpi bitmap alone, added to the clipboard's current content.
void PutLayoutBitmapOnClipboard();
