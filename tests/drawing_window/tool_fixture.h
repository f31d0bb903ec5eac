// The editing tools' tests: a view of 300 by 200 pixels at zoom 1 with the scroll offsets at 0, so a
// window pixel is a mil; the editing tools installed; a shell of the tests' own that keeps the tool bar
// layer, the chosen trace type, the plane type and the tool selections; every message box recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "drawing_window/tool_services.h"
#include "drawing_window/view_events.h"
#include "layout_document/layout_types.h"
#include "tests/support/message_box_recorder.h"

struct FakeToolShell {
    int16_t Layer = 10;
    int16_t TraceType = 0;  // a row of the trace width table
    int16_t PlaneType = 1;
    std::vector<int16_t> ToolsSelected;
    int32_t RestoreCalls = 0;
    int32_t ClearHighlightCalls = 0;
    std::vector<int32_t> SelectedNets;
    std::vector<std::pair<PropertiesDialog, int32_t>> Dialogs;
};
FakeToolShell& TestShell();

class ToolTest : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;

    // Mouse events at window points; a click is a press and a release.
    static void Down(int32_t x, int32_t y, int16_t buttons = MouseButton::Left, int16_t shift = 0);
    static void Move(int32_t x, int32_t y, int16_t buttons = 0, int16_t shift = 0);
    static void Up(int32_t x, int32_t y, int16_t buttons = MouseButton::Left, int16_t shift = 0);
    static void Click(int32_t x, int32_t y, int16_t shift = 0);
    // A left drag from one point to another: press, moves in steps of at most 5 pixels, release.
    static void Drag(Point from, Point to, int16_t shift = 0);
    static void Key(int16_t keyCode);
    static void UseTool(int16_t tool);

    MessageBoxRecorder boxes;
};

// Entries of a kind in use, in entry order.
std::vector<int32_t> EntriesOfKind(int16_t kind);
