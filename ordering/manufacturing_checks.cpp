/*
 * Checks a board layout against manufacturing limits before an order, and turns each failure into
 * a message box and a return of -1 (0 on success). The Pocketrun and Swiftlot margins and sizes
 * are fixed here in mils and are shown in inches through Inches. The size, hole and expedite
 * limits come from the pricing file through PricingRate and PricingWholeRate. Every failure routed
 * through Fail clears the info line and resets the busy cursor before its warning appears. The
 * finders fill a Point with the position of the problem, and PositionText puts that position into
 * the message.
 */
#include "ordering/manufacturing_checks.h"

#include <charconv>

#include "layout_document/board_settings.h"
#include "layout_document/design_checks.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_rect.h"
#include "layout_document/program_roles.h"
#include "ordering/cost_rules.h"
#include "ordering/order_record.h"
#include "ordering/ordering_settings.h"
#include "ordering/pricing_file.h"
#include "platform/app_identity.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"

namespace {

constexpr int32_t kPocketrunMaxHoles = 350;
// These values are mils: the message prints 3800 by 2500 as a 3.000-style inch figure, 3.800 by
// 2.500, and the margin of 15 as 0.015.
constexpr int32_t kPocketrunWidth = 3800;
constexpr int32_t kPocketrunHeight = 2500;
constexpr int32_t kPocketrunMargin = 15;
// Unlike Pocketrun's fixed rectangle, Swiftlot's 10-mil inset is taken from the board's own
// extents.
constexpr int32_t kSwiftlotMargin = 10;

void Warn(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
}

void Tell(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
}

// True only when the user answered OK; any other answer counts as false.
bool Ask(const std::string& text) {
    return platform::MessageBox(text, platform::ProgramName(), platform::Buttons::OkCancel,
                                platform::Icon::Question) == platform::Answer::Ok;
}

// Mils become inches with three decimals through the platform's decimal formatter, so 1500 gives
// 1.500.
std::string Inches(int32_t mils) {
    return platform::FormatDecimal(mils / 1000.0, 3);
}

// Ends with a period because it closes a message sentence: (1500, 250) reads "(1.500, 0.250).".
std::string PositionText(Point p) {
    return "(" + Inches(p.x) + ", " + Inches(p.y) + ").";
}

void ClearInfoLine() {
    CallSetInfoLineNow("");
}

// Head and Foot frame each service-specific failure, so every such message opens and closes the
// same way.
std::string Head(const std::string& service) {
    return "A problem has been discovered with your board layout.  The\ndesign does not meet the " + service +
           " requirements.\n\n";
}

std::string Foot(const std::string& service) {
    return "You can choose a different manufacturing service or revise\nthe design to meet the " + service +
           " requirements.\n";
}

// The rule that every item keeps its distance from the board's edge.
std::string ItemOutsideText(const std::string& boards, int32_t margin) {
    return boards + " require that all of the layout be inside the perimeter\nof the board and no closer than " +
           Inches(margin) +
           "\" to an edge.\n\nThe selected item does not meet this requirement.  It must be\neither moved inside "
           "the board's perimeter or deleted from the\nlayout.\n";
}

// Ends a failed check: clears the info line, restores the cursor and shows the message.
int16_t Fail(const std::string& text) {
    ClearInfoLine();
    SetBusyCursor(0);
    Warn(text);
    return -1;
}

}  // namespace

