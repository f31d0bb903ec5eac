// The status bar under the drawing window as plain state: the placement of its three framed fields,
// the coordinate texts, the snap list (texts and item data) and the info line. The pointer moves, the
// snap settings, the tools and the long commands change it; the status bar widget mirrors it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_document/layout_types.h"
#include "platform/gdi.h"

// A field's place in the main form: left, top, width, height (pixels).
struct StatusFrame {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// ItemData: the snap spacing in thousandths of a mil; 0 for the entry that switches snapping off.
struct SnapListEntry {
    std::string Text;
    int32_t ItemData = 0;
};

struct StatusBarState {
    StatusFrame CoordinatesFrame;
    StatusFrame SnapFrame;
    StatusFrame InfoFrame;
    StatusFrame XCoordTxt;
    StatusFrame YCoordTxt;
    StatusFrame SnapLB;
    StatusFrame InfoLineTxt;
    int32_t SnapDropDownRows = 15;
    bool CoordinatesVisible = true;
    std::string XCoordText = "X Coord";
    std::string YCoordText = "Y Coord";
    std::string InfoLineText = "Info";
    std::vector<SnapListEntry> SnapList;
    int32_t SnapListIndex = -1;  // -1 none selected
    // A sorted list takes each new entry at its place by text (ignoring case); otherwise at the end.
    bool SnapListSorted = false;
    // The bar's rectangle at the last arrangement, so that a longer snap entry can widen the list.
    bool Arranged = false;
    int32_t ArrangedLeft = 0;
    int32_t ArrangedTop = 0;
    int32_t ArrangedWidth = 0;
    int32_t ArrangedHeight = 0;
};

const StatusBarState& StatusBar();
// Empties the bar to its state before InitStatusBar (tests).
void ResetStatusBar();

// After a change the StatusBarChanged role tells the widget, which copies the state; repaintNow asks it
// to repaint the changed labels at once instead of at the next paint.

void InitStatusBar();
// Places the fields in the bar (pixels of the bar's host; the design's sizes go through the form
// scaling rule). The coordinate labels are as wide as the widest coordinate, the snap list as its
// longest entry; the info field takes the rest, at least its least width.
void ArrangeStatusBar(int32_t left, int32_t top, int32_t width, int32_t height);
// The width of a bar at which the info field keeps its least width.
int32_t StatusBarMinimumWidth();
void ShowCoordinateFields(int16_t visible);
void DrawStatusBarFrames(gdi::HDC dc);

// The pointer's window point shown in mils, relative to the user origin (snapped when snapping is on).
void UpdateCursorCoordinates(int32_t x, int32_t y);
// The same point counted from the canvas origin; the set-origin drag shows it.
void ShowAbsoluteCursorCoordinates(int32_t x, int32_t y);
void SetCoordinateLabels(int32_t x, int32_t y);
void RefreshCoordinateLabels();

void FillSnapList();
void SetSnapSpacing(double spacing, int16_t enable);
void SetSnapEnabled(int16_t enable);
void SelectOrAddSnapListItem(const std::string& text, int32_t itemData, int16_t select);
// The list control's sorting: Wiremill's snap list is sorted by text, Tracemill's keeps the order of
// adding. Set before the list is filled.
void SetSnapListSorted(bool sorted);
// The snap list's click handler: the chosen spacing (or snapping off), then the settings are saved.
void SnapListClick(int32_t index);
// Switches snapping on or off and saves the snap settings.
void ToggleSnapToGrid();

// The info line: SetInfoLine shows at the next paint, SetInfoLineNow at once.
void SetInfoLine(const std::string& text);
void SetInfoLineNow(const std::string& text);

// "pin 3 (VCC)  of  U5 (74HC00)   -   Net 12 (POWER)"; "" for anything but a pad with a pin number.
std::string GetPinDescription(int32_t entry, int32_t* net);
void ShowClickedOnPinMessage(int32_t entry);
void ShowConnectingToPinMessage(int32_t entry, int32_t* net);
void ShowDisconnectingFromPinMessage(int32_t entry, int32_t* net);
