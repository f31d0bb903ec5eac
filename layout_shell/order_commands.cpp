/*
 * Runs the ordering commands. Each command first calls StartOrderingCommand, then saves and checks
 * the layout as it needs. The order and cost wizards walk their pages with a step number inside a
 * loop, and each page's result (Back, Next or Cancel) picks the next step. Pages read and write
 * the shared record returned by Order(), so the drivers branch on its ServiceType, Quantity and
 * CreditCardType after a page closes. RunOrderWizard stores the order ID before the pages and
 * FinishOrder stamps date, program and system details after them; the two order commands then
 * write the plot file, for upload or beside the layout.
 */
#include "layout_shell/order_commands.h"

#include <filesystem>
#include <memory>

#include "layout_document/board_settings.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/geometry.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_shell/link_commands.h"
#include "shell_common/settings.h"
#include "layout_shell/layout_settings.h"
#include "ordering/cost_rules.h"
#include "ordering/manufacturing_checks.h"
#include "ordering/order_clock.h"
#include "ordering/order_details.h"
#include "ordering/order_file.h"
#include "ordering/order_form_checks.h"
#include "ordering/order_record.h"
#include "ordering/ordering_settings.h"
#include "ordering/pricing_file.h"
#include "ordering/server_exchanges.h"
#include "ordering/wizard/wizard_pages.h"
#include "platform/app_identity.h"
#include "platform/events.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"

namespace {

const char* const kOrderTitle = "Order Boards Via the Internet...";
const char* const kManualTitle = "Generate Plot File For Manual Order...";
const char* const kCostTitle = "Compute Board Manufacturing Costs...";
const char* const kTestTitle = "Test Ordering Boards Via the Internet...";

// Every command starts here: side toolbar handler 0 is called and pending events are processed
// before any page or box appears.
void StartOrderingCommand() {
    CallSideToolbarHandler(0);
    platform::DoEvents();
}

// Saves when the layout has no name yet or unsaved changes; false when nothing was saved.
bool SaveWhenNeeded() {
    const LayoutDocumentState& doc = Document();
    // A layout that already has a path and no unsaved changes counts as saved. Otherwise the save
    // command runs, and any non-zero result makes the caller stop.
    if (!doc.FilePath.empty() && doc.Modified == 0) return true;
    return CallSaveLayoutCommand() == 0;
}

void Inform(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Information);
}

bool UseLegacyFourLayerPage() {
    // The four-layer page uses its older form only when the two setup rates sum to more than 0 and
    // less than 15000. For example, 5000 + 4000 = 9000 gives true, while a sum of 0 or of 15000
    // and over gives false.
    const float sum = PricingRate("L4SManSetupRate") + PricingRate("L4STRMSetupRate");
    return sum > 0.0f && sum < 15000.0f;
}

// The service family page of the board's layer count.
std::unique_ptr<WizardPage> MakeServicePage() {
    // Any copper layer count other than 4 gets the two-layer page. The four-layer page is told
    // which of its forms to show.
    if (Board().CopperLayers != 4) return std::make_unique<WizService2TypeFrm>();
    return std::make_unique<WizService4TypeFrm>(UseLegacyFourLayerPage());
}

bool IsFourLayerServicePage() {
    // The branch after the service page follows the board's layer count, just as MakeServicePage
    // did, not the layer count of the service picked.
    return Board().CopperLayers == 4;
}

// The requirement check of a Pocketrun or Swiftlot choice; false when it failed (its box was shown).
bool ServiceRequirementsMet() {
    const int16_t s = Order().ServiceType;
    // Service types are grouped by the check they need. Types not listed here need no check and
    // pass.
    if (s == 4 || s == 17 || s == 18) return CheckPocketrunRequirements() == 0;
    if (s == 5 || s == 19) return CheckSwiftlotRequirements() == 0;
    return true;
}

// Next on the quantity page: an expedite order must keep within the expedite limits.
bool ExpediteLimitsMet() {
    if (IsFastestTurnService(Order().ServiceType) == 0) return true;
    // Only fastest-turn services are limited. Of the four values read back, only the area goes to
    // the limit check.
    float longSide = 0, shortSide = 0, area = 0;
    int32_t holes = 0;
    GetBoardSizeAndHoles(&longSide, &shortSide, &area, &holes);
    return CheckExpediteLimits(area) == 0;
}

