// The File menu's export commands: the DXF mechanical drawing and the image of the component
// placement. Each asks its options, then a file name (with the overwrite question), and writes; a
// failure reports and offers the file dialog again. Nothing runs while a gesture is under way.
#pragma once

void ExportDxfDrawing();
void ExportDrawingImage();
// Edit > "Copy silkscreen layer to clipboard": the placement picture as a scalable image.
void PutLayoutMetafileOnClipboard();
