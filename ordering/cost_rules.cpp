/*
 * Prices an order from the service table and the rates of the pricing file. Each service code from
 * 1 to 19 picks a row, and GetRateSet turns that row's key prefix into a rate set.
 * ComputeOrderCosts combines the rate set with the board size, hole count and order record into
 * setup, per-board, area, drill and handling costs. It then applies quantity discounts, card fee,
 * sales tax and shipping, in that order. Amounts are whole cents in int32, rounded by RoundToCents
 * or summed in 64 bits and clamped, so they saturate instead of wrapping; the Is queries return -1
 * for yes and 0 for no.
 */
#include "ordering/cost_rules.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "layout_document/item_dispatch.h"
#include "ordering/order_form_checks.h"
#include "ordering/pricing_file.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"

namespace {

enum class ServiceClass { None, Standard, Production, Pocketrun, Swiftlot };

// prefix heads every rate key of the service; days is the fixed manufacturing time, read for every
// code but 1.
struct ServiceRow {
    const char* name;
    int16_t layers;
    ServiceClass serviceClass;
    bool expedite;
    bool leadFree;
    const char* prefix;
    int16_t days;
};

// Codes 1 to 19.
const ServiceRow kServices[] = {
    {"Standard Service", 2, ServiceClass::Standard, false, false, "", 0},
    {"10 Day Production Service", 2, ServiceClass::Production, false, false, "PS", 10},
    {"2 Day Production Service", 2, ServiceClass::Production, false, false, "PF", 2},
    {"Standard Pocketrun Service", 2, ServiceClass::Pocketrun, false, false, "PR", 1},
    {"Swiftlot Service", 2, ServiceClass::Swiftlot, false, false, "SLV5", 2},
    {"1 Day Production Service", 2, ServiceClass::Production, true, false, "PF", 1},
    {"4 Layer Standard Service", 4, ServiceClass::Standard, false, false, "L4S", 3},
    {"4 Layer - 10 Day Production Service", 4, ServiceClass::Production, false, false, "L4PS", 10},
    {"4 Layer - 3 Day Production Service", 4, ServiceClass::Production, false, false, "L4PF", 3},
    {"4 Layer - 2 Day Production Service", 4, ServiceClass::Production, true, false, "L4PF", 2},
    {"4 Layer - 10 Day Production Lead-Free Service", 4, ServiceClass::Production, false, true, "L4PS", 10},
    {"4 Layer - 3 Day Production Lead-Free Service", 4, ServiceClass::Production, false, true, "L4PF", 3},
    {"4 Layer - 2 Day Production Lead-Free Service", 4, ServiceClass::Production, true, true, "L4PF", 2},
    {"10 Day Production Lead-Free Service", 2, ServiceClass::Production, false, true, "PS", 10},
    {"2 Day Production Lead-Free Service", 2, ServiceClass::Production, false, true, "PF", 2},
    {"1 Day Production Lead-Free Service", 2, ServiceClass::Production, true, true, "PF", 1},
    {"PocketrunPlus Service", 2, ServiceClass::Pocketrun, false, false, "PRP", 2},
    {"4 Layer Pocketrun Service", 4, ServiceClass::Pocketrun, false, false, "L4PRP", 3},
    {"4 Layer Swiftlot Service", 4, ServiceClass::Swiftlot, false, false, "L4SL", 3},
};

// Maps code n to row n-1; anything outside 1..19 gives null, and each caller falls back to its own
// default.
const ServiceRow* Service(int16_t code) {
    if (code < 1 || code > 19) return nullptr;
    return &kServices[code - 1];
}

// The man and trm rates are priced side by side and summed in ComputeOrderCosts, where ManSubtotal
// holds the man side only; an unknown code leaves every field 0.
struct RateSet {
    float manSetup = 0, manPerBoard = 0, manArea = 0, manDrill = 0;
    float trmSetup = 0, trmPerBoard = 0, trmArea = 0, trmDrill = 0;
    float handling = 0;
    float minArea = 0;
    int16_t freeHoles = 0;
};

// Keys are the prefix plus a rate name: code 2 has prefix PS, so its setup key is PSManSetupRate.
RateSet GetRateSet(int16_t code) {
    RateSet r;
    const ServiceRow* s = Service(code);
    if (s == nullptr) return r;
    const std::string p = s->prefix;
    // Pocketrun and Swiftlot rows get only setup rates and a hole allowance, so their per-board,
    // area and drill costs come to 0, and only Swiftlot gets a handling rate.
    if (s->serviceClass == ServiceClass::Pocketrun || s->serviceClass == ServiceClass::Swiftlot) {
        r.manSetup = PricingRate(p + "ManSetupRate");
        r.trmSetup = PricingRate(p + "TRMSetupRate");
        const bool pocketrun = s->serviceClass == ServiceClass::Pocketrun;
        r.freeHoles = PricingWholeRate(pocketrun ? "PRMaxNumberOfHoles" : "SLV5MaxNumberOfHoles");
        r.handling = pocketrun ? 0.0f : PricingRate("PSTRMInternationalHandlingRate");
        return r;
    }
    r.manSetup = PricingRate(p + "ManSetupRate");
    r.manPerBoard = PricingRate(p + "ManPerBoardRate");
    r.manArea = PricingRate(p + "ManAreaRate");
    r.manDrill = PricingRate(p + "ManExtraDrillRate");
    r.trmSetup = PricingRate(p + "TRMSetupRate");
    r.trmPerBoard = PricingRate(p + "TRMPerBoardRate");
    r.trmArea = PricingRate(p + "TRMAreaRate");
    r.trmDrill = PricingRate(p + "TRMExtraDrillRate");
    r.handling = PricingRate(p + "TRMInternationalHandlingRate");
    // Standard Service (code 1) has no minimum area.
    r.minArea = code == 1 ? 0.0f : PricingRate(p + "MinimumSquareInches");
    r.freeHoles = PricingWholeRate(p + "NumberHolesPerSquareInchFree");
    // Expedite rows scale all four rates of each side. Other production rows scale only the area
    // rates, by the lead-free or with-lead multiplier, and standard rows are not scaled.
    if (s->expedite) {
        const std::string lead = s->leadFree ? "NoLead" : "WithLead";
        const float man = PricingRate(p + "ManExpedite" + lead + "Multiplier");
        const float trm = PricingRate(p + "TRMExpedite" + lead + "Multiplier");
        for (float* rate : {&r.manSetup, &r.manPerBoard, &r.manArea, &r.manDrill}) *rate *= man;
        for (float* rate : {&r.trmSetup, &r.trmPerBoard, &r.trmArea, &r.trmDrill}) *rate *= trm;
    } else if (s->serviceClass == ServiceClass::Production) {
        const float m = PricingRate(p + (s->leadFree ? "NoLeadMultiplier" : "WithLeadMultiplier"));
        r.manArea *= m;
        r.trmArea *= m;
    }
    return r;
}

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int16_t ToInt16(double value) {
    // NaN fails the >= test and so becomes the int16 minimum.
    if (!(value >= std::numeric_limits<int16_t>::min())) return std::numeric_limits<int16_t>::min();
    if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(value);
}

int32_t Clamp32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Adds in 64 bits, so the total can only saturate.
int32_t Sum(std::initializer_list<int32_t> amounts) {
    int64_t total = 0;
    for (int32_t a : amounts) total += a;
    return Clamp32(total);
}

// A shipping rate of the rate table; false when the key is missing or its value is not a number.
bool ShippingRate(const std::string& key, float* rate) {
    return GetPricingSingle(key, rate) == 0;
}

// Starts from fixed fallbacks (900000 cents, package type 2), which stay when the rate for the
// weight is missing; pounds is set to the rounded weight before that lookup. The key is keyHead
// plus pounds, for example UpsNextDay3 for 3 lb, and Alaska and Hawaii scale the rate.
void UpsShipping(const char* keyHead, int16_t method, float weight, int32_t* cost, int16_t* pounds,
                 int16_t* packageType, int16_t* methodOut) {
    *cost = 900000;
    *pounds = 10;
    *packageType = 2;
    *methodOut = method;
    const int16_t n = GetShippingWeightPounds(weight);
    *pounds = n;
    float rate = 0;
    if (!ShippingRate(keyHead + std::to_string(n), &rate)) return;
    const std::string state = UpperCase(Order().ShippingState);
    if (state == "AK" || state == "HI") rate = PricingRate("HawaiiAlaskaShippingMultiplier") * rate;
    *cost = RoundToCents(rate);
}

// Uses the same fallbacks as UpsShipping with method 3. The country must be found in the shipping
// table, and its zone ends the key, as in FXIP15 followed by the zone.
void CourierShipping(float weight, int32_t* cost, int16_t* pounds, int16_t* packageType, int16_t* method) {
    *cost = 900000;
    *pounds = 10;
    *packageType = 2;
    *method = 3;
    int32_t handling = 0;
    std::string zone;
    if (FindCountryShipping(Order().ShippingCountry, &handling, &zone) != 0) return;
    const int16_t n = GetShippingWeightPounds(weight);
    *pounds = n;
    float rate = 0;
    if (!ShippingRate("FXIP" + std::to_string(n) + zone, &rate)) return;
    *cost = RoundToCents(rate);
}

// Trims through TrimOrderText, then cuts at the lead byte of character limit+1. With limit 2 on
// the bytes a, C3 A9, b, the cut falls at byte 3, keeping a and the two-byte character.
std::string LimitText(const std::string& text, size_t limit) {
    const std::string t = TrimOrderText(text);
    // Cut after `limit` characters, never inside one.
    size_t count = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if ((static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) continue;
        if (count == limit) return t.substr(0, i);
        ++count;
    }
    return t;
}

}  // namespace