// The checks before the first page of the order and cost wizards.
bool BoardReadyForPricing() {
    // The first failing check stops the rest, so a hole problem is reported before the pricing
    // file is even loaded.
    if (CheckHolesForOrder() != 0) return false;
    if (LoadPricingFile() != 0) return false;
    return CheckBoardSizeLimits() == 0;
}

// One page shown modal with the wizard's title; its result.
int16_t Show(WizardPage& page, const std::string& title) {
    return ShowWizardPage(page, title);
}

// The order pages, from the first to the last; true when the last was left with Next.
bool RunOrderPages(int16_t manual) {
    const std::string title = manual != 0 ? kManualTitle : kOrderTitle;
    // The steps name the pages: 1 first, 2 advice, 3 name and email, 4 shipping address, 5 sales
    // tax, 6 service, 7 the two-layer pocket page, 8 and 9 production for two and four layers, 10
    // quantity and shipping, 11 card, 12 card note, 13 billing, and 14 the last page.
    int step = 1;
    // Each pass shows one page. A result that moves nowhere keeps the step, so the same page shows
    // again; Cancel ends the loop at its bottom.
    for (;;) {
        // The record reference is taken again on each pass; the last page reads the service, costs
        // and country from it.
        OrderRecord& o = Order();
        int16_t r = kWizardCancel;
        switch (step) {
            case 1: {
                std::unique_ptr<WizardPage> page;
                if (manual != 0)
                    page = std::make_unique<WizManFTPFirstFrm>();
                else
                    page = std::make_unique<WizOrderFirstFrm>();
                r = Show(*page, title);
                // Back on the first page leaves the wizard just as Cancel does.
                if (r == kWizardBack) return false;
                step = 2;
                break;
            }
            case 2: {
                WizTextFrm page;
                page.SetText(OrderAdviceText());
                r = Show(page, title);
                step = r == kWizardBack ? 1 : 3;
                break;
            }
            case 3: {
                WizNameAndEmailFrm page;
                r = Show(page, title);
                step = r == kWizardBack ? 2 : 4;
                break;
            }
            case 4: {
                WizShippingAdrFrm page;
                r = Show(page, title);
                if (r == kWizardBack) {
                    step = 3;
                } else if (IsShippingToCalifornia() != 0) {
                    step = 5;
                } else {
                    Order().TaxStatus = 2;
                    step = 6;
                }
                break;
            }
            case 5: {
                WizSalesTaxFrm page;
                r = Show(page, title);
                step = r == kWizardBack ? 4 : 6;
                break;
            }
            case 6: {
                std::unique_ptr<WizardPage> page = MakeServicePage();
                r = Show(*page, title);
                if (r == kWizardBack) {
                    // Back asks the shipping question again, because page 5 was shown only for
                    // California and must be skipped otherwise.
                    step = IsShippingToCalifornia() != 0 ? 5 : 4;
                    break;
                }
                if (r != kWizardNext) break;
                // A failed requirement check keeps step 6, so the service page shows again after
                // the check's box.
                if (!ServiceRequirementsMet()) break;
                const int16_t s = Order().ServiceType;
                // On four-layer boards, production services go to page 9 and every other service
                // goes to quantity (10). On other boards, types 4 and 17 go to page 7, production
                // services to 8, and the rest to 10.
                if (IsFourLayerServicePage())
                    step = IsProductionService(s) != 0 ? 9 : 10;
                else if (s == 4 || s == 17)
                    step = 7;
                else
                    step = IsProductionService(s) != 0 ? 8 : 10;
                break;
            }
            case 7: {
                WizService2PocketFrm page;
                r = Show(page, title);
                // Next on the pocket page fixes the quantity at 3 before the quantity page opens.
                if (r == kWizardNext) Order().Quantity = 3;
                step = r == kWizardBack ? 6 : 10;
                break;
            }
            case 8:
            case 9: {
                // Step 9 builds the production page for 4 layers and step 8 builds it for 2.
                WizServiceProdFrm page(step == 9 ? 4 : 2);
                r = Show(page, title);
                step = r == kWizardBack ? 6 : 10;
                break;
            }
            case 10: {
                WizQuantityAndShippingTypeFrm page;
                r = Show(page, title);
                const int16_t s = Order().ServiceType;
                // Back picks its page from the service now stored, not from the path taken. For
                // example, type 17 returns to 7 and a two-layer production service returns to 8.
                if (r == kWizardBack) {
                    if (s == 4 || s == 17)
                        step = 7;
                    else if (IsTwoLayerProductionService(s) != 0)
                        step = 8;
                    else if (IsFourLayerProductionService(s) != 0)
                        step = 9;
                    else
                        step = 6;
                } else if (r == kWizardNext && ExpediteLimitsMet()) {
                    // Next moves on only when the expedite check passes; a failed check shows the
                    // quantity page again.
                    step = 11;
                }
                break;
            }
            case 11: {
                WizCreditCardFrm page;
                r = Show(page, title);
                // Card type 3 adds the fee note page 12; every other card goes straight to
                // billing.
                step = r == kWizardBack ? 10 : (Order().CreditCardType == 3 ? 12 : 13);
                break;
            }
            case 12: {
                WizTextFrm page;
                page.SetText(AmericanExpressNoteText());
                r = Show(page, title);
                step = r == kWizardBack ? 11 : 13;
                break;
            }
            case 13: {
                WizBillingAdrFrm page;
                r = Show(page, title);
                if (r == kWizardBack) {
                    step = 11;
                } else if (r == kWizardNext) {
                    // Costs are computed only on Next from billing, with the chosen card type.
                    // Back from the last page returns here, so a changed card recomputes the costs
                    // before the last page shows again.
                    ComputeOrderCosts(Order().CreditCardType, &Order().Costs);
                    step = 14;
                }
                break;
            }
            // Step 14 shows the last page, in its manual or Internet form.
            default: {
                std::unique_ptr<WizLastPage> page;
                if (manual != 0)
                    page = std::make_unique<WizManFTPLastFrm>();
                else
                    page = std::make_unique<WizOrderLastFrm>();
                page->SetCostMsg(OrderCostMessage(GetServiceName(o.ServiceType), o.Costs.TotalCost, o.ShippingCountry));
                page->SetDeliveryMsg(GetDeliveryMessage(o.Costs.BusinessDays, o.Costs.ShippingMethod));
                r = Show(*page, title);
                // Only Next on the last page finishes the pages; Back returns to billing.
                if (r == kWizardNext) return true;
                step = 13;
                break;
            }
        }
        if (r == kWizardCancel) return false;
    }
}

