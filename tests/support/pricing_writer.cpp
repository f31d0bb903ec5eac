/*
 * Builds pricing records and file bytes for tests on top of PricingRateKeys and
 * BuildPricingFileBytes. The standard set gives each named rate a value picked by its name and
 * adds per-pound shipping rates and two country records. SetPricingValue and RemovePricingKey edit
 * such a set before it is built. BuildPricingFile writes the requested magic and length over the
 * first eight header bytes and then cuts bytes off the end. WritePricingFile stores those bytes as
 * the whole file.
 */
#include "tests/support/pricing_writer.h"

#include <cstdio>
#include <fstream>

#include "ordering/pricing_file.h"

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A plain value for a named rate, by the kind its name tells.
std::string StandardValue(const std::string& key) {
    struct Fixed {
        const char* key;
        const char* value;
    };
    // The exact names are looked up before the suffix rules, so they win over any ending they
    // share with those rules.
    static const Fixed fixed[] = {
        {"PRMaxNumberOfHoles", "350"},     {"SLV5MaxNumberOfHoles", "200"},   {"MaxBoardsFor1DayService", "10"},
        {"MaxAreaFor1DayService", "60"},   {"MaxBoardsFor2DayService", "20"}, {"MaxAreaFor2DayService", "120"},
        {"SLV5MaxLength", "6"},            {"SLV5MaxArea", "12"},             {"TRMCreditCardRate", "0.03"},
        {"PoundsPerSquareInch", "0.01"},   {"MaxLongDimOfBoard", "16"},       {"MaxShortDimOfBoard", "10"},
        {"MinShortDimOfBoard", "0.5"},     {"ExpediteMaxArea", "100"},        {"ExpediteMaxBoards", "20"},
        {"MinAreaOfBoard", "1"},           {"SalesTaxRate", "0.0825"},        {"AmExFixedFee", "100"},
        {"AmExRateFee", "0.02"},           {"HawaiiAlaskaShippingMultiplier", "1.5"},
        {"UpsNextDayLetter", "1800"},      {"Ups2DayLetter", "1200"},
    };
    for (const Fixed& f : fixed)
        if (key == f.key) return f.value;
    // Suffix and substring rules are tried in this order, and the first one that matches sets the
    // value.
    if (EndsWith(key, "NumberHolesPerSquareInchFree")) return "10";
    if (EndsWith(key, "InternationalHandlingRate")) return "1500";
    if (EndsWith(key, "SetupRate")) return "5000";
    if (EndsWith(key, "PerBoardRate")) return "100";
    if (EndsWith(key, "AreaRate")) return "50";
    if (EndsWith(key, "ExtraDrillRate")) return "2";
    if (EndsWith(key, "MinimumSquareInches")) return "10";
    if (EndsWith(key, "WithLeadMultiplier")) return "1.5";
    if (EndsWith(key, "NoLeadMultiplier")) return "1.25";
    if (key.find("ManDiscountSmlBrd") != std::string::npos) return "0.05";
    if (key.find("ManDiscountLrgBrd") != std::string::npos) return "0.1";
    if (key.find("CustDiscount") != std::string::npos) return "0.15";
    // A key that no rule names gets "1".
    return "1";
}

}  // namespace

std::vector<PricingRecord> StandardPricingRecords() {
    std::vector<PricingRecord> records;
    for (const std::string& key : PricingRateKeys()) {
        const std::string value = StandardValue(key);
        // Both price sets get the same value.
        records.push_back({key, value, value});
    }
    for (int pounds = 1; pounds <= 30; ++pounds) {
        const std::string n = std::to_string(pounds);
        // For 3 pounds this gives UpsNextDay3 2300, Ups2Day3 1150, FXIP3B 5600 and FXIP3D 7900.
        records.push_back({"UpsNextDay" + n, std::to_string(2000 + 100 * pounds), std::to_string(2000 + 100 * pounds)});
        records.push_back({"Ups2Day" + n, std::to_string(1000 + 50 * pounds), std::to_string(1000 + 50 * pounds)});
        records.push_back({"FXIP" + n + "B", std::to_string(5000 + 200 * pounds), std::to_string(5000 + 200 * pounds)});
        records.push_back({"FXIP" + n + "D", std::to_string(7000 + 300 * pounds), std::to_string(7000 + 300 * pounds)});
    }
    // A country record holds its zone letter in the first value and its handling charge in the
    // second.
    records.push_back({"*Canada", "B", "2500"});
    records.push_back({"*Japan", "D", "4000"});
    return records;
}

// Only the first record with the key is changed; a missing key is appended with the value in both
// sets.
void SetPricingValue(std::vector<PricingRecord>* records, const std::string& key, const std::string& value) {
    for (PricingRecord& r : *records) {
        if (r.Key == key) {
            r.Value1 = value;
            r.Value2 = value;
            return;
        }
    }
    records->push_back({key, value, value});
}

void RemovePricingKey(std::vector<PricingRecord>* records, const std::string& key) {
    // Removes every record with the key, not only the first.
    std::erase_if(*records, [&](const PricingRecord& r) { return r.Key == key; });
}

std::vector<uint8_t> BuildPricingFile(const PricingFileContents& contents, std::vector<size_t>* recordOffsets) {
    std::vector<uint8_t> bytes = BuildPricingFileBytes(
        {contents.seed, contents.date1, contents.date2, contents.minimumVersion, contents.records}, recordOffsets);
    // The damage: the magic and the length written over the true ones, then the cut.
    const int32_t length = static_cast<int32_t>(bytes.size()) - contents.cutBytes + contents.lengthOffset;
    for (size_t i = 0; i < 4; ++i) {
        // Both fields are written least significant byte first: the magic at bytes 0 to 3 and the
        // length at bytes 4 to 7.
        bytes[i] = static_cast<uint8_t>(contents.magic >> (8 * i));
        bytes[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    }
    // The cut comes after the header is written and may end partway through the last record.
    bytes.resize(bytes.size() - static_cast<size_t>(contents.cutBytes));
    return bytes;
}

void WritePricingFile(const std::string& path, const PricingFileContents& contents) {
    const std::vector<uint8_t> bytes = BuildPricingFile(contents);
    // trunc replaces any earlier file, and binary mode stops newline translation from changing the
    // bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
