#include "tests/support/pricing_writer.h"

#include <cstdio>
#include <fstream>

#include "layout_document/file_primitives.h"
#include "ordering/pricing_file.h"

namespace {

// The scramble of the file primitives, applied by hand so that the writer can build damaged files.
struct Writer {
    std::vector<uint8_t> bytes;
    uint16_t state = 0;

    void Plain16(int32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Plain32(int32_t v) {
        Plain16(v & 0xFFFF);
        Plain16((v >> 16) & 0xFFFF);
    }
    void Scrambled16(int32_t v) {
        state = NextScrambleWord(state);
        Plain16((v ^ state) & 0xFFFF);
    }
    void String(const std::string& text) {
        Scrambled16(static_cast<int32_t>(text.size()));
        for (unsigned char c : text) Scrambled16(c);
    }
};

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A plain value for a named rate, by the kind its name tells.
std::string StandardValue(const std::string& key) {
    struct Fixed {
        const char* key;
        const char* value;
    };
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
    return "1";
}

}  // namespace

std::vector<PricingRecord> StandardPricingRecords() {
    std::vector<PricingRecord> records;
    for (const std::string& key : PricingRateKeys()) {
        const std::string value = StandardValue(key);
        records.push_back({key, value, value});
    }
    for (int pounds = 1; pounds <= 30; ++pounds) {
        const std::string n = std::to_string(pounds);
        records.push_back({"UpsNextDay" + n, std::to_string(2000 + 100 * pounds), std::to_string(2000 + 100 * pounds)});
        records.push_back({"Ups2Day" + n, std::to_string(1000 + 50 * pounds), std::to_string(1000 + 50 * pounds)});
        records.push_back({"FXIP" + n + "B", std::to_string(5000 + 200 * pounds), std::to_string(5000 + 200 * pounds)});
        records.push_back({"FXIP" + n + "D", std::to_string(7000 + 300 * pounds), std::to_string(7000 + 300 * pounds)});
    }
    records.push_back({"*Canada", "B", "2500"});
    records.push_back({"*Japan", "D", "4000"});
    return records;
}

void SetPricingValue(std::vector<PricingRecord>* records, const std::string& key, const std::string& value) {
    for (PricingRecord& r : *records) {
        if (r.first == key) {
            r.second = value;
            r.third = value;
            return;
        }
    }
    records->push_back({key, value, value});
}

void RemovePricingKey(std::vector<PricingRecord>* records, const std::string& key) {
    std::erase_if(*records, [&](const PricingRecord& r) { return r.first == key; });
}

std::vector<uint8_t> BuildPricingFile(const PricingFileContents& contents, std::vector<size_t>* recordOffsets) {
    Writer w;
    w.Plain32(contents.magic);
    w.Plain32(0);
    w.Plain16(contents.seed);
    w.state = static_cast<uint16_t>(contents.seed);
    w.String(contents.date1);
    w.String(contents.date2);
    w.String(contents.minimumVersion);
    for (const PricingRecord& r : contents.records) {
        if (recordOffsets != nullptr) recordOffsets->push_back(w.bytes.size());
        w.String(r.first);
        w.String(r.second);
        w.String(r.third);
    }
    const int32_t length = static_cast<int32_t>(w.bytes.size()) - contents.cutBytes + contents.lengthOffset;
    for (int i = 0; i < 4; ++i) w.bytes[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    w.bytes.resize(w.bytes.size() - static_cast<size_t>(contents.cutBytes));
    return w.bytes;
}

void WritePricingFile(const std::string& path, const PricingFileContents& contents) {
    const std::vector<uint8_t> bytes = BuildPricingFile(contents);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