// Step 9 of the order wizard: what the driver stores when the last page is left with Next.
void FinishOrder() {
    OrderRecord& o = Order();
    // One moment feeds both the date and the time, so the two always agree.
    const OrderMoment now = OrderNow();
    o.OrderDate = FormatOrderDate(now);
    o.OrderTime = FormatOrderTime(now);
    // Only the file name is kept, without its folder, and it is limited to 50 characters.
    o.LayoutFileName = LimitText50(GetFileNameOfPath(Document().FilePath));
    // LinkState is 0 without a link path, -1 when the linked file is of type 1, and 1 for any
    // other type.
    if (Board().LinkPath.empty())
        o.LinkState = 0;
    else
        o.LinkState = GetLinkedFileType() == 1 ? -1 : 1;
    o.ReservedText1 = "";
    o.FedExAccountNumber = "";
    o.ReservedText2 = "";
    o.SilkScreenOption = -1;
    o.SolderMaskOption = -1;
    const int32_t version = GetProgramVersionNumber();
    // The version number packs three parts in thousands. For example, 5012003 gives major 5, minor
    // 12 and revision 3.
    o.ProgramMajor = static_cast<int16_t>(version / 1000000);
    o.ProgramMinor = static_cast<int16_t>(version / 1000 % 1000);
    o.ProgramRevision = static_cast<int16_t>(version % 1000);
    o.LayoutFormatVersion = 14;
    GetWindowsVersion(&o.WindowsPlatform, &o.WindowsMajor, &o.WindowsMinor);
    // Settings are saved once, after every field of the record is set.
    SaveSettings(0);
}