// nearbyint follows the current rounding mode. NaN gives 0, and out-of-range values give the
// nearest int32 bound.
int32_t RoundToCents(double value) {
    const double r = std::nearbyint(value);
    if (std::isnan(r)) return 0;
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// Codes outside 1..19 give a row of question marks.
std::string GetServiceName(int16_t service) {
    const ServiceRow* s = Service(service);
    return s != nullptr ? s->name : "????????";
}

// Unknown codes count as two layers.
int16_t GetServiceLayerCount(int16_t service) {
    const ServiceRow* s = Service(service);
    return s != nullptr ? s->layers : 2;
}

// The two-layer production rows are codes 2, 3, 6, 14, 15 and 16; the four-layer ones are 8 to 13.
int16_t IsTwoLayerProductionService(int16_t service) {
    const ServiceRow* s = Service(service);
    return s != nullptr && s->serviceClass == ServiceClass::Production && s->layers == 2 ? -1 : 0;
}

int16_t IsFourLayerProductionService(int16_t service) {
    const ServiceRow* s = Service(service);
    return s != nullptr && s->serviceClass == ServiceClass::Production && s->layers == 4 ? -1 : 0;
}

int16_t IsProductionService(int16_t service) {
    return IsTwoLayerProductionService(service) != 0 || IsFourLayerProductionService(service) != 0 ? -1 : 0;
}

// True for the expedite rows, codes 6, 10, 13 and 16.
int16_t IsFastestTurnService(int16_t service) {
    const ServiceRow* s = Service(service);
    return s != nullptr && s->expedite ? -1 : 0;
}

// True for codes 4, 17 and 18.
int16_t IsPocketrunService(int16_t service) {
    const ServiceRow* s = Service(service);
    return s != nullptr && s->serviceClass == ServiceClass::Pocketrun ? -1 : 0;
}

void GetBoardSizeAndHoles(float* longSide, float* shortSide, float* area, int32_t* holes) {
    Rect extents;
    GetBoardExtents(&extents);
    // Extents are divided by 1000 to give inches: 3000 by 2000 gives sides 3 and 2 and an area of
    // 6.
    const float width = static_cast<float>((static_cast<double>(extents.right) - extents.left) / 1000.0);
    const float height = static_cast<float>((static_cast<double>(extents.bottom) - extents.top) / 1000.0);
    *longSide = width > height ? width : height;
    *shortSide = width > height ? height : width;
    *area = *longSide * *shortSide;
    *holes = CountDrilledPads();
}

int16_t GetShippingWeightPounds(float weight) {
    // The weight plus 1.3 is rounded down, and above 10 pounds it goes up to a multiple of 5. A
    // weight of 2.0 gives 3; 9.8 gives 11, then floor(15.95 / 5) * 5 = 15.
    double n = std::floor(static_cast<double>(weight) + 0.35 + 0.95);
    if (n > 10) n = std::floor((n + 4.95) / 5) * 5;
    return ToInt16(n);
}

// The weight is the rate per square inch times board area times quantity. Pocketrun orders to the
// USA, outside Alaska and Hawaii, ship as a letter at a flat rate. Otherwise ShippingService 1, 2
// or 3 picks next-day, two-day or courier, and any other value shows a message and falls back to
// 30000 cents.
void ComputeShippingCosts(float longSide, float shortSide, int32_t* cost, int16_t* weight, int16_t* packageType,
                          int16_t* method) {
    const OrderRecord& order = Order();
    const float boards = longSide * shortSide * static_cast<float>(order.Quantity);
    const float pounds = PricingRate("PoundsPerSquareInch") * boards;
    const std::string state = UpperCase(order.ShippingState);
    if (IsPocketrunService(order.ServiceType) != 0 && UpperCase(order.ShippingCountry) == "USA" && state != "AK" &&
        state != "HI") {
        *weight = 1;
        *packageType = 1;
        const bool nextDay = order.ShippingService == 1;
        *cost = RoundToCents(PricingRate(nextDay ? "UpsNextDayLetter" : "Ups2DayLetter"));
        *method = nextDay ? 1 : 2;
        return;
    }
    switch (order.ShippingService) {
        case 1:
            UpsShipping("UpsNextDay", 1, pounds, cost, weight, packageType, method);
            return;
        case 2:
            UpsShipping("Ups2Day", 2, pounds, cost, weight, packageType, method);
            return;
        case 3:
            CourierShipping(pounds, cost, weight, packageType, method);
            return;
        default:
            platform::MessageBox("Undefined Case in ComputeShippingCosts()", platform::ProgramName(),
                                 platform::Buttons::Ok, platform::Icon::None);
            *cost = 30000;
            *weight = 10;
            *packageType = 2;
            *method = 5;
    }
}

// Only code 1 depends on size: quantity and total area both within the 1-day limits give 1, within
// the 2-day limits 2, else 5. Other codes return their row's days, and unknown codes 0.
int16_t GetManufacturingDays(float totalArea, int16_t quantity, int16_t service) {
    const ServiceRow* s = Service(service);
    if (s == nullptr) return 0;
    if (service != 1) return s->days;
    if (quantity <= PricingRate("MaxBoardsFor1DayService") && totalArea <= PricingRate("MaxAreaFor1DayService"))
        return 1;
    if (quantity <= PricingRate("MaxBoardsFor2DayService") && totalArea <= PricingRate("MaxAreaFor2DayService"))
        return 2;
    return 5;
}

void ApplyQuantityDiscounts(int16_t service, int16_t quantity, float area, int32_t makerSubtotal, int32_t total,
                            int32_t* makerDiscount, int32_t* customerDiscount) {
    *makerDiscount = 0;
    *customerDiscount = 0;
    std::string p;
    // Only the 10-day production services (codes 2, 14, 8 and 11) get quantity discounts.
    if (service == 2 || service == 14)
        p = "PS";
    else if (service == 8 || service == 11)
        p = "L4PS";
    else
        return;
    // Below 50 boards there is no discount.
    const char* band = quantity >= 2000   ? "_2000_up"
                       : quantity >= 1000 ? "_1000_1999"
                       : quantity >= 500  ? "_500_999"
                       : quantity >= 250  ? "_250_499"
                       : quantity >= 100  ? "_100_249"
                       : quantity >= 50   ? "_50_99"
                                          : nullptr;
    if (band == nullptr) return;
    // area is per board, after the minimum is applied: 25 square inches or more uses the
    // large-board table, as in PSManDiscountLrgBrd_250_499 for 300 boards.
    const float makerRate = PricingRate(p + (area >= 25 ? "ManDiscountLrgBrd" : "ManDiscountSmlBrd") + band);
    const float customerRate = PricingRate(p + "CustDiscount" + band);
    *makerDiscount = RoundToCents(static_cast<double>(makerRate) * makerSubtotal);
    // The customer rate applies to the whole total, and the maker's share is taken out of it.
    // Total 10000, maker subtotal 6000 and rates 0.1 and 0.15 give 600 and 900, together 0.15 of
    // the total.
    const float customerWhole = static_cast<float>(static_cast<double>(customerRate) * total);
    *customerDiscount = RoundToCents(static_cast<double>(customerWhole) - *makerDiscount);
}

void ComputeOrderCosts(int16_t cardType, OrderCostRecord* c) {
    const OrderRecord& order = Order();
    const RateSet r = GetRateSet(order.ServiceType);
    float longSide = 0, shortSide = 0, area = 0;
    int32_t holes = 0;
    GetBoardSizeAndHoles(&longSide, &shortSide, &area, &holes);
    // The minimum area is applied before the total area and the free holes are worked out, so a
    // small board is priced as the minimum.
    if (area < r.minArea) area = r.minArea;
    const int16_t quantity = order.Quantity;
    c->TotalArea = static_cast<float>(quantity) * area;
    c->LongSide = RoundToCents(static_cast<double>(longSide) * 1000);
    c->ShortSide = RoundToCents(static_cast<double>(shortSide) * 1000);
    const int32_t freeHoles = RoundToCents(static_cast<double>(r.freeHoles) * area);
    // Free holes scale with area, and the excess per board times quantity is billed: 50 holes with
    // 10 free per square inch on 4 square inches leaves 10 extra, times 5 boards is 50.
    c->ExtraHoles = holes > freeHoles ? Clamp32((static_cast<int64_t>(holes) - freeHoles) * quantity) : 0;

    c->ManSetupCost = RoundToCents(r.manSetup);
    c->ManPerBoardCost = RoundToCents(static_cast<double>(quantity) * r.manPerBoard);
    c->ManAreaCost = RoundToCents(static_cast<double>(r.manArea) * c->TotalArea);
    c->ManDrillCost = RoundToCents(static_cast<double>(r.manDrill) * c->ExtraHoles);
    const bool usa = order.ShippingCountry == "USA";
    c->ManHandlingCost = 0;
    // Outside the USA, the maker handling is the amount that FindCountryShipping gives for the
    // country.
    if (!usa) {
        std::string zone;
        FindCountryShipping(order.ShippingCountry, &c->ManHandlingCost, &zone);
    }
    c->TrmSetupCost = RoundToCents(r.trmSetup);
    c->TrmPerBoardCost = RoundToCents(static_cast<double>(quantity) * r.trmPerBoard);
    c->TrmAreaCost = RoundToCents(static_cast<double>(r.trmArea) * c->TotalArea);
    c->TrmDrillCost = RoundToCents(static_cast<double>(r.trmDrill) * c->ExtraHoles);
    c->TrmHandlingCost = usa ? 0 : RoundToCents(r.handling);

    // Shipping is worked out here but added only at the end, after the card fee and tax, so
    // neither is charged on it.
    ComputeShippingCosts(longSide, shortSide, &c->ShippingCost, &c->ShippingWeight, &c->PackageType,
                         &c->ShippingMethod);

    c->ReservedCost = 0;
    c->ManSubtotal = Sum({c->ManSetupCost, c->ManPerBoardCost, c->ManAreaCost, c->ManDrillCost, c->ManHandlingCost});
    c->TotalCost = Sum({c->ManSubtotal, c->TrmSetupCost, c->TrmPerBoardCost, c->TrmAreaCost, c->TrmDrillCost,
                        c->TrmHandlingCost});
    ApplyQuantityDiscounts(order.ServiceType, quantity, area, c->ManSubtotal, c->TotalCost, &c->ManDiscount,
                           &c->CustomerDiscount);
    // Both discounts come off after the subtotals are summed: the maker discount from both, the
    // customer discount from the total only.
    c->ManSubtotal = Clamp32(static_cast<int64_t>(c->ManSubtotal) - c->ManDiscount);
    c->TotalCost = Clamp32(static_cast<int64_t>(c->TotalCost) - c->ManDiscount - c->CustomerDiscount);

    c->CardFee = 0;
    // Card type 3 pays a percentage of the discounted total plus a fixed fee.
    if (cardType == 3) {
        c->CardFee = RoundToCents(static_cast<double>(PricingRate("AmExRateFee")) * c->TotalCost +
                                  PricingRate("AmExFixedFee"));
        c->TotalCost = Sum({c->TotalCost, c->CardFee});
    }
    c->SalesTax = 0;
    if (order.TaxStatus == 1) {
        c->SalesTax = RoundToCents(static_cast<double>(PricingRate("SalesTaxRate")) * c->TotalCost);
        c->TotalCost = Sum({c->TotalCost, c->SalesTax});
    }
    // ReservedCost is 0 here, so these sums add only the shipping, and only to the total.
    c->ManSubtotal = Sum({c->ManSubtotal, c->ReservedCost});
    c->TotalCost = Sum({c->TotalCost, c->ReservedCost, c->ShippingCost});
    c->BusinessDays = GetManufacturingDays(c->TotalArea, quantity, order.ServiceType);
}

// Each fixed price is the sum of the two setup rates of that prefix, rounded to whole cents.
int32_t GetPocketrunPrice() {
    return RoundToCents(static_cast<double>(PricingRate("PRManSetupRate")) + PricingRate("PRTRMSetupRate"));
}
int32_t GetPocketrunPlusPrice() {
    return RoundToCents(static_cast<double>(PricingRate("PRPManSetupRate")) + PricingRate("PRPTRMSetupRate"));
}
int32_t GetPocketrunPlus4LayerPrice() {
    return RoundToCents(static_cast<double>(PricingRate("L4PRPManSetupRate")) + PricingRate("L4PRPTRMSetupRate"));
}
int32_t GetSwiftlotPrice() {
    return RoundToCents(static_cast<double>(PricingRate("SLV5ManSetupRate")) + PricingRate("SLV5TRMSetupRate"));
}
int32_t GetSwiftlot4LayerPrice() {
    return RoundToCents(static_cast<double>(PricingRate("L4SLManSetupRate")) + PricingRate("L4SLTRMSetupRate"));
}

std::string LimitText20(const std::string& text) {
    return LimitText(text, 20);
}
std::string LimitText30(const std::string& text) {
    return LimitText(text, 30);
}
std::string LimitText50(const std::string& text) {
    return LimitText(text, 50);
}
