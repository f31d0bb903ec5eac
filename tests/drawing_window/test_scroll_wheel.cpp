// The wheel: part-notches carried from event to event, the buttons and keys of a turn, and the hook
// that hands turns to the wheel dispatcher.
#include <gtest/gtest.h>

#include <vector>

#include "drawing_window/editing_tools.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/scroll_wheel.h"
#include "layout_document/view_transform.h"
#include "tool_fixture.h"

namespace {

// Resets the wheel state both before and after each test, because the part-notch remainder carried
// between events would otherwise pass from one test into the next.
class ScrollWheelTest : public ToolTest {
   protected:
    void SetUp() override {
        ToolTest::SetUp();
        InitScrollWheel();
    }
    void TearDown() override {
        InitScrollWheel();
        ToolTest::TearDown();
    }
};

TEST_F(ScrollWheelTest, TurnsGiveWholeNotchesWithTheRestCarried) {
    const struct {
        const char* name;
        std::vector<int32_t> deltas;
        std::vector<int16_t> notches;
    } rows[] = {
        {"one notch", {120}, {1}},
        {"two notches towards the user", {-240}, {-2}},
        {"two halves", {60, 60}, {0, 1}},
        {"one and a half rounds to even", {180}, {2}},
        {"the rest of 180 is taken back", {180, 60}, {2, 0}},
        {"touchpad steps", {30, 30, 30, 30, 30}, {0, 0, 1, 0, 0}},
    };
    // Each row resets the carried remainder first, so it starts from zero. With 120 per notch,
    // {180, 60} gives 1.5, which rounds to even as 2 and carries -60; adding 60 then brings the
    // total to 0 notches.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        InitScrollWheel();
        std::vector<int16_t> notches;
        // Touchpad steps of 30 add up to 30, 60, 90, 0 and 30. At 60 the 0.5 rounds to even as 0,
        // and at 90 the result is 1 notch with -30 carried.
        for (int32_t delta : row.deltas) notches.push_back(ScrollWheelWindowProc(0, 0, {5, 5}, delta).Notches);
        EXPECT_EQ(notches, row.notches);
    }
}

// The fixture leaves the zoom at 1.0, so an unhooked turn is seen to change nothing.
TEST_F(ScrollWheelTest, OnlyTheHookedWheelZoomsAndUnhookingWithoutAHookChangesNothing) {
    UnhookScrollWheel();
    EXPECT_FALSE(IsScrollWheelHooked());
    ScrollWheelWindowProc(0, 0, {150, 100}, 120);
    EXPECT_EQ(View().Zoom, 1.0f);

    HookScrollWheel();
    ScrollWheelWindowProc(0, 0, {150, 100}, 120);
    EXPECT_FLOAT_EQ(View().Zoom, 1.2f);
    // Two notches away from the user bring the zoom down from 1.2 to 0.5.
    ScrollWheelWindowProc(0, 0, {150, 100}, -240);
    EXPECT_FLOAT_EQ(View().Zoom, 1.2f / 2.4f);
    UnhookScrollWheel();
    ScrollWheelWindowProc(0, 0, {150, 100}, 120);
    EXPECT_FLOAT_EQ(View().Zoom, 1.2f / 2.4f);
}

}  // namespace