// The cost pages; true when the last was left with "Done".
bool RunCostPages() {
    // Steps 3 to 7 mirror the order wizard's steps 6 to 10 under their own numbers, and 8 and
    // above is the last page.
    int step = 1;  // 2b is 20
    for (;;) {
        int16_t r = kWizardCancel;
        switch (step) {
            case 1: {
                WizShowCostsFirstFrm page;
                r = Show(page, kCostTitle);
                if (r == kWizardBack) return false;
                step = 2;
                break;
            }
            case 2: {
                WizService2or4Frm page;
                r = Show(page, kCostTitle);
                // The branch follows the layer count of the service now stored: 4 layers go to
                // page 3, any other count to page 20.
                step = r == kWizardBack ? 1 : (GetServiceLayerCount(Order().ServiceType) == 4 ? 3 : 20);
                break;
            }
            case 20: {
                WizService2TypeFrm page;
                r = Show(page, kCostTitle);
                if (r == kWizardBack) {
                    step = 2;
                    break;
                }
                if (r != kWizardNext || !ServiceRequirementsMet()) break;
                const int16_t chosen = Order().ServiceType;
                // Types 4 and 17 go to the pocket page 4, production services to 5, and every
                // other service to quantity (7).
                step = (chosen == 4 || chosen == 17) ? 4 : (IsProductionService(chosen) != 0 ? 5 : 7);
                break;
            }
            case 3: {
                WizService4TypeFrm page(UseLegacyFourLayerPage());
                r = Show(page, kCostTitle);
                if (r == kWizardBack) {
                    step = 2;
                    break;
                }
                if (r != kWizardNext || !ServiceRequirementsMet()) break;
                step = IsProductionService(Order().ServiceType) != 0 ? 6 : 7;
                break;
            }
            case 4: {
                WizService2PocketFrm page;
                r = Show(page, kCostTitle);
                // As in the order wizard, Next on the pocket page fixes the quantity at 3.
                if (r == kWizardNext) Order().Quantity = 3;
                step = r == kWizardBack ? 20 : 7;
                break;
            }
            case 5:
            case 6: {
                WizServiceProdFrm page(step == 6 ? 4 : 2);
                r = Show(page, kCostTitle);
                // Back returns to the service page of the same layer count: step 6 goes back to 3
                // and step 5 goes back to 20.
                step = r == kWizardBack ? (step == 6 ? 3 : 20) : 7;
                break;
            }
            case 7: {
                WizQuantityAndShippingTypeFrm page;
                r = Show(page, kCostTitle);
                const int16_t now = Order().ServiceType;
                if (r == kWizardBack) {
                    // The tests run in this order, so types 1 and 5 go back to 20 before the
                    // production test is reached. Types 4 and 17 go back to 4, and types 7, 18 and
                    // 19 to 3.
                    if (now == 1 || now == 5)
                        step = 20;
                    else if (now == 4 || now == 17)
                        step = 4;
                    else if (IsTwoLayerProductionService(now) != 0)
                        step = 5;
                    else if (now == 7 || now == 18 || now == 19)
                        step = 3;
                    else if (IsFourLayerProductionService(now) != 0)
                        step = 6;
                    else
                        step = 2;
                } else if (r == kWizardNext && ExpediteLimitsMet()) {
                    // Next moves on only when the expedite check passes.
                    step = 8;
                }
                break;
            }
            default: {
                WizShowCostsLastFrm page;
                OrderCostRecord costs;
                // The costs go into a local record with card type 1, so the order record's own
                // costs stay untouched.
                ComputeOrderCosts(1, &costs);
                page.SetCostMsg(CostWizardCostMessage(costs.TotalCost));
                page.SetDeliveryMsg(CostWizardDeliveryMessage(costs.BusinessDays, costs.ShippingMethod));
                r = Show(page, kCostTitle);
                // Only Next on the last page finishes; Back returns to the quantity page.
                if (r == kWizardNext) return true;
                step = 7;
                break;
            }
        }
        if (r == kWizardCancel) return false;
    }
}

}  // namespace

