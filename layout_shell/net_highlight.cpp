/*
 * Highlights one net of the linked netlist by adding its pads to the dirty rectangle and naming it
 * on the info line. UpdateSelectedNet starts from a clicked pad: it finds the pad's Part ID and
 * pin, looks up their net, clears the old highlight and marks the new net's pads. SelectNetlistN
 * and the four stepping functions pick a net by number instead, re-matching netlist parts to
 * components first. NetHighlight() holds two values: HighlightedNet, whose pads are invalidated
 * again when the highlight is cleared, and SteppedNet, the base for previous and next steps.
 * InvalidateNetPads walks a net's connection chain, and its 0/1/2 result decides which warning is
 * shown.
 */
#include "layout_shell/net_highlight.h"

#include <QApplication>

#include "drawing_window/status_bar.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/linked_netlist_match.h"
#include "layout_document/net_highlight.h"
#include "layout_document/program_roles.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"

namespace {

void InformationBox(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Information);
}

// Names that are empty or start with an underscore are hidden, so "_N3" gives "" while "VCC" is
// kept.
std::string ShownNetName(const std::string& name) {
    return name.empty() || name.front() == '_' ? "" : name;
}

std::string MissingPinText(int32_t net, int16_t pin, const std::string& partId) {
    return "Not all of the pads of Net " + std::to_string(net) + " are highlighted.  Could not locate pin " +
           std::to_string(pin) + " of " + partId + ".";
}

std::string DuplicateText(int32_t net, const std::string& partId) {
    return "Can not correctly highlight Net " + std::to_string(net) +
           ".  There are multiple components assigned the PartID \"" + partId + "\".";
}

}  // namespace

int16_t InvalidateNetPads(int32_t net, std::string* partId, int16_t* pin) {
    *partId = "";
    *pin = 0;
    // Nets run from 1 to LinkedNetCount(). Any other number returns 0 with partId empty and pin 0,
    // so the caller sees no problem.
    if (net <= 0 || net > LinkedNetCount()) return 0;
    int16_t result = 0;
    // The chain is bounded by the table size, so a damaged chain cannot loop.
    int32_t steps = LinkedConnectionCount();
    // Connection index 0 ends the chain. Each step follows NextConnection, starting from the net's
    // FirstConnection.
    for (int32_t c = LinkedNetAt(net).FirstConnection; c != 0 && steps-- > 0;
         c = LinkedConnectionAt(c).NextConnection) {
        const LinkedNetListConnection& connection = LinkedConnectionAt(c);
        const LinkedNetListPart& part = LinkedPartAt(connection.Part);
        // A part not matched to a board component (MatchedEntry 0) counts as a missing pin, the
        // same as a pin number its component lacks.
        const int32_t pad =
            part.MatchedEntry == 0 ? 0 : FindPadInComponentByPin(part.MatchedEntry, connection.PinNumber);
        if (pad != 0) {
            InvalidateItem(pad);
        } else {
            *partId = part.PartID;
            *pin = connection.PinNumber;
            // Each problem connection overwrites partId and the result, so the values returned
            // describe the last connection with a problem, even after an earlier duplicate.
            result = 1;
        }
        // This check comes after the pad lookup, so a duplicate part yields 2 whether its pad was
        // found or not. The pin keeps the value from the last missing one.
        if (part.IsDuplicate != 0) {
            *partId = part.PartID;
            result = 2;
        }
    }
    return result;
}

void ClearNetHighlight(int16_t rematch, int16_t repaint) {
    // Re-matching happens before the old net is invalidated, so its pads are looked up against the
    // current components.
    if (rematch != 0) MatchNetListPartsToComponents();
    NetHighlightState& state = NetHighlight();
    if (state.HighlightedNet != 0) {
        std::string partId;
        int16_t pin = 0;
        // The old net's pads are invalidated so the next repaint draws them without the highlight.
        // The problem report is discarded.
        InvalidateNetPads(state.HighlightedNet, &partId, &pin);
        state.HighlightedNet = 0;
    }
    // When repaint is 0, the caller is responsible for repainting.
    if (repaint != 0) CallRepaintDirtyRect();
}

