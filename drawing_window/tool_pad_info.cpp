/*
 * Two tools that only read the board. In the pad information tool, a left release over a pad fills
 * the texts of the pad information window and shows it. In the net highlight tool, a left press
 * hands the entry under the pointer, or 0 on a miss, to the shell's net highlight and repaints.
 * Both pass middle-button events to panning and share the right-held state InfoRightHeld, begun by
 * StartRightHeld and ended by EndRightHeld, during which moves scroll at the view edges. Hit tests
 * run in canvas pixels against the layers LayerDisplay shows. The two Install functions put the
 * handler sets into the dispatchers' table, the net tool reusing the pad tool's move handler.
 */
#include "drawing_window/tool_pad_info.h"

#include "components/pad_library.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "drawing_window/widgets/pad_info_frm.h"
#include "layout_document/editor_settings.h"
#include "layout_document/hit_testing.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"
#include "platform/timers.h"

namespace {

// Window pixels to canvas pixels by adding the scroll offsets; e.g. (10, 20) with scroll (100, 50)
// gives (110, 70).
Point CanvasOf(Point window) {
    return {window.x + View().ScrollX, window.y + View().ScrollY};
}

// How a through-hole pad meets the inner plane shown: solid (no pad), thermal ring or anti-pad.
void DescribeInnerPlane(const PadRecord& pad, uint8_t solid, uint8_t thermal, int16_t units, PadInfoTexts* t) {
    // Only the inner-plane bits are compared: solid and thermal are the codes of the plane shown,
    // and any other value is described as an anti-pad.
    const uint8_t connection = pad.PlaneConnections & PlaneConnection::InnerMask;
    if (connection == solid) {
        t->PadType = "No pad";
        t->PadSize = "";
    } else if (connection == thermal) {
        int32_t radius = 0, halfGap = 0, spokeOffset = 0;
        GetInnerThermalGeometry(pad, &radius, &halfGap, &spokeOffset);
        t->PadType = "Thermal";
        // The thermal size shown is twice the radius plus 8; e.g. radius 30 gives 68, in the
        // display units.
        t->PadSize = FormatLengthWithUnits(2 * radius + 8, units);
    } else {
        t->PadType = "Anti-pad";
        t->PadSize = FormatLengthWithUnits(GetAntiPadDiameter(pad), units);
    }
}

void StartRightHeld(Point point, int16_t buttons, int16_t shift) {
    ViewInteractionState& g = Gesture();
    g.GestureState = GestureValue::InfoRightHeld;
    g.NextAutoScrollTime = platform::MonotonicSeconds();
    // Running the move handler with the press point lets edge scrolling act from the press on.
    PadInfoMouseMovingHandler(buttons, shift, point, 0);
}

void EndRightHeld(int16_t buttons) {
    ViewInteractionState& g = Gesture();
    // With no gesture only the timer stops; the right-held state ends only on a right release, and
    // any other state or button leaves the gesture as it is.
    if (g.GestureState == GestureValue::Idle) {
        SetAutoScrollTimerEnabled(kFalse);
    } else if (g.GestureState == GestureValue::InfoRightHeld && (buttons & MouseButton::Right)) {
        SetAutoScrollTimerEnabled(kFalse);
        g.GestureState = GestureValue::Idle;
    }
}

}  // namespace

bool GetPadInformationTexts(int32_t entry, PadInfoTexts* t) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    // A non-pad entry returns false before *t is touched.
    if (row.Kind != ItemKind::Pad) return false;
    const PadRecord& pad = PadRecordAt(row.RecordIndex);
    const int16_t units = Settings().DisplayUnits;
    int16_t groupKind = 0;
    std::string partId;
    GetComponentPartIDOfItem(entry, &groupKind, &partId);
    *t = PadInfoTexts{};
    // Pin 0 leaves the description empty; e.g. pin 3 of a part with id U1 gives "Pin 3 of U1", and
    // "Pin 3" without a part id.
    if (pad.Pin != 0) {
        t->Description = "Pin " + std::to_string(pad.Pin);
        if (!partId.empty()) t->Description += " of " + partId;
    }
    static const char* const kTypes[] = {"", "Via", "Round", "Square", "SMT", "BGA"};
    // Shape codes outside 1 to 5 give an empty type; the inner-plane branch below may replace it.
    t->PadType = pad.Shape >= 1 && pad.Shape <= 5 ? kTypes[pad.Shape] : "";
    if (pad.Shape == PadShape::SmtRect) {
        t->PadSize = FormatLengthWithUnits(pad.Size1, units) + " x " + FormatLengthWithUnits(pad.Size2, units);
        t->HoleSize = "No hole";
    } else if (pad.Shape == PadShape::SmtRound) {
        t->PadSize = FormatLengthWithUnits(pad.Size1, units);
        t->HoleSize = "No hole";
    } else {
        // The finished hole size is divided by 10 and rounded half to even; e.g. 315 gives 31.5,
        // hence 32, and 325 gives 32.5, hence 32.
        const int32_t hole = RoundHalfEven(GetFinishedHoleSize(pad.Hole) / 10.0);
        t->HoleSize = FormatLengthWithUnits(hole, units) + " (" + GetHoleToleranceText(pad.Hole, units) + ")";
        // The inner power plane wins when both inner planes are shown; with neither, the pad size
        // is Size1.
        if (LayerDisplay().InnerPower != kFalse)
            DescribeInnerPlane(pad, PlaneConnection::PowerSolid, PlaneConnection::PowerThermal, units, t);
        else if (LayerDisplay().InnerGround != kFalse)
            DescribeInnerPlane(pad, PlaneConnection::GroundSolid, PlaneConnection::GroundThermal, units, t);
        else
            t->PadSize = FormatLengthWithUnits(pad.Size1, units);
    }
    return true;
}