std::string OrderAdviceText() {
    return "If you have not already done so, we suggest that you double check a few things.  Once an order has "
           "been submitted to our automated system, it cannot be recalled or modified.\n\nVerify that you have the "
           "correct file loaded.\n\nCheck your design for mistakes.  It is often helpful to print each side of a "
           "board layout and carefully inspect them.\n\nWhen asked to provide your email address, be sure to enter "
           "it correctly.  You will not receive confirmation of your order if the email address is incorrect.\n\n"
           "When you are ready, please proceed.";
}

std::string AmericanExpressNoteText() {
    return "\nPlease note:  Due to higher banking costs, we must charge an extra fee to customers using the American "
           "Express card.  \n\nWhile some of our customers find this card more convenient, we are required to pay "
           "the bank higher fees.  \n\nAs a result, when ordering with the American Express card, we add an "
           "additional $" +
           platform::FormatDecimal(static_cast<double>(PricingRate("AmExFixedFee") / 100.0f), 2) + " plus " +
           platform::FormatDecimal(static_cast<double>(PricingRate("AmExRateFee")) * 100.0, 1) + "% to your bill.";
}

std::string OrderCostMessage(const std::string& serviceName, int32_t totalCost, const std::string& country) {
    return "You have selected our \"" + serviceName +
           "\".  If you place the order, your credit card will be billed " + FormatDollars(totalCost) +
           (country != "USA" ? " (US dollars)" : "") +
           " by \"Tracemill\" to manufacture and deliver these PC boards.";
}

std::string CostWizardCostMessage(int32_t totalCost) {
    return "The cost to have these boards manufactured is " + FormatDollars(totalCost) + " (US dollars) including shipping.";
}

std::string CostWizardDeliveryMessage(int16_t businessDays, int16_t shippingDays) {
    // GetPluralSuffix picks the ending for each count separately. The closing sentence is always
    // added, whatever the counts.
    return "This order will require " + std::to_string(businessDays) + " full business day" +
           GetPluralSuffix(businessDays) + " for manufacturing and " + std::to_string(shippingDays) +
           " business day" + GetPluralSuffix(shippingDays) +
           " for shipping.  If the order is submitted after 2PM ET, or if submitted Friday afternoon, Saturday or "
           "Sunday, then add one additional business day for manufacturing.";
}

std::string OrderSubmittedMessage(const std::string& orderID) {
    return "Your order has been successfully submitted to Tracemill.  Within\none hour, you will receive email "
           "letting you know that we have\nstarted processing it.\n\nThis order has been assigned an identification "
           "number:\n         " +
           FormatOrderID(orderID) +
           "\nPlease write this number down.\n\nIf you have any problems, please feel free to email us at\n" +
           GetOrderingSettings().MakerSupportEmail + ".\n\nThank you for doing business with Tracemill!";
}

// The address is given as "https://" (the web page takes the file with the card over TLS), and the box
// says that the file holds the card number and should be deleted once it is uploaded.
std::string ManualOrderMessage(const std::string& orderID, const std::string& path) {
    const OrderingSettings maker = GetOrderingSettings();
    return "The plot file for your order has been successfully created.  The order has been \nassigned an "
           "identification number:\n         " +
           FormatOrderID(orderID) +
           "\nPlease write this number down.\n\nUsing the identification number, the following plot file has been "
           "created:\n         " +
           path +
           "\n\nIt is important that this file not be renamed.\n\nThe next step is to upload the .PLT file to "
           "Tracemill using a web browser.\nGo to:     https://" +
           maker.MakerWebSiteHost +
           "/submit\nThis web page will display instructions on how to submit your order.\n\nThe plot file holds "
           "your credit card number: delete it once it has been uploaded.\n\nIf you have any problems, please email "
           "us at " +
           maker.MakerSupportEmail +
           ".  Be\nsure to reference your order number in your email.\n\nThank you for doing business with "
           "Tracemill!";
}

