// The seam between the procedures both programs share and the work that differs between them.
//
// Shared procedures (selection, clipboard, undo storage, the view, file primitives, ...) live once in
// layout_document and the other shared folders and are linked into both Tracemill and Wiremill. Where
// such a procedure needs a role whose work differs per program, it calls it through this table; each
// program installs its own procedures at start-up with SetProgramRoles, and tests install theirs.
//
// Twins: a procedure that exists in both programs under one name with different work (DeleteItem,
// ScaleItemsInLayout, ReadLayoutEntryFromFile, WriteLayoutToFile, ...) is written twice and kept apart
// by namespace: the layout program's in the global namespace, the schematic program's in namespace
// `wiremill`, so that one test binary can hold both. Only the table below joins them to shared code;
// never copy a shared procedure into the other program.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi.h"

struct ProgramRoles {
    // Frees the record of an item kind (the layout program's kinds or the schematic program's).
    void (*DeleteItem)(int16_t kind, int32_t recordIndex) = nullptr;
    // Copies a record into a new slot of its kind's array; returns the new record index.
    int32_t (*CopyItem)(int16_t kind, int32_t recordIndex) = nullptr;
    // Draws the dirty rectangle and empties it.
    void (*RepaintDirtyRect)() = nullptr;
    // Redraws the whole drawing window.
    void (*RedrawView)() = nullptr;
    // Recomputes every entry's rectangles after a zoom change.
    void (*ScaleItemsInLayout)() = nullptr;
    // The main window's caption for the open document's path ("" untitled).
    void (*SetMainWindowCaption)(const std::string& path) = nullptr;
    // The recent-files list and the File menu entries that show it.
    void (*AddFileToRecentList)(const std::string& path) = nullptr;
    void (*UpdateRecentFileMenu)() = nullptr;
    // Sets the zoom (pixels per mil), centres the view on the point in mils and, with the flag,
    // repaints the whole view.
    void (*ZoomToPoint)(float zoom, gdi::Point mils, int16_t repaint) = nullptr;
    // Shows a text on the status bar's info line at once, for progress within a long loop.
    void (*SetInfoLineNow)(const std::string& text) = nullptr;

    // Text metrics and the wire and line runs of the editing tools, whose records differ per program.
    // Width and height in mils of a string of the program's stroke text.
    void (*GetTextSize)(const std::string& text, int32_t height, int16_t weight, int32_t* width,
                        int32_t* textHeight) = nullptr;
    // Adds an entry for a copy of the trace (wire) record at the index, a record no entry names yet
    // (such as a tool's saved trace); returns the new entry.
    int32_t (*AddTraceToLayout)(int32_t recordIndex) = nullptr;
    // Plain deletions of an entry, recorded for undo.
    void (*DeleteTrace)(int32_t entry) = nullptr;
    void (*DeleteCorner)(int32_t entry) = nullptr;
    void (*DeleteLine)(int32_t entry) = nullptr;
    // Deletes a corner entry that no trace ends on; anything else is left alone.
    void (*DeleteCornerIfUnused)(int32_t entry) = nullptr;
};

// The installed roles; procedures left null do nothing when called through the helpers below.
const ProgramRoles& Roles();
void SetProgramRoles(const ProgramRoles& roles);

// Calls through the table, doing nothing where the running program supplies no procedure.
void CallDeleteItem(int16_t kind, int32_t recordIndex);
int32_t CallCopyItem(int16_t kind, int32_t recordIndex);
void CallRepaintDirtyRect();
void CallRedrawView();
void CallScaleItemsInLayout();
void CallSetMainWindowCaption(const std::string& path);
void CallAddFileToRecentList(const std::string& path);
void CallUpdateRecentFileMenu();
void CallZoomToPoint(float zoom, gdi::Point mils, int16_t repaint);
void CallSetInfoLineNow(const std::string& text);
void CallGetTextSize(const std::string& text, int32_t height, int16_t weight, int32_t* width, int32_t* textHeight);
int32_t CallAddTraceToLayout(int32_t recordIndex);
void CallDeleteTrace(int32_t entry);
void CallDeleteCorner(int32_t entry);
void CallDeleteLine(int32_t entry);
void CallDeleteCornerIfUnused(int32_t entry);
