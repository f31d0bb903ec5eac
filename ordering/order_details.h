// The small services of the ordering wizards: a new order ID, the card number check and its digit
// filter, whether an order ships into California, the delivery text of the last page, and the rows of
// the itemized-cost box as data (the box itself is a form of the wizard). No state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// 0 with the new ID, or -1 after a message when the computer's date is before 1997.
int16_t MakeOrderID(std::string* id);
int16_t IsCreditCardNumberValid(const std::string& digits, int16_t cardType);
std::string KeepDigits(const std::string& text);
int16_t IsShippingToCalifornia();
std::string GetDeliveryMessage(int16_t manufacturingDays, int16_t shippingDays);

constexpr int kItemizedCostRows = 14;

struct ItemizedCostRow {
    std::string Comment;  // CommentLineMsg
    std::string Cost;     // CostLineMsg
    bool Bold = false;
    bool Rule = false;  // TotalLine shown
};

struct ItemizedCosts {
    std::array<ItemizedCostRow, kItemizedCostRows> Rows;
    bool ShowUsDollars = false;  // USDollarsMsg
};

// Prices the current order with the card type into a cost record of its own and lays out the rows.
ItemizedCosts BuildItemizedCosts(int16_t cardType);
// One row: left out when the amount is 0, except the rule line "-", which always takes a row.
void AddItemizedCostLine(ItemizedCosts* box, int32_t* row, const std::string& label, int32_t amount, int16_t bold);
// "$" and the amount in dollars with two decimals; a negative amount shows its sign after the "$".
std::string FormatDollars(int32_t cents);
