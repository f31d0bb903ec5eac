/*
 * Checks the order wizard's form fields and returns the first failing rule's message, or "" when
 * all pass. Each check trims its texts with TrimOrderText, which strips spaces only. Lengths are
 * measured with CountCharacters, which counts UTF-8 characters rather than bytes. State and
 * province codes are matched against two fixed lists after trimming and upper-casing. The card
 * check passes the digits of the number to IsCreditCardNumberValid and reads the expiry boxes as
 * leading numbers. CreditCardExpirationText and StoredStateText shape values for storing.
 */
#include "ordering/order_form_checks.h"

#include <array>
#include <string_view>

#include "ordering/cost_rules.h"
#include "ordering/order_details.h"

namespace {

// The 50 states plus DC, each compared as an exact two-letter upper-case string.
constexpr std::array<std::string_view, 51> kUsCodes{
    "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID", "IL", "IN", "IA", "KS",
    "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC",
    "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WI", "WV", "WY"};
constexpr std::array<std::string_view, 13> kCanadianCodes{"AB", "BC", "MB", "NB", "NL", "NT", "NS",
                                                          "NU", "ON", "PE", "QC", "SK", "YT"};

// Trims and upper-cases the text before comparing, so " ca " matches "CA", while a longer text
// such as "CAL" never matches.
template <size_t N>
bool IsListedCode(const std::array<std::string_view, N>& codes, const std::string& text) {
    const std::string code = UpperAscii(TrimOrderText(text));
    for (std::string_view c : codes) {
        if (code == c) return true;
    }
    return false;
}

// A state or province that the destination's rule refuses: the message, else "".
std::string CheckStateCode(const std::string& country, const std::string& state) {
    // The country is trimmed but keeps its case, so only exactly "USA" or "CANADA" brings in a
    // rule; any other country passes with any state.
    const std::string c = TrimOrderText(country);
    if (c == "USA" && !IsUsStateCode(state)) return "A valid two letter abbreviation is required in the state field.";
    if (c == "CANADA" && !IsCanadianProvinceCode(state))
        return "A valid two letter abbreviation is required in the province field.";
    return "";
}

bool IsValidEmailAddress(const std::string& email) {
    if (CountCharacters(email) < 6) return false;
    int ats = 0;
    bool dot = false;
    const std::string_view forbidden = "` ~#$%&^*()+\\=|{}[]:;\"'<>/?,";
    for (char ch : email) {
        if (ch == '@') ++ats;
        if (ch == '.') dot = true;
        if (forbidden.find(ch) != std::string_view::npos) return false;
    }
    return ats == 1 && dot;
}

// Counts ASCII digits wherever they stand, so "(555) 010-1234" gives 10.
int CountDigits(const std::string& text) {
    int n = 0;
    for (char ch : text) n += (ch >= '0' && ch <= '9') ? 1 : 0;
    return n;
}

// A box's text read as a whole number the way the card page reads it: its leading digits, 0 for none.
int LeadingNumber(const std::string& text) {
    int value = 0;
    for (char ch : TrimOrderText(text)) {
        if (ch < '0' || ch > '9') break;
        value = value * 10 + (ch - '0');
        // Stops once the value passes 9999, so it cannot overflow: "123456" gives 12345.
        if (value > 9999) break;
    }
    return value;
}

}  // namespace

// Strips spaces only, not tabs: "  ab c " gives "ab c", and an empty or all-blank text gives "".
std::string TrimOrderText(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int32_t CountCharacters(const std::string& text) {
    int32_t n = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx), so a character of two or more bytes counts once.
    for (char ch : text) n += ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ? 1 : 0;
    return n;
}

// Changes only a to z; every other byte, including those of non-ASCII characters, is left as it
// is.
std::string UpperAscii(const std::string& text) {
    std::string s = text;
    for (char& ch : s) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return s;
}

bool IsUsStateCode(const std::string& text) {
    return IsListedCode(kUsCodes, text);
}

bool IsCanadianProvinceCode(const std::string& text) {
    return IsListedCode(kCanadianCodes, text);
}

// Checks the names first, then the business name, email and phone, and returns the first failure.
// The phone needs at least 10 digits; any other characters may appear with them.
std::string CheckNameAndEmail(const std::string& firstName, const std::string& lastName,
                              const std::string& businessName, const std::string& email, const std::string& phone) {
    const std::string first = TrimOrderText(firstName);
    const std::string last = TrimOrderText(lastName);
    if (first.empty()) return "Your name is required in the first name field.";
    if (last.empty()) return "Your name is required in the last name field.";
    // The limit counts the blank between the names; the message counts the names alone.
    if (CountCharacters(first + " " + last) > 35)
        return "The combined length of the first and last names can not be longer than 34.";
    if (CountCharacters(TrimOrderText(businessName)) > 35)
        return "The value entered in the \"Business name\" field is too long.";
    if (!IsValidEmailAddress(TrimOrderText(email))) return "Your valid email address is required in the email address field.";
    if (CountDigits(TrimOrderText(phone)) < 10) return "Your phone number is required in the phone number field.";
    return "";
}

