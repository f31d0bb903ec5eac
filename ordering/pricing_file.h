// The maker's pricing file "Pricing.dat": its header checks (magic, length, the two price sets' last
// days, the minimum program version), the rate and country tables read from it, and the 149 named
// rates the cost rules and checks use. Owns both tables and the rates; each load refills them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_document/file_primitives.h"

constexpr int32_t kPricingFileMagic = 19955991;
// The largest pricing file read or downloaded: the maker's file holds a few hundred short records.
constexpr int64_t kMaxPricingFileBytes = 4 * 1024 * 1024;

namespace PricingError {
constexpr int16_t Ok = 0;
constexpr int16_t EndOfData = 100;
constexpr int16_t CannotOpen = 101;
constexpr int16_t NotValid = 102;
constexpr int16_t NotFound = 103;
constexpr int16_t WrongLength = 106;
constexpr int16_t OutOfDate = 107;
constexpr int16_t ProgramTooOld = 108;
constexpr int16_t MissingKey = 109;
}  // namespace PricingError

struct PricingEntry {
    std::string Key;
    std::string Value;  // of the price set in force
};

struct CountryShippingEntry {
    std::string CountryName;
    std::string Handling;  // cents
    std::string Zone;
};

// The keys of the rates, in the order they are looked up.
const std::vector<std::string>& PricingRateKeys();
// True for the eight keys that hold 16-bit whole numbers.
bool IsIntegerPricingKey(const std::string& key);

// The value of a named rate from the last load (0 before the first load or for an unknown key).
float PricingRate(const std::string& key);
int16_t PricingWholeRate(const std::string& key);

const std::vector<PricingEntry>& PricingTable();
const std::vector<CountryShippingEntry>& CountryTable();

// Reads the custom files folder's "Pricing.dat", or the program folder's when nothing there has that
// name (a folder or a FIFO of that name in the custom folder is told as a file that cannot be opened).
// 0, or -1 after the failure's box.
int16_t LoadPricingFile();
// Loads one file; returns its code without a box (0 when every key was found). The file is opened without
// waiting and read only when the opened file is an ordinary one (101 otherwise, or when its reading fails).
int16_t LoadPricingFileFrom(const std::string& path);
// -1 when the file exists, opens as an ordinary file and its header passes; touches no table.
int16_t IsPricingFileValid(const std::string& path);
// The open file with FileIO's budget set to its length; priceSet1 -1 for the first set, 0 the second.
int16_t ReadPricingFileHeader(BinaryFile& file, int16_t* priceSet1);
int16_t ReadPricingTable(BinaryFile& file, int16_t priceSet1);
// 0, 109 at the first missing key, or 102 when a value does not fit its kind.
int16_t ReadPricingKeys();

int16_t FindPricingValue(const std::string& key, std::string* value);  // 0 or -1
// The leading decimal number of the key's value (0 when it has none): 0, -1 when the key is missing
// (output untouched), 102 when the number does not fit (output untouched).
int16_t GetPricingInteger(const std::string& key, int16_t* value);
int16_t GetPricingSingle(const std::string& key, float* value);
// 0 with the handling (cents) and zone of the country; -1 with 1000 and "Z" when it is not listed.
int16_t FindCountryShipping(const std::string& country, int32_t* handling, std::string* zone);
// The rows of a country drop-down: "USA" then the table's countries; *selected the row of the name
// (0, "USA", when the name is not listed).
std::vector<std::string> GetCountryListItems(const std::string& name, int32_t* selected);

// The message of a code for the file at path. The custom files folder's "Pricing.dat" that cannot be
// opened or read, or is not valid, is told with the way to download it again (Layout > Update Pricing
// File...); the program folder's with the advice to install the program again.
std::string GetPricingFileErrorMessage(int16_t code, const std::string& path);
void ShowPricingFileError(int16_t code, const std::string& path);

// The leading decimal number of a text (optional blanks and sign, digits, a fraction, an exponent);
// 0 when the text does not begin with one. May be infinite for a huge exponent.
double LeadingDecimalNumber(const std::string& text);

// The program's version as the pricing file and the server's script compare it: six digits, two for
// each of the major, minor and revision numbers ("070001" for 7.0.1).
std::string ProgramVersionDigits();

// Empties both tables and sets every rate to 0.
void InitPricingTables();
