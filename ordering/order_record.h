// The one order being placed during the run: the customer's details, the card, the service, quantity,
// shipping and tax choices, the order's identity and the cost breakdown. Filled by LoadSettings from
// the stored order form, by the order and cost wizards and by the order driver; written to the order
// file. The card number and its expiry are never stored in the settings.
#pragma once

#include <cstdint>
#include <string>

// The cost breakdown of one order; money in signed whole cents.
struct OrderCostRecord {
    int32_t ManSetupCost = 0;
    int32_t ManPerBoardCost = 0;
    int32_t ManAreaCost = 0;
    int32_t ManDrillCost = 0;
    int32_t ManHandlingCost = 0;
    int32_t ManDiscount = 0;
    int32_t ReservedCost = 0;
    int32_t TrmSetupCost = 0;
    int32_t TrmPerBoardCost = 0;
    int32_t TrmAreaCost = 0;
    int32_t TrmDrillCost = 0;
    int32_t TrmHandlingCost = 0;
    int32_t CustomerDiscount = 0;
    int32_t ShippingCost = 0;
    int32_t SalesTax = 0;
    int32_t CardFee = 0;
    int16_t BusinessDays = 0;
    int16_t ShippingWeight = 0;  // whole pounds
    int16_t PackageType = 0;     // 1 letter, 2 package
    int16_t ShippingMethod = 0;  // 1 next day, 2 second day, 3 international courier, 5 undefined
    float TotalArea = 0;         // square inches of all boards together
    int32_t LongSide = 0;        // mils
    int32_t ShortSide = 0;       // mils
    int32_t ExtraHoles = 0;
    int32_t ManSubtotal = 0;
    int32_t TotalCost = 0;
};

struct OrderRecord {
    std::string FirstName;
    std::string LastName;
    std::string BusinessName;
    std::string ShippingAddressLine1;
    std::string ShippingAddressLine2;
    std::string ShippingCity;
    std::string ShippingState;
    std::string ShippingZip;
    std::string ShippingCountry = "USA";
    std::string OrderDate;  // "yyyymmdd"
    std::string OrderTime;  // "hhnn"
    std::string PhoneNumber;
    std::string EMailAddress;
    std::string NameAsOnCreditCard;
    std::string CreditCardNumber;      // never stored
    std::string CreditCardExpiration;  // never stored; "mmyy" or ""
    int16_t CreditCardType = 1;        // 1 MasterCard, 2 Visa, 3 American Express
    std::string BillingAddressLine1;
    std::string BillingCity;
    std::string BillingState;
    std::string BillingZip;
    std::string BillingCountry = "USA";
    std::string ReservedText1;
    int16_t Quantity = 2;
    int16_t ServiceType = 1;       // ServiceCode 1..19
    int16_t SilkScreenOption = 0;  // flag
    int16_t SolderMaskOption = 0;  // flag
    int16_t ShippingService = 2;   // 1 Next Day Air, 2 Second Day Air, 3 International courier
    std::string ResaleNumber;
    int16_t TaxStatus = -1;  // 1 taxable, 2 not asked, 3 government, 4 resale; -1 none chosen
    std::string FedExAccountNumber;
    std::string ReservedText2;
    int16_t ProgramMajor = 0;
    int16_t ProgramMinor = 0;
    int16_t ProgramRevision = 0;
    int16_t LayoutFormatVersion = 0;
    int16_t WindowsPlatform = 0;
    int16_t WindowsMajor = 0;
    int16_t WindowsMinor = 0;
    std::string OrderID;
    std::string LayoutFileName;
    int16_t LinkState = 0;  // 0 not linked, -1 schematic file, 1 netlist text
    OrderCostRecord Costs;
};

// The order of the run.
OrderRecord& Order();
// Puts every field back to its start-up value.
void InitOrderRecord();
