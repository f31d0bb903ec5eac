// Writes a pricing file in the format LoadPricingFile reads: the plain magic, length and scramble
// seed, then the two price sets' last days, the minimum program version and the rate and country
// records, every 16-bit field after the seed scrambled. No state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PricingFileRecord {
    std::string Key;     // a rate's key, or "*" followed by a country's name
    std::string Value1;  // the value of price set 1, or the country's zone
    std::string Value2;  // the value of price set 2, or the country's handling value (cents)
};

struct PricingFileData {
    int16_t Seed = 0;
    std::string LastDay1;        // "yyyymmdd": the last day of price set 1
    std::string LastDay2;        // "yyyymmdd": the last day of price set 2
    std::string MinimumVersion;  // six digits, as ProgramVersionDigits gives them
    std::vector<PricingFileRecord> Records;
};

// The bytes of the file. recordOffsets, when given, receives the byte offset at which each record
// begins.
std::vector<uint8_t> BuildPricingFileBytes(const PricingFileData& data,
                                           std::vector<size_t>* recordOffsets = nullptr);
// Writes the bytes over the path atomically: 0, or the file code of the failure.
int16_t WritePricingFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