void ShowPadInformation(Point point) {
    const LayerDisplayFlags& shown = LayerDisplay();
    ShownLayers layers;
    layers.Top = shown.Top;
    layers.Bottom = shown.Bottom;
    layers.Silkscreen = shown.Silkscreen;
    layers.BottomMask = shown.BottomMask;
    layers.TopMask = shown.TopMask;
    layers.InnerPower = shown.InnerPower;
    layers.InnerGround = shown.InnerGround;
    int32_t entry = 0;
    // A miss shows nothing, and so does a hit on an item that is not a pad.
    if (FindLayoutItemAtPoint(CanvasOf(point), layers, HitPlaneMode::Hidden, &entry) == kFalse) return;
    PadInfoTexts texts;
    if (!GetPadInformationTexts(entry, &texts)) return;
    ShowPadInfoFrm(texts);
}

void PadInfoMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t) {
    const ViewInteractionState& g = Gesture();
    if (buttons & MouseButton::Middle) {
        PanMouseDownHandler(buttons, shift, point);
        return;
    }
    // A left press does nothing here, since the window opens on the release; a right press starts
    // edge scrolling only when idle and not panning.
    if ((buttons & MouseButton::Right) && g.GestureState == GestureValue::Idle && g.Panning == kFalse)
        StartRightHeld(point, buttons, shift);
}

void PadInfoMouseMovingHandler(int16_t buttons, int16_t shift, Point point, int16_t) {
    if (buttons & MouseButton::Middle) PanMouseMovingHandler(buttons, shift, point);
    if (Gesture().GestureState == GestureValue::InfoRightHeld && (buttons & MouseButton::Right))
        AutoScrollView(ViewWindowDC(), buttons, shift, point, kFalse);
}

void PadInfoMouseUpHandler(int16_t buttons, int16_t shift, Point point, int16_t) {
    if (buttons & MouseButton::Middle) PanMouseUpHandler(buttons, shift, point);
    // The window opens only when no gesture runs, so a release ending the right-held state shows
    // nothing.
    if (Gesture().GestureState == GestureValue::Idle && (buttons & MouseButton::Left)) ShowPadInformation(point);
    EndRightHeld(buttons);
}

void HighlightNetMouseDownHandler(int16_t buttons, int16_t shift, Point point, int16_t) {
    const ViewInteractionState& g = Gesture();
    if (buttons & MouseButton::Middle) {
        PanMouseDownHandler(buttons, shift, point);
        return;
    }
    // Middle presses go to panning and return; all others need an idle gesture and no panning.
    if (g.GestureState != GestureValue::Idle || g.Panning != kFalse) return;
    if (buttons & MouseButton::Right) {
        StartRightHeld(point, buttons, shift);
    } else if (buttons & MouseButton::Left) {
        const LayerDisplayFlags& shown = LayerDisplay();
        ShownLayers layers;
        layers.Top = shown.Top;
        // Only the copper layers and inner planes take part, not silkscreen or masks as in
        // ShowPadInformation.
        layers.Bottom = shown.Bottom;
        layers.InnerPower = shown.InnerPower;
        layers.InnerGround = shown.InnerGround;
        int32_t entry = 0;
        // A miss hands entry 0 to the net highlight.
        if (FindLayoutItemAtPoint(CanvasOf(point), layers, HitPlaneMode::Hidden, &entry) == kFalse) entry = 0;
        CallUpdateSelectedNet(entry);
        CallRepaintDirtyRect();
    }
}

void HighlightNetMouseUpHandler(int16_t buttons, int16_t shift, Point point, int16_t) {
    if (buttons & MouseButton::Middle) PanMouseUpHandler(buttons, shift, point);
    EndRightHeld(buttons);
}

void InstallPadInfoToolHandlers() {
    ToolEventHandlers info;
    info.MouseDown = PadInfoMouseDownHandler;
    info.MouseMoving = PadInfoMouseMovingHandler;
    info.MouseUp = PadInfoMouseUpHandler;
    InstallToolHandlers(ToolFamily::PadInfo, info);
}

void InstallHighlightNetToolHandlers() {
    ToolEventHandlers net;
    net.MouseDown = HighlightNetMouseDownHandler;
    // The net tool reuses the pad tool's move handler; neither set installs key or wheel handlers.
    net.MouseMoving = PadInfoMouseMovingHandler;
    net.MouseUp = HighlightNetMouseUpHandler;
    InstallToolHandlers(ToolFamily::HighlightNet, net);
}