void UpdateSelectedNet(int32_t entry) {
    // Matching is refreshed first so that GetNetOfComponentPin and InvalidateNetPads see the
    // current components.
    MatchNetListPartsToComponents();
    std::string partId;
    int16_t groupKind = 0;
    int16_t pinNumber = 0;
    if (IsLayoutEntryInUse(entry) && LayoutEntryAt(entry).Kind == ItemKind::Pad) {
        pinNumber = PadRecordAt(LayoutEntryAt(entry).RecordIndex).Pin;
        if (pinNumber != 0) GetComponentPartIDOfItem(entry, &groupKind, &partId);
    }
    // Anything other than a pad with a non-zero pin in a component with a Part ID clears the
    // highlight and empties the info line.
    if (pinNumber == 0 || partId.empty()) {
        ClearNetHighlight(kFalse, kFalse);
        SetInfoLine("");
        return;
    }
    std::string netName;
    std::string partName;
    std::string pinName;
    const int32_t net = GetNetOfComponentPin(partId, pinNumber, &netName, &partName, &pinName);
    const std::string clicked = "Clicked on pin " + std::to_string(pinNumber);
    if (net == 0) {
        ClearNetHighlight(kFalse, kFalse);
        SetInfoLine(clicked + " of " + partId);
        return;
    }
    // Example: pin 3 named "A" of U1, part "7400", net 12 named "CLK" gives "Clicked on pin 3 (A)
    // of  U1 (7400)   -   Net 12 (CLK)". The doubled spaces come from the literals.
    std::string text = clicked + " ";
    if (!pinName.empty()) text += "(" + pinName + ") ";
    text += " of  " + partId + " ";
    if (!partName.empty()) text += "(" + partName + ") ";
    text += "  -   Net " + std::to_string(net) + " ";
    if (!ShownNetName(netName).empty()) text += "(" + netName + ")";

    ClearNetHighlight(kFalse, kFalse);
    // SteppedNet is set too, so the stepping buttons continue from the clicked net.
    NetHighlight().HighlightedNet = net;
    NetHighlight().SteppedNet = net;
    std::string missingPart;
    int16_t missingPin = 0;
    // The full text appears only when every pad was found. A problem replaces it with a warning
    // and a beep.
    switch (InvalidateNetPads(net, &missingPart, &missingPin)) {
        case 0:
            SetInfoLine(text);
            break;
        case 1:
            SetInfoLine("ATTENTION:  " + MissingPinText(net, missingPin, missingPart));
            QApplication::beep();
            break;
        default:
            SetInfoLine("ATTENTION:  " + DuplicateText(net, missingPart));
            QApplication::beep();
            break;
    }
}

void SelectNetlistN(int32_t n) {
    const int32_t count = LinkedNetCount();
    // A linked netlist without nets has nothing to step to.
    if (count <= 0) return;
    bool firstPassed = false;
    bool lastPassed = false;
    // Out-of-range numbers are clamped, so 0 becomes 1 and count+1 becomes count. The note for
    // that end is shown only when no pad problem is reported.
    if (n <= 0) {
        n = 1;
        firstPassed = true;
    } else if (n > count) {
        n = count;
        lastPassed = true;
    }
    // Passing rematch true makes the pad lookup below use the current components.
    ClearNetHighlight(kTrue, kFalse);
    NetHighlight().HighlightedNet = n;
    NetHighlight().SteppedNet = n;
    std::string partId;
    int16_t pin = 0;
    const int16_t result = InvalidateNetPads(n, &partId, &pin);
    CallRepaintDirtyRect();
    std::string line = "Net " + std::to_string(n);
    const std::string name = ShownNetName(LinkedNetAt(n).Name);
    if (!name.empty()) line += "   (" + name + ")";
    SetInfoLine(line);
    if (result == 1) {
        InformationBox(MissingPinText(n, pin, partId));
        return;
    }
    if (result == 2) {
        InformationBox(DuplicateText(n, partId));
        return;
    }
    if (firstPassed) {
        InformationBox("The first net in the netlist is displayed.");
    } else if (lastPassed) {
        InformationBox("The last net in the netlist is displayed.");
    }
}

void SelectFirstNet() {
    SelectNetlistN(1);
}

// With no net stepped yet, Previous starts at the last net. From net 1 it asks for 0, which clamps
// to 1 and shows the first-net note.
void SelectPreviousNet() {
    const int32_t stepped = NetHighlight().SteppedNet;
    SelectNetlistN(stepped != 0 ? stepped - 1 : LinkedNetCount());
}

void SelectNextNet() {
    // From SteppedNet 0 this asks for net 1. Past the end it clamps to the last net and shows the
    // last-net note.
    SelectNetlistN(NetHighlight().SteppedNet + 1);
}

void SelectLastNet() {
    SelectNetlistN(LinkedNetCount());
}