void RunOrderWizard(int16_t manual, std::string* orderID, int16_t* done) {
    *done = 0;
    StartOrderingCommand();
    if (!SaveWhenNeeded()) return;
    if (!BoardReadyForPricing()) return;
    // A non-zero answer from the layer questions stops the wizard before an order ID is made.
    if (AskLayerQuestions() != 0) return;
    std::string id;
    if (MakeOrderID(&id) != 0) return;
    // The ID goes into the record and to the caller before any page shows, so the caller holds it
    // even when the pages are cancelled.
    Order().OrderID = id;
    *orderID = id;
    if (!RunOrderPages(manual)) return;
    // FinishOrder runs only after Next on the last page, and only then is *done set to -1.
    FinishOrder();
    *done = -1;
}

void ComputeBoardCost() {
    // Unlike ordering, pricing neither saves the layout nor asks the layer questions.
    StartOrderingCommand();
    if (!BoardReadyForPricing()) return;
    OrderRecord& o = Order();
    const int16_t layers = GetServiceLayerCount(o.ServiceType);
    // A stored service whose layer count disagrees with the board is replaced: a four-layer
    // service on a two-layer board becomes 1, and a two-layer one on a four-layer board becomes 9.
    // Any other board keeps its service.
    if (layers == 4 && Board().CopperLayers == 2) o.ServiceType = 1;
    if (layers == 2 && Board().CopperLayers == 4) o.ServiceType = 9;
    // Settings are saved only when the cost pages end with the last page's Next.
    if (RunCostPages()) SaveSettings(-1);
}

void OrderBoardsViaInternet() {
    std::string id;
    int16_t done = 0;
    RunOrderWizard(0, &id, &done);
    // Only a finished wizard writes and submits the order.
    if (done != -1) return;
    // The order file goes into a private folder of its own; the upload removes it on every way out.
    std::string path;
    if (const int16_t code = WritePlotFileForUpload(Order(), &path); code != 0) {
        // The file was to go into a private folder of the temporary folder; the box names it there.
        std::error_code ec;
        // temp_directory_path reports a failure through ec and then returns an empty path, and the
        // ID is appended to it all the same.
        ShowFileErrorMessage(code, GetPlotFilePath((std::filesystem::temp_directory_path(ec) / id).string()));
        platform::DoEvents();
        return;
    }
    // A non-zero result returns without the success box.
    if (SubmitOrderToServer(path, id) != 0) return;
    Inform(OrderSubmittedMessage(id));
}

void GeneratePlotFileForManualOrder() {
    std::string id;
    int16_t done = 0;
    RunOrderWizard(-1, &id, &done);
    if (done != -1) return;
    // The file goes into the layout's folder, named by the upper-cased ID plus .PLT; for example,
    // ID ab12 gives AB12.PLT.
    const std::string path = GetDirectoryOfPath(Document().FilePath) + UpperAscii(id) + ".PLT";
    if (const int16_t code = WritePlotFile(path, Order()); code != 0) {
        ShowFileErrorMessage(code, path);
        platform::DoEvents();
        return;
    }
    Inform(ManualOrderMessage(id, path));
}

void TestOrderingViaInternet() {
    // The test skips the hole, size and layer checks. It needs only a saved layout, the pricing
    // file, one page and the server test.
    StartOrderingCommand();
    if (!SaveWhenNeeded()) return;
    if (LoadPricingFile() != 0) return;
    {
        WizTestFirstFrm page;
        if (Show(page, kTestTitle) != kWizardNext) return;
    }
    if (TestServerConnection() != 0) return;
    Inform("The test has completed successfully.\n\nYou are now ready to place an order for your\ncustom PC boards.");
}

void UpdatePricingFileCommand() {
    // Updating needs no saved layout and no pricing checks, and its page carries the cost wizard's
    // title.
    StartOrderingCommand();
    {
        WizUpdatePricingFileFrm page;
        if (Show(page, kCostTitle) != kWizardNext) return;
    }
    if (UpdatePricingFileFromServer() == 0) Inform("The pricing file has been successfully downloaded from the server.");
}
