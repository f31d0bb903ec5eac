/*
 * Brings every table of the layout document to its start state by calling each table's own
 * initialiser in turn, with no arguments and no result to check.
 */
#include "layout_document/document_tables.h"

#include "layout_document/internal_clipboard.h"
#include "layout_document/item_arc.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/item_corner.h"
#include "layout_document/item_group.h"
#include "layout_document/item_line.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_plane.h"
#include "layout_document/item_rect.h"
#include "layout_document/item_text.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/legacy_footprints.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/undo.h"

// Calling it again empties every table again, so each test or fuzz case can start from a fresh
// document.
void InitLayoutDocumentTables() {
    InitLayoutTable();
    InitGroups();
    InitBoardEdges();
    InitPads();
    InitLegacyComponents();
    InitTraces();
    InitCorners();
    InitTexts();
    InitRects();
    InitPlanes();
    InitLines();
    InitArcs();
    InitSelectionAndClipboard();
    InitUndoList();
    InitNetList();
}
