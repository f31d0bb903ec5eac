// The rules the order wizard's data pages test before they store: each check takes the page's texts
// and returns the message of the first rule that fails, or "" when all pass. Texts are trimmed of
// blanks first; lengths count characters. No state.
#pragma once

#include <cstdint>
#include <string>

std::string TrimOrderText(const std::string& text);
int32_t CountCharacters(const std::string& text);
std::string UpperAscii(const std::string& text);

// Trimmed and upper-cased, one of the 51 US codes (states and DC) or the 13 Canadian ones.
bool IsUsStateCode(const std::string& text);
bool IsCanadianProvinceCode(const std::string& text);

std::string CheckNameAndEmail(const std::string& firstName, const std::string& lastName,
                              const std::string& businessName, const std::string& email, const std::string& phone);
std::string CheckShippingAddress(const std::string& street, const std::string& suite, const std::string& city,
                                 const std::string& state, const std::string& zip, const std::string& country);
std::string CheckBillingAddress(const std::string& street, const std::string& city, const std::string& state,
                                const std::string& zip, const std::string& country);

// The resale number as stored: trimmed, upper-cased, only A to Z and 0 to 9 kept.
std::string CleanResaleNumber(const std::string& text);
// taxStatus: 1, 4 or 3 from the options, -1 when none is chosen.
std::string CheckSalesTax(int16_t taxStatus, const std::string& resaleNumber);
// The cost wizard's first page: the state rule for the USA, then the tax question when it is asked.
bool IsCaliforniaDestination(const std::string& country, const std::string& state);
std::string CheckCostDestination(const std::string& country, const std::string& state, int16_t taxStatus);

std::string CheckCreditCard(const std::string& holder, const std::string& number, int16_t cardType,
                            const std::string& month, const std::string& year);
// "mmyy" from the two boxes, each read as a number and written with two digits; "" when either is empty.
std::string CreditCardExpirationText(const std::string& month, const std::string& year);
// A state as the address pages store it: limited to 30 characters, upper-cased when exactly 2 long.
std::string StoredStateText(const std::string& state);