// Checks in order: street (required, at most 35), suite (at most 35), city (required, at most 25),
// the state rule, then zip and country (both required). An empty country skips the state rule,
// because it matches neither USA nor CANADA.
std::string CheckShippingAddress(const std::string& street, const std::string& suite, const std::string& city,
                                 const std::string& state, const std::string& zip, const std::string& country) {
    const std::string s = TrimOrderText(street);
    if (s.empty()) return "Your street address is required.";
    if (CountCharacters(s) > 35) return "The value entered in the \"Street address\" field is too long.";
    if (CountCharacters(TrimOrderText(suite)) > 35) return "The value entered in the \"Suite or Dept #\" field is too long.";
    const std::string c = TrimOrderText(city);
    if (c.empty()) return "Your city name is required in the city field.";
    if (CountCharacters(c) > 25) return "The value entered in the \"City\" field is too long.";
    if (std::string m = CheckStateCode(country, state); !m.empty()) return m;
    if (TrimOrderText(zip).empty()) return "Your postal code is required in the \"Zip or postal code\" field.";
    if (TrimOrderText(country).empty()) return "Your country must be selected in the country field.";
    return "";
}

// Checks only that each field is present: there are no length limits and no code lists here.
std::string CheckBillingAddress(const std::string& street, const std::string& city, const std::string& state,
                                const std::string& zip, const std::string& country) {
    if (TrimOrderText(street).empty()) return "Your street address is required in the \"Address\" field.";
    if (TrimOrderText(city).empty()) return "Your city name is required in the city field.";
    if (TrimOrderText(state).empty())
        return "Your state or province name is required in the \"State or province\" field.";
    if (TrimOrderText(zip).empty()) return "Your postal code is required in the \"Zip or postal code\" field.";
    if (TrimOrderText(country).empty()) return "Your country must be selected in the country field.";
    return "";
}

// " ab-12 3 " gives "AB123".
std::string CleanResaleNumber(const std::string& text) {
    std::string clean;
    for (char ch : UpperAscii(TrimOrderText(text))) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) clean += ch;
    }
    return clean;
}

// Status 1 (taxable) needs no number. Every other chosen status needs 9 to 14 kept characters, so
// "12-345-678" (8 kept) fails and "12-345-6789" (9 kept) passes.
std::string CheckSalesTax(int16_t taxStatus, const std::string& resaleNumber) {
    if (taxStatus < 0) return "Please select one of the sales tax options.";
    if (taxStatus == 1) return "";
    const size_t n = CleanResaleNumber(resaleNumber).size();
    if (n < 9 || n > 14)
        return "The \"Resale number\" entered is not valid.  Please enter your correct resale or tax exempt number.";
    return "";
}

bool IsCaliforniaDestination(const std::string& country, const std::string& state) {
    // Unlike CheckStateCode, both texts are upper-cased here, so "usa" and "ca" match.
    return UpperAscii(TrimOrderText(country)) == "USA" && UpperAscii(TrimOrderText(state)) == "CA";
}

// The USA state rule runs for every destination. A tax choice is required only for California, so
// any other destination passes with no tax option chosen.
std::string CheckCostDestination(const std::string& country, const std::string& state, int16_t taxStatus) {
    if (TrimOrderText(country) == "USA" && !IsUsStateCode(state))
        return "A valid two letter abbreviation is required in the state field.";
    if (!IsCaliforniaDestination(country, state)) return "";
    if (taxStatus < 0) return "Please select one of the sales tax options.";
    return "";
}

std::string CheckCreditCard(const std::string& holder, const std::string& number, int16_t cardType,
                            const std::string& month, const std::string& year) {
    // The holder's name needs at least 4 characters. KeepDigits reduces the number to its digits,
    // and IsCreditCardNumberValid judges it for the chosen type; a result of 0 refuses it.
    if (CountCharacters(TrimOrderText(holder)) < 4) return "Your name is required in the \"Name as on card\" field.";
    if (IsCreditCardNumberValid(KeepDigits(number), cardType) == 0)
        return "Your credit card number is not valid.  Please check the digits carefully.";
    // "07" and "7" both give 7; "13", or a text with no leading digits, fails. The year only has
    // to be non-empty.
    const int m = LeadingNumber(month);
    if (m < 1 || m > 12)
        return "The expiration date of your credit card is not correct.  Please check the month field.";
    if (TrimOrderText(year).empty())
        return "The expiration date of your credit card is not correct.  Please check the year field.";
    return "";
}

std::string CreditCardExpirationText(const std::string& month, const std::string& year) {
    if (TrimOrderText(month).empty() || TrimOrderText(year).empty()) return "";
    // Keeps the last two digits and pads with a zero: month "7" and year "123" give "0723".
    auto two = [](int v) {
        v %= 100;
        return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    };
    return two(LeadingNumber(month)) + two(LeadingNumber(year));
}

std::string StoredStateText(const std::string& state) {
    // "ca" is stored as "CA", while "Ontario" keeps its case.
    std::string s = LimitText30(state);
    if (s.size() == 2) s = UpperAscii(s);
    return s;
}