std::string FormatShortestSingle(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    // to_chars without a format gives the shortest text that reads back as the same float, so 0.1f
    // shows as "0.1". Thirty-two chars hold any float, and an error falls back to "0".
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

int16_t CheckHolesForOrder() {
    SetBusyCursor(-1);
    Point p;
    // The busy cursor set above stays on while the layout is scanned for close holes; on a hit, p
    // holds the position that the message reports.
    if (CheckForOverlappingHoles(&p) != 0) {
        return Fail(
            "A problem has been discovered with your board layout.\n\nTwo or more holes are too close together.  "
            "They might be exactly on top \nof each other or only slightly overlapping.  Tracemill requires a "
            "minimum \nof 0.021\" material remaining between adjacent holes.  This is true for \nall holes, "
            "including those in pads, via or components.\n\nOne of the overlapping pads or components is shown "
            "selected.  The XY \ncoordinate where the problem exists is " +
            PositionText(p));
    }
    SetBusyCursor(0);
    // The small-hole check shows its own message, so this caller only clears the info line and
    // passes the -1 on.
    if (CheckHoleSizesForTwoLayerBoard() != 0) {
        ClearInfoLine();
        return -1;
    }
    SetBusyCursor(0);
    ClearInfoLine();
    return 0;
}

int16_t CheckHoleSizesForTwoLayerBoard() {
    Point p;
    // A finder result of 0 means no hole is too small, and nothing is shown.
    if (FindSmallHoleOnTwoLayerBoard(&p) == 0) return 0;
    ClearInfoLine();
    Warn("A problem has been discovered with your board layout.\n\nOne or more holes are too small for board type "
         "selected.  Holes smaller than\n0.020\" are not supported by our 2-layer manufacturing options.  Either "
         "select\na \"4 layer\" board type in the \"Board properties\" dialog box, or use pads\nand via that have "
         "larger hole sizes.\n\nThe pad or via with the incorrect hole size has been highlighted and its XY "
         "\ncoordinate is " +
         PositionText(p));
    return -1;
}

int16_t CheckInnerLayerConnectionsOnTwoLayerBoard() {
    // Boards with any other layer count skip this check and pass.
    if (Board().CopperLayers != 2) return 0;
    Point p;
    if (FindInnerLayerConnection(&p, -1) == 0) return 0;
    ClearInfoLine();
    Warn("Warning:  The board layout includes connections to inner layers that will be ignored.\n\nTo view the "
         "inner layer connections, the board must be changed to \"4 layers\" in the\n\"Board properties\" dialog "
         "box.\n\nOne of the pads or components with an inner layer connection has been highlighted \nand its XY "
         "coordinate is " +
         PositionText(p));
    return -1;
}

int16_t CheckBoardSizeLimits() {
    float longSide = 0, shortSide = 0, area = 0;
    int32_t holes = 0;
    GetBoardSizeAndHoles(&longSide, &shortSide, &area, &holes);
    const float maxLong = PricingRate("MaxLongDimOfBoard");
    const float maxShort = PricingRate("MaxShortDimOfBoard");
    // A side equal to its maximum still passes; only a side strictly beyond it fails. This check
    // uses a box without an icon and does not clear the info line.
    if (longSide > maxLong || shortSide > maxShort) {
        Tell("This board is too large for our manufacturing process.\n\nOur maximum board dimensions are " +
             FormatShortestSingle(maxLong) + " by " + FormatShortestSingle(maxShort) + " inches.");
        return -1;
    }
    const float minShort = PricingRate("MinShortDimOfBoard");
    const float minArea = PricingRate("MinAreaOfBoard");
    // Either test alone fails the board, so a long, thin board can fail on its short side even
    // when it has enough area.
    if (shortSide < minShort || area < minArea) {
        Tell("This board is too small for our manufacturing process.\n\nThe smallest board dimension must be "
             "greater than " +
             FormatShortestSingle(minShort) + " inches\nand the board area must be at least " +
             FormatShortestSingle(minArea) + " square inches.");
        return -1;
    }
    return 0;
}

int16_t AskLayerQuestions() {
    Point p;
    // Two layers ask only when inner connections exist, and four layers ask only when none do; any
    // other layer count asks nothing. In each question, OK continues the order.
    if (Board().CopperLayers == 2) {
        if (FindInnerLayerConnection(&p, -1) != 0 &&
            !Ask("Warning:  This design has been configured as a 2 layer board, however it\nincludes pads that have "
                 "connections to inner layers.  These connections \nwill be ignored when the board is "
                 "manufactured.\n\nWe recommend canceling and changing the board type to \"4 layers\", then\nreorder "
                 "with a 4 layer manufacturing option.  To make the change, pick\n\"Board properties\" from the "
                 "\"Layout\" menu, then select \"4 Layers\"\nin the dialog box.\n\nPress OK to continue ordering a 2 "
                 "layer board (not recommended) or Cancel\nto abort the order."))
            return -1;
    } else if (Board().CopperLayers == 4) {
        if (FindInnerLayerConnection(&p, 0) == 0 &&
            !Ask("Warning:  This design has been configured as a 4 layer board, however it\ndoes not include "
                 "connections to the inner layer planes.\n\nSince the design does not use the inner layers, we "
                 "recommend canceling\nand changing the board type to \"2 layers\", then reorder with a 2 "
                 "layer\nmanufacturing option.  To make the change, pick \"Board properties\"\nfrom the \"Layout\" "
                 "menu, then select \"2 Layers\" in the dialog box.\n\nPress OK to continue ordering a 4 layer board "
                 "or Cancel to abort the order."))
            return -1;
    }
    return 0;
}

int16_t CheckPocketrunRequirements() {
    SetBusyCursor(-1);
    const int32_t holes = CountDrilledPads();
    // The hole count is checked first, so a board with too many drilled pads fails before its
    // outline is looked at.
    if (holes > kPocketrunMaxHoles)
        return Fail(Head("Pocketrun") + "The maximum number of holes allowed in a Pocketrun is " +
                    std::to_string(kPocketrunMaxHoles) + ".\nYour layout includes " + std::to_string(holes) +
                    ".\n\n" + Foot("Pocketrun"));
    // A nonzero result means the outline is not exactly this rectangle.
    if (CheckBoardOutlineIsRectangle(kPocketrunWidth, kPocketrunHeight) != 0)
        return Fail(Head("Pocketrun") + "The shape of a Pocketrun must be a rectangle, exactly " +
                    Inches(kPocketrunWidth) + " inches\nwide and " + Inches(kPocketrunHeight) +
                    " inches tall.  Your board is not this size.\n\n" + Foot("Pocketrun") +
                    "\nThe size of the board is defined by the locations of the edge markers.\nThe position of "
                    "selected edge marker is not in the correct location.\nDouble click on the edge marker to set "
                    "its coordinates.\n\n");
    // The rectangle is inset by the margin on every side, giving {15, 15, 3785, 2485}, so every
    // item must stay 0.015 inch from each edge.
    const Rect inside{kPocketrunMargin, kPocketrunMargin, kPocketrunWidth - kPocketrunMargin,
                      kPocketrunHeight - kPocketrunMargin};
    if (CheckItemsInsideRect(inside) != 0)
        return Fail(Head("Pocketrun") + ItemOutsideText("Pocketruns", kPocketrunMargin));
    SetBusyCursor(0);
    ClearInfoLine();
    return 0;
}

int16_t CheckSwiftlotRequirements() {
    SetBusyCursor(-1);
    float longSide = 0, shortSide = 0, area = 0;
    int32_t holes = 0;
    GetBoardSizeAndHoles(&longSide, &shortSide, &area, &holes);
    const int16_t maxHoles = PricingWholeRate("SLV5MaxNumberOfHoles");
    // A whole rate of 0 stops the check with the upgrade message instead of being compared with
    // the hole count.
    if (maxHoles == 0)
        return Fail("In order to select the Swiftlot manufacturing option, you must\nupgrade the Tracemill program "
                    "to the current release.  To\nupgrade, please visit the download page of " +
                    GetOrderingSettings().MakerWebSiteHost +
                    ".\n\nWe also recommend reviewing the Swiftlot section of our website\nto learn about changes "
                    "that we have made to this manufacturing\noption.");
    if (holes > maxHoles)
        return Fail(Head("Swiftlot") + "The maximum number of holes allowed in a Swiftlot board is " +
                    std::to_string(maxHoles) + ".\nYour layout includes " + std::to_string(holes) + ".\n\n" +
                    Foot("Swiftlot"));
    const float maxArea = PricingRate("SLV5MaxArea");
    const float maxLength = PricingRate("SLV5MaxLength");
    // The limits allow a small tolerance. With a maximum area of 30, a board of 30.05 square
    // inches passes and one of 30.2 fails; the length allows 0.01 inch more.
    const float areaLimit = maxArea + 0.1f;
    const float lengthLimit = maxLength + 0.01f;
    if (area > areaLimit || longSide > lengthLimit)
        return Fail(Head("Swiftlot") +
                    "The size of your board is too large for our Swiftlot service.\nTo qualify as a Swiftlot board, "
                    "your layout must fit in a rectangle\nthat is smaller than " +
                    platform::FormatDecimal(maxArea, 1) + " square inches and the longest dimension \ncan not exceed " +
                    platform::FormatDecimal(maxLength, 1) + " inches.\n\n" + Foot("Swiftlot"));
    Rect extents;
    GetBoardExtents(&extents);
    // The board's extents shrink by the margin on each side: extents (0, 0, 2000, 1000) give (10,
    // 10, 1990, 990).
    const Rect inside{extents.left + kSwiftlotMargin, extents.top + kSwiftlotMargin, extents.right - kSwiftlotMargin,
                      extents.bottom - kSwiftlotMargin};
    if (CheckItemsInsideRect(inside) != 0)
        return Fail(Head("Swiftlot") + ItemOutsideText("Swiftlot boards", kSwiftlotMargin));
    SetBusyCursor(0);
    ClearInfoLine();
    return 0;
}

int16_t CheckExpediteLimits(float area) {
    const int16_t quantity = Order().Quantity;
    const float maxBoards = PricingRate("ExpediteMaxBoards");
    const float maxArea = PricingRate("ExpediteMaxArea");
    // The total is quantity times one board's area: 10 boards of 6.5 square inches make 65.
    const float total = static_cast<float>(quantity) * area;
    // Both limits must hold, and reaching either limit exactly still passes.
    if (quantity <= maxBoards && total <= maxArea) return 0;
    Warn("The number of boards, or the total board area is too large for our\nExpedite Service.\n\nExpedited orders "
         "cannot have a quantity of boards greater than " +
         FormatShortestSingle(maxBoards) + ",\nand the total area for all boards can not exceed " +
         FormatShortestSingle(maxArea) +
         " square inches.\n\nYou must either order fewer boards, or select a slower manufacturing\noption.");
    return -1;
}
