/*
 * Builds order IDs, checks card numbers, tests the shipping address and lays out the itemized-cost
 * rows for the ordering wizard. AddItemizedCostLine fills the cost rows from the top through a
 * shared row index. The business days are written into the box's last row separately from that
 * sequence. The yes-or-no checks answer -1 for yes and 0 for no.
 */
#include "ordering/order_details.h"

#include <cctype>
#include <cstdio>

#include "layout_document/geometry.h"
#include "ordering/cost_rules.h"
#include "ordering/order_clock.h"
#include "ordering/order_record.h"
#include "platform/app_identity.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"
#include "platform/random.h"

namespace {

// "A" to "Y" without "O", "I" and "S", from the system's secure source: an order ID names an order
// that holds a card, so it must not be guessable from the moment it was made.
char DrawOrderLetter() {
    for (;;) {
        // Each rejected letter is drawn again, so only the remaining 22 letters can come out.
        const char c = static_cast<char>('A' + platform::SecureRandomBelow(25));
        if (c != 'O' && c != 'I' && c != 'S') return c;
    }
}

}  // namespace

int16_t MakeOrderID(std::string* id) {
    std::string letters;
    for (int i = 0; i < 4; ++i) letters += DrawOrderLetter();
    const OrderMoment now = OrderNow();
    if (now.Year < 1997) {
        platform::MessageBox(
            "Can not proceed.  Today's date, as set on your computer, is not correct.\n\nSet your computer's date "
            "and try again.",
            platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
        return -1;
    }
    // Counting 366 days per year since 1996 keeps every day's number distinct, even in leap years.
    // For example, 1 January 1997 gives 366 + 1 = 367.
    const int32_t dayNumber = 366 * (now.Year - 1996) + now.DayOfYear;
    char digits[16];
    // The width of 4 is a minimum: 367 prints as "0367", and a day number above 9999 prints all
    // five digits.
    std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(dayNumber));
    *id = letters + digits + DrawOrderLetter();
    return 0;
}

int16_t IsCreditCardNumberValid(const std::string& digits, int16_t cardType) {
    const size_t n = digits.size();
    // Lengths outside 7 to 24 fail before the checksum is computed.
    if (n < 7 || n > 24) return 0;
    int32_t sum = 0;
    bool twice = true;
    // This Luhn sum covers every digit but the last, going from the right and doubling the first
    // digit met. A doubled 7 gives 14, which counts as 14 - 9 = 5.
    for (size_t i = n - 1; i-- > 0;) {
        int32_t v = digits[i] - '0';
        if (twice) {
            v *= 2;
            if (v > 9) v -= 9;
        }
        sum += v;
        twice = !twice;
    }
    // The last digit must bring the total to a multiple of 10, so a sum of 43 needs the check
    // digit 7.
    if (digits[n - 1] - '0' != (10 - sum % 10) % 10) return 0;
    // Past the checksum, each card type needs its own length and first digit, and an unknown type
    // fails.
    switch (cardType) {
        case 1:
            return n == 16 && digits[0] == '5' ? -1 : 0;
        case 2:
            return (n == 13 || n == 16) && digits[0] == '4' ? -1 : 0;
        case 3:
            return n == 15 && digits[0] == '3' ? -1 : 0;
        default:
            return 0;
    }
}

std::string KeepDigits(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

int16_t IsShippingToCalifornia() {
    std::string state = Order().ShippingState;
    // Only the state is case-folded, so "ca" matches; the country must be exactly "USA".
    for (char& c : state) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return state == "CA" && Order().ShippingCountry == "USA" ? -1 : 0;
}

std::string GetDeliveryMessage(int16_t manufacturingDays, int16_t shippingDays) {
    return "Your order requires " + std::to_string(manufacturingDays) + " full business day" +
           GetPluralSuffix(manufacturingDays) + " for manufacturing and " + std::to_string(shippingDays) +
           " business day" + GetPluralSuffix(shippingDays) +
           " for shipping.  If the order is submitted after 2PM ET, or if submitted Friday afternoon, Saturday "
           "or Sunday, then add one additional business day for manufacturing.";
}

std::string FormatDollars(int32_t cents) {
    return "$" + platform::FormatDecimal(cents / 100.0, 2);
}

void AddItemizedCostLine(ItemizedCosts* box, int32_t* row, const std::string& label, int32_t amount, int16_t bold) {
    // A row index outside the box drops the line without advancing.
    if (*row < 0 || *row >= kItemizedCostRows) return;
    if (amount != 0) {
        ItemizedCostRow& r = box->Rows[*row];
        r.Comment = label;
        r.Cost = FormatDollars(amount);
        r.Bold = bold != 0;
        ++*row;
    }
    // The rule takes its own row after any amount row, and it is added only while a row remains.
    if (label == "-" && *row < kItemizedCostRows) {
        box->Rows[*row].Rule = true;
        ++*row;
    }
}

ItemizedCosts BuildItemizedCosts(int16_t cardType) {
    OrderCostRecord c;
    ComputeOrderCosts(cardType, &c);
    const OrderRecord& o = Order();
    ItemizedCosts box;
    int32_t row = 0;
    // Each line adds the matching Man and Trm parts of one item and rounds the sum through
    // RoundToCents.
    const auto sum = [](int64_t a, int64_t b) { return RoundToCents(static_cast<double>(a + b)); };
    AddItemizedCostLine(&box, &row, "Setup fee per order:", sum(c.ManSetupCost, c.TrmSetupCost), 0);
    AddItemizedCostLine(&box, &row, "Setup fee for " + std::to_string(o.Quantity) + " boards:",
                        sum(c.ManPerBoardCost, c.TrmPerBoardCost), 0);
    AddItemizedCostLine(&box, &row,
                        "Area cost for " + platform::FormatDecimal(c.TotalArea, 2) + " square inches:",
                        sum(c.ManAreaCost, c.TrmAreaCost), 0);
    AddItemizedCostLine(&box, &row, "Drilling cost for " + std::to_string(c.ExtraHoles) + " extra holes:",
                        sum(c.ManDrillCost, c.TrmDrillCost), 0);
    AddItemizedCostLine(&box, &row, "International handling fee:", sum(c.ManHandlingCost, c.TrmHandlingCost), 0);
    AddItemizedCostLine(&box, &row, "American Express card fee:", c.CardFee, 0);
    // Both discounts are added together and then negated, so the row shows a deduction.
    AddItemizedCostLine(&box, &row, "Discount:", RoundToCents(-(static_cast<double>(c.CustomerDiscount) + c.ManDiscount)),
                        0);
    AddItemizedCostLine(&box, &row, "State sales tax:", c.SalesTax, 0);
    AddItemizedCostLine(&box, &row, "Shipping:", sum(c.ReservedCost, c.ShippingCost), 0);
    AddItemizedCostLine(&box, &row, "-", 0, 0);
    AddItemizedCostLine(&box, &row, "Total cost of order:", c.TotalCost, -1);
    // At most 11 rows come before this one (nine amounts, the rule and the total), so row 13 is
    // never filled by them.
    box.Rows[13].Comment = "Business days required for manufacturing:";
    box.Rows[13].Cost = std::to_string(c.BusinessDays);
    box.ShowUsDollars = o.ShippingCountry != "USA";
    return box;
}
