/*
 * Fills the shared ProgramRoles table with the schematic document's procedures, so that the shared
 * layout code reaches the schematic's items, selection, undo-free deletes, files and temporary
 * component list through it. InstallSchematicProgramRoles starts from the windowless answers, lays
 * these entries over them and installs the result. Most roles point straight at a schematic
 * procedure. A few are lambdas that adapt a signature: the trace role by record index, the file
 * read and write roles that unpack or build a SchematicEntry, and the document path and modified
 * flag read from SchematicDocument().
 */
#include "schematic_document/schematic_roles.h"

#include "layout_document/layout_roles.h"
#include "layout_document/program_roles.h"
#include "schematic_document/component_files.h"
#include "schematic_document/delete_operations.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/grouping.h"
#include "schematic_document/internal_clipboard.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/overlays.h"
#include "schematic_document/part_ids.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/sheet_drawing.h"
#include "schematic_document/temp_component.h"
#include "schematic_document/transform_selection.h"

namespace wiremill {

void AddSchematicDocumentRoles(ProgramRoles& roles) {
    roles.DeleteItem = &DeleteItem;
    roles.CopyItem = &CopyItem;
    roles.ScaleItemsInLayout = &ScaleItemsInLayout;
    roles.GetTextSize = &GetTextSize;
    // The role passes a record index, so the lambda looks the wire record up with TraceRecordAt
    // and hands that record to AddTraceToLayout.
    roles.AddTraceToLayout = [](int32_t recordIndex) { return AddTraceToLayout(TraceRecordAt(recordIndex)); };
    roles.DeleteTrace = &DeleteTrace;
    roles.DeleteCorner = &DeleteCorner;
    roles.DeleteLine = &DeleteLine;
    roles.DeleteCornerIfUnused = &DeleteCornerIfUnused;
    roles.GetSelectionScreenRect = &GetSelectionScreenRect;
    roles.CountSelectedEntries = &CountSelectedEntries;
    roles.CountSelectedTopLevelItems = &CountSelectedTopLevelItems;
    roles.DeleteSelectedItems = &DeleteSelectedItems;
    roles.ClearSelection = &ClearSelection;
    roles.MergeSelectionWithTouchingItems = &MergeSelectionWithTouchingItems;
    roles.UngroupSelectedGroup = &UngroupSelectedGroup;
    roles.RotateSelectionIncludingText = &RotateSelectionIncludingText;
    roles.RotateSelectionExcludingText = &RotateSelectionExcludingText;
    roles.CopySelectionToClipboard = &CopySelectionToClipboard;
    roles.PasteClipboardIntoLayout = &PasteClipboardIntoLayout;
    roles.IsOverlayNameInUse = &IsOverlayNameInUse;
    roles.GetFileErrorMessage = &GetFileErrorMessage;
    roles.ReadLayoutEntryFromFile = [](BinaryFile& file, int32_t* slot, int16_t* kind, int32_t* recordIndex,
                                       int32_t* parent, int32_t* nextMember, int16_t* endOfData) -> int16_t {
        // Every out-parameter is written from the ReadEntry whatever code the read returns, and
        // the code is passed back unchanged.
        ReadEntry e;
        const int16_t code = ReadLayoutEntryFromFile(file, &e);
        *slot = e.Slot;
        *kind = e.Entry.Kind;
        *recordIndex = e.Entry.RecordIndex;
        *parent = e.Entry.Parent;
        *nextMember = e.Entry.NextMember;
        *endOfData = e.EndOfBody ? -1 : 0;
        return code;
    };
    roles.WriteLayoutToFile = [](BinaryFile& file, int32_t slot, int16_t kind, int32_t recordIndex, int32_t parent,
                                 int32_t nextMember) -> int16_t {
        // Only kind, record index and links are filled in; Bounds and Selected keep their
        // defaults, so the row handed to WriteLayoutToFile carries no selected flag.
        SchematicEntry entry;
        entry.Kind = kind;
        entry.RecordIndex = recordIndex;
        entry.Parent = parent;
        entry.NextMember = nextMember;
        return WriteLayoutToFile(file, slot, entry);
    };
    roles.SaveLayoutFile = &SaveSchematicFile;
    roles.GetDocumentPath = [] { return SchematicDocument().FilePath; };
    // The flag is set to 0, meaning no unsaved changes, not to -1.
    roles.ClearDocumentModified = [] { SchematicDocument().Modified = 0; };
    // Component and symbol files, the temp list turned by the schematic's orientation codes, the four
    // name lists, and the schematic's own user origin.
    roles.ReadComponentFileIntoTempList = &ReadComponentFileIntoTempList;
    roles.MoveTempComponentTo = &MoveTempComponentTo;
    roles.RotateTempComponent = &RotateTempComponent;
    roles.CopyComponentListToLayout = &CopyComponentListToLayout;
    // The rectangle argument is ignored, and the whole temp list is drawn with kFalse.
    roles.DrawDraggedTempComponent = [](gdi::HDC dc, gdi::Rect) { DrawItemsInTempComponentList(dc, kFalse); };
    roles.IsSingleGroupSelected = &IsSingleGroupSelected;
    roles.PlaceOverlayAtStoredPosition = &PlaceOverlayAtStoredPosition;
    roles.ComponentNames = &ComponentNames;
    roles.UserOrigin = &UserOrigin;
}

void InstallSchematicProgramRoles() {
    // The windowless table is taken first so that every role not set by AddSchematicDocumentRoles
    // keeps its windowless answer.
    ProgramRoles roles = WindowlessProgramRoles();
    AddSchematicDocumentRoles(roles);
    SetProgramRoles(roles);
}

}  // namespace wiremill
