// Pricing an order: the manufacturing service table (names, layer counts, classes), the rate set of
// each service, board size and holes, the cost breakdown in whole cents with quantity discounts, card
// fee, sales tax and shipping, the manufacturing days, and the text limits of the order form. No state:
// every call reads the order record and the pricing rates of the last load.
#pragma once

#include <cstdint>
#include <string>

#include "ordering/order_record.h"

std::string GetServiceName(int16_t service);
int16_t GetServiceLayerCount(int16_t service);  // 2 or 4
int16_t IsTwoLayerProductionService(int16_t service);
int16_t IsFourLayerProductionService(int16_t service);
int16_t IsProductionService(int16_t service);
int16_t IsFastestTurnService(int16_t service);
int16_t IsPocketrunService(int16_t service);

// The board from its edge markers: sides in inches (long >= short), area in square inches, and the
// number of drilled pads.
void GetBoardSizeAndHoles(float* longSide, float* shortSide, float* area, int32_t* holes);

void ComputeOrderCosts(int16_t cardType, OrderCostRecord* costs);
void ComputeShippingCosts(float longSide, float shortSide, int32_t* cost, int16_t* weight, int16_t* packageType,
                          int16_t* method);
int16_t GetManufacturingDays(float totalArea, int16_t quantity, int16_t service);
void ApplyQuantityDiscounts(int16_t service, int16_t quantity, float area, int32_t makerSubtotal, int32_t total,
                            int32_t* makerDiscount, int32_t* customerDiscount);
int16_t GetShippingWeightPounds(float weight);

// Fixed prices of the small-board services, in cents.
int32_t GetPocketrunPrice();
int32_t GetPocketrunPlusPrice();
int32_t GetPocketrunPlus4LayerPrice();
int32_t GetSwiftlotPrice();
int32_t GetSwiftlot4LayerPrice();

// A number rounded to the nearest whole one (halves to even) and held within 32 bits: an amount that
// does not fit becomes the nearest one that does, never a wrapped one.
int32_t RoundToCents(double value);

// Leading and trailing blanks removed, then cut to the first 20, 30 or 50 characters.
std::string LimitText20(const std::string& text);
std::string LimitText30(const std::string& text);
std::string LimitText50(const std::string& text);
