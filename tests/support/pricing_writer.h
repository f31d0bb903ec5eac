// Writes pricing files for the tests with the program's own writer: the header with its dates and
// minimum version, rate and country records, each part open to damage (wrong magic, a length off, a
// cut record) so that every refusal of the reader can be provoked. A standard record set holds every
// named rate plus shipping rates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ordering/pricing_file_writer.h"

using PricingRecord = PricingFileRecord;

struct PricingFileContents {
    int32_t magic = 19955991;
    int32_t lengthOffset = 0;  // added to the true length in the header
    int16_t seed = 4321;
    std::string date1 = "20991230";
    std::string date2 = "20991231";
    std::string minimumVersion = "070000";
    std::vector<PricingRecord> records;
    int32_t cutBytes = 0;  // bytes removed from the end after the length is written
};

// Every named rate with a plain value (the same in both sets), UPS and courier rates for 1 to 30
// pounds, and two countries ("Canada" zone "B", handling 2500; "Japan" zone "D", handling 4000).
std::vector<PricingRecord> StandardPricingRecords();
// Replaces the value of a key in both price sets (appends the record when it is missing).
void SetPricingValue(std::vector<PricingRecord>* records, const std::string& key, const std::string& value);
void RemovePricingKey(std::vector<PricingRecord>* records, const std::string& key);

// The bytes of the file and the byte offset at which each record begins.
std::vector<uint8_t> BuildPricingFile(const PricingFileContents& contents, std::vector<size_t>* recordOffsets = nullptr);
void WritePricingFile(const std::string& path, const PricingFileContents& contents);
