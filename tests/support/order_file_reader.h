// Reads an order file back for the tests, field by field in the order the file's format gives, and
// counts the layout entries that follow the order information (their records are stored through the
// layout reader, so a test empties the layout first).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_document/layout_types.h"

struct OrderFileContents {
    int32_t magic = 0;
    int32_t length = 0;
    int16_t major = 0, minor = 0, revision = 0, format = 0, seed = 0;
    Point userOrigin;
    int16_t copperLayers = 0, traceClearance = 0, padClearance = 0, viaDiameter = 0, viaHole = 0, planesLocked = 0;
    std::vector<int16_t> reservedWords;      // sixteen
    std::vector<std::string> reservedTexts;  // six
    // The order information.
    std::vector<std::string> customerTexts;  // the twelve strings up to PhoneNumber
    std::string resaleNumber;
    std::string email, nameOnCard, cardNumber, cardExpiration;
    int16_t cardType = 0;
    std::vector<std::string> billingTexts;  // five, then ReservedText1
    std::string reservedText1;
    int16_t quantity = 0, serviceType = 0, silkScreen = 0, solderMask = 0, taxStatus = 0, shippingService = 0;
    std::string fedExAccount, reservedText2, orderId;
    std::vector<int32_t> costs1;  // twelve amounts, ManSetupCost to ShippingCost
    int16_t businessDays = 0, shippingWeight = 0, packageType = 0, shippingMethod = 0;
    int32_t manSubtotal = 0, salesTax = 0, totalCost = 0;
    std::string layoutFileName;
    std::vector<std::string> trailingTexts;  // three
    int16_t programMajor = 0, programMinor = 0, programRevision = 0, layoutFormatVersion = 0;
    int32_t extraHoles = 0, longSide = 0, shortSide = 0, cardFee = 0, manDiscount = 0, customerDiscount = 0;
    int32_t linkCode = 0, windowsVersion = 0, zero1 = -1, zero2 = -1;
    int32_t entryCount = 0;
    int64_t fileSize = 0;
};

// 0, or the first read's code (102 when the entries do not read back).
int16_t ReadOrderFileForTests(const std::string& path, OrderFileContents* contents);
