// The Layout menu's ordering commands and the wizard drivers: pricing a board (the cost wizard),
// ordering it over the Internet or as a plot file for a manual order, testing the ordering road and
// updating the pricing file. The drivers show the pages of ordering/wizard one at a time and decide
// from each page's result which comes next.
#pragma once

#include <cstdint>
#include <string>

void ComputeBoardCost();
void OrderBoardsViaInternet();
void TestOrderingViaInternet();
void GeneratePlotFileForManualOrder();
void UpdatePricingFileCommand();

// The order wizard: manual -1 for a manual order, 0 for an Internet order. *done is -1 when the user
// finished the last page with Next (the order record then holds the whole order), else 0.
void RunOrderWizard(int16_t manual, std::string* orderID, int16_t* done);

// The texts the drivers put on their pages.
std::string OrderAdviceText();
std::string AmericanExpressNoteText();
std::string OrderCostMessage(const std::string& serviceName, int32_t totalCost, const std::string& country);
std::string CostWizardCostMessage(int32_t totalCost);
std::string CostWizardDeliveryMessage(int16_t businessDays, int16_t shippingDays);
std::string OrderSubmittedMessage(const std::string& orderID);
std::string ManualOrderMessage(const std::string& orderID, const std::string& path);
