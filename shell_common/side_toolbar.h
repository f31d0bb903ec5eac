// The side tool bar: fourteen picture buttons (SideToolbarRB(0) to (13)) that choose the editing tool,
// the special set-origin mode (tool 100), and the drawing window's cursor for each tool. Everything
// that changes the tool goes through SideToolbarHandler; the tool itself is kept in EditorState.
#pragma once

#include <array>
#include <cstdint>

#include <QCursor>

class QAbstractButton;
class QWidget;

constexpr int16_t kSideToolbarButtonCount = 14;
constexpr int32_t kSideToolbarButtonSize = 32;
// CursorsImageList: 1 zoom, 2 disconnect, 3 pad information, 4 placing, 5 net highlight, 6 panning.
constexpr int16_t kCursorImageCount = 6;

// Makes the fourteen buttons as children of parent, button 0 pressed; they are placed by the main
// window's layout. A second call throws the first set away.
void CreateSideToolbar(QWidget* parent);
void ReleaseSideToolbar();
QAbstractButton* SideToolbarRB(int16_t index);
// The drawing window, which gets the tools' cursors and takes the focus back from side controls.
void SetSideToolbarViewWindow(QWidget* viewWnd);
QWidget* SideToolbarViewWindow();
// The focus rule: the drawing window takes the keyboard focus (nothing when there is none).
void GiveFocusToViewWindow();

// The context bar of a tool 0 to 13 (-1 for any other value).
int16_t ToolbarOfTool(int16_t tool);
// The cursor image of a tool: 0 the standard arrow, 1 to 5 an image, -1 for an unknown tool.
int16_t CursorImageOfTool(int16_t tool);

void SideToolbarHandler(int16_t tool);
void SetMouseCursorIcon(int16_t tool);
void SetSpecialViewWndMode(int16_t mode);
void RestorePreviousTool();
void EndSpecialViewWndMode();

// The cursor image shown on the drawing window now: 0 the standard arrow, 1 to 6 an image.
int16_t CurrentCursorImage();
// An image of CursorsImageList as a cursor with its hot spot; 1 to 6, others give the arrow.
QCursor CursorImage(int16_t image);

// The buttons the layer view allows (EnableSideToolbarTools); a tool whose handlers the drawing window
// does not have stays disabled whatever the view allows.
void SetSideToolbarToolsEnabled(const std::array<bool, kSideToolbarButtonCount>& enabled);
