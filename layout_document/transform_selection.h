// Reshaping the whole selection: a quarter turn about its centre (turning texts and labels with it or
// keeping them upright), a mirror right to left and the move of copper items to the other copper
// layer. Owns no state; every change goes through the entry-level edit operations inside the undo step
// the caller opened, and the caller repaints. Grouping is in grouping.h.
#pragma once

#include <cstdint>
#include <string>

#include "layout_document/layout_types.h"

// Bounds of the selection in mils and their centre (rounded, halves to even). Groups add nothing, a
// trace adds its end nodes, edge markers count only with includeEdges.
void GetSelectionCenter(Point* centre, Rect* bounds, int16_t includeEdges);

// Quarter turn to the left on screen. Including text, texts, labels, surface-mount pads and arcs change
// orientation; excluding it, texts and labels keep theirs and are re-anchored so that their centre
// turns. Edge markers stay; traces follow their nodes.
void RotateSelectionIncludingText();
void RotateSelectionExcludingText();
// Mirror about the vertical line through the selection's centre.
void FlipSelectionRightToLeft();

// The anchor of a text or label that keeps its orientation while its turned anchor point moved to
// point: the anchor that puts the text box's centre where the turn took it.
Point GetLabelPosAfterRotation(const std::string& text, Point point, int16_t orientation, int32_t height,
                               int16_t style);
// The anchor x of a text or label mirrored about centreX; 0 for an orientation outside 1 to 4.
int32_t GetLabelPosAfterFlip(const std::string& text, int32_t x, int32_t centreX, int16_t orientation,
                             int32_t height, int16_t style);

// Puts the selected traces, texts, rectangles, arcs and planes of the top or bottom copper layer on
// layer (10 or 20), then lets the end nodes of every selected trace become vias or corners as their
// traces now require.
void MoveSelectedItemsToLayer(int16_t layer);
