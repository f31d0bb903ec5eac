// Writes the example pricing file of the program folder at build time, so that a fresh install can
// price a board before the maker's own file has been downloaded: every named rate with a plausible
// example price, UPS and courier shipping by weight, a country table, price sets that stay in force
// for many years, and this program's version as the minimum.
// Usage: make_pricing_example OUTPUT_FILE
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ordering/pricing_file.h"
#include "ordering/pricing_file_writer.h"

namespace {

// The last days of the two price sets: both far enough ahead that the file stays in date for years.
constexpr const char* kLastDayOfSet1 = "20441231";
constexpr const char* kLastDayOfSet2 = "20451231";
constexpr int16_t kSeed = 7291;

// The rates of one board service, money in cents, areas in square inches.
struct ServiceRates {
    const char* prefix;
    const char* freeHolesPerSquareInch;
    const char* minimumSquareInches;  // nullptr for the standard service, which has none
    const char* manSetup;
    const char* manPerBoard;
    const char* manArea;
    const char* manExtraDrill;
    const char* trmSetup;
    const char* trmPerBoard;
    const char* trmArea;
    const char* trmExtraDrill;
    const char* internationalHandling;
};

// What the service pages say of these prices holds: the faster production service costs little more
// than the two-week one for a small order (its setup a tenth more, its per-board and area rates
// higher, so a large order pays for the speed), and the standard 4-layer service, which the pages say
// has been discontinued, is not offered (its two setup rates add up to 15000 or more).
const ServiceRates kServices[] = {
    // 2 layers: standard, 10 day production, 2 day (and 1 day expedite) production.
    {"", "10", nullptr, "2500", "150", "80", "2", "1500", "100", "50", "1", "2500"},
    {"PS", "20", "4", "15000", "50", "30", "1", "5000", "25", "15", "1", "5000"},
    {"PF", "20", "4", "16500", "60", "45", "1", "5500", "30", "20", "1", "5000"},
    // 4 layers: standard, 10 day production, 3 day (and 2 day expedite) production.
    {"L4S", "10", "1", "10000", "300", "160", "3", "5000", "150", "80", "2", "2500"},
    {"L4PS", "20", "4", "27500", "90", "55", "1", "9000", "45", "25", "1", "6000"},
    {"L4PF", "20", "4", "30000", "110", "80", "1", "10000", "55", "35", "1", "6000"},
};

// The quantity bands of the production discounts and their rates: the maker's share for small and
// large boards, and the customer's whole discount (never below the maker's share).
const char* const kBands[] = {"_50_99", "_100_249", "_250_499", "_500_999", "_1000_1999", "_2000_up"};
const char* const kMakerSmallBoard[] = {"0.03", "0.05", "0.08", "0.1", "0.12", "0.15"};
const char* const kMakerLargeBoard[] = {"0.04", "0.06", "0.1", "0.12", "0.15", "0.2"};
const char* const kCustomer[] = {"0.05", "0.08", "0.12", "0.16", "0.2", "0.25"};

std::map<std::string, std::string> NamedRates() {
    std::map<std::string, std::string> rates;
    for (const ServiceRates& s : kServices) {
        const std::string p = s.prefix;
        rates[p + "NumberHolesPerSquareInchFree"] = s.freeHolesPerSquareInch;
        if (s.minimumSquareInches != nullptr) rates[p + "MinimumSquareInches"] = s.minimumSquareInches;
        rates[p + "ManSetupRate"] = s.manSetup;
        rates[p + "ManPerBoardRate"] = s.manPerBoard;
        rates[p + "ManAreaRate"] = s.manArea;
        rates[p + "ManExtraDrillRate"] = s.manExtraDrill;
        rates[p + "TRMSetupRate"] = s.trmSetup;
        rates[p + "TRMPerBoardRate"] = s.trmPerBoard;
        rates[p + "TRMAreaRate"] = s.trmArea;
        rates[p + "TRMExtraDrillRate"] = s.trmExtraDrill;
        rates[p + "TRMInternationalHandlingRate"] = s.internationalHandling;
    }
    // Production: lead-free costs a tenth more; the expedite services half as much again.
    for (const std::string p : {"PS", "PF", "L4PS", "L4PF"}) {
        rates[p + "WithLeadMultiplier"] = "1";
        rates[p + "NoLeadMultiplier"] = "1.1";
    }
    for (const std::string p : {"PF", "L4PF"}) {
        rates[p + "ManExpediteWithLeadMultiplier"] = "1.5";
        rates[p + "TRMExpediteWithLeadMultiplier"] = "1.5";
        rates[p + "ManExpediteNoLeadMultiplier"] = "1.65";
        rates[p + "TRMExpediteNoLeadMultiplier"] = "1.65";
    }
    for (const std::string p : {"PS", "L4PS"}) {
        for (size_t i = 0; i < std::size(kBands); ++i) {
            rates[p + "ManDiscountSmlBrd" + kBands[i]] = kMakerSmallBoard[i];
            rates[p + "ManDiscountLrgBrd" + kBands[i]] = kMakerLargeBoard[i];
            rates[p + "CustDiscount" + kBands[i]] = kCustomer[i];
        }
    }
    const std::map<std::string, std::string> single = {
        // The 1 and 2 day turns of the standard service.
        {"MaxBoardsFor1DayService", "4"},
        {"MaxAreaFor1DayService", "40"},
        {"MaxBoardsFor2DayService", "20"},
        {"MaxAreaFor2DayService", "200"},
        // Fixed-price small boards: Pocketrun (3 boards) and Swiftlot (4 boards).
        {"PRMaxNumberOfHoles", "350"},
        {"PRManSetupRate", "3500"},
        {"PRTRMSetupRate", "1500"},
        {"PRPManSetupRate", "5000"},
        {"PRPTRMSetupRate", "2000"},
        {"L4PRPManSetupRate", "10000"},
        {"L4PRPTRMSetupRate", "4000"},
        {"SLV5MaxNumberOfHoles", "150"},
        {"SLV5ManSetupRate", "6000"},
        {"SLV5TRMSetupRate", "3000"},
        // The Swiftlot pages promise boards of up to 21 square inches and name no longest side: any
        // board of that area the maker makes at all (at most 24 inches long) is let through.
        {"SLV5MaxLength", "24"},
        {"SLV5MaxArea", "21"},
        {"L4SLManSetupRate", "12000"},
        {"L4SLTRMSetupRate", "5000"},
        // Board limits, weight, card fees, tax and letters.
        {"TRMCreditCardRate", "0.03"},
        {"PoundsPerSquareInch", "0.005"},
        {"MaxLongDimOfBoard", "24"},
        {"MaxShortDimOfBoard", "16"},
        {"MinShortDimOfBoard", "0.5"},
        {"ExpediteMaxArea", "300"},
        {"ExpediteMaxBoards", "50"},
        {"MinAreaOfBoard", "1"},
        {"SalesTaxRate", "0.0725"},
        {"AmExFixedFee", "100"},
        {"AmExRateFee", "0.03"},
        {"HawaiiAlaskaShippingMultiplier", "1.5"},
        {"UpsNextDayLetter", "2500"},
        {"Ups2DayLetter", "1400"},
    };
    rates.insert(single.begin(), single.end());
    return rates;
}

// Courier zones: the price of a package is a base plus a rate per pound, in cents; the handling of a
// country is its zone's.
struct Zone {
    char name;
    int base;
    int perPound;
    const char* handling;
};

const Zone kZones[] = {
    {'A', 3500, 300, "1000"},  // Canada and Mexico
    {'B', 5000, 450, "1500"},  // western Europe
    {'C', 5500, 500, "2000"},  // eastern Europe and the Middle East
    {'D', 5500, 480, "1500"},  // Asia and the Pacific
    {'E', 6000, 520, "2000"},  // Central and South America, the Caribbean
    {'F', 7000, 600, "2500"},  // Africa and southern Asia
};

struct Country {
    const char* name;
    char zone;
};

// The countries the address pages offer after "USA", in the order shown.
const Country kCountries[] = {
    {"Argentina", 'E'},
    {"Australia", 'D'},
    {"Austria", 'B'},
    {"Bangladesh", 'F'},
    {"Belgium", 'B'},
    {"Brazil", 'E'},
    {"Bulgaria", 'C'},
    {"Canada", 'A'},
    {"Chile", 'E'},
    {"China", 'D'},
    {"Colombia", 'E'},
    {"Costa Rica", 'E'},
    {"Croatia", 'C'},
    {"Czech Republic", 'C'},
    {"Denmark", 'B'},
    {"Dominican Republic", 'E'},
    {"Ecuador", 'E'},
    {"Egypt", 'F'},
    {"Estonia", 'C'},
    {"Finland", 'B'},
    {"France", 'B'},
    {"Germany", 'B'},
    {"Greece", 'C'},
    {"Hong Kong", 'D'},
    {"Hungary", 'C'},
    {"Iceland", 'B'},
    {"India", 'F'},
    {"Indonesia", 'D'},
    {"Ireland", 'B'},
    {"Israel", 'C'},
    {"Italy", 'B'},
    {"Jamaica", 'E'},
    {"Japan", 'D'},
    {"Kenya", 'F'},
    {"Latvia", 'C'},
    {"Lithuania", 'C'},
    {"Luxembourg", 'B'},
    {"Malaysia", 'D'},
    {"Mexico", 'A'},
    {"Morocco", 'F'},
    {"Netherlands", 'B'},
    {"New Zealand", 'D'},
    {"Nigeria", 'F'},
    {"Norway", 'B'},
    {"Pakistan", 'F'},
    {"Panama", 'E'},
    {"Peru", 'E'},
    {"Philippines", 'D'},
    {"Poland", 'C'},
    {"Portugal", 'B'},
    {"Romania", 'C'},
    {"Saudi Arabia", 'C'},
    {"Serbia", 'C'},
    {"Singapore", 'D'},
    {"Slovakia", 'C'},
    {"Slovenia", 'C'},
    {"South Africa", 'F'},
    {"South Korea", 'D'},
    {"Spain", 'B'},
    {"Sri Lanka", 'F'},
    {"Sweden", 'B'},
    {"Switzerland", 'B'},
    {"Taiwan", 'D'},
    {"Thailand", 'D'},
    {"Turkey", 'C'},
    {"Ukraine", 'C'},
    {"United Arab Emirates", 'C'},
    {"United Kingdom", 'B'},
    {"Uruguay", 'E'},
    {"Vietnam", 'D'},
};

// The whole pounds a package is priced by: 1 to 10, then every fifth pound (the shipping rules round
// heavier packages up to a multiple of 5) up to the heaviest shipment priced.
std::vector<int> ShippingPounds() {
    std::vector<int> pounds;
    for (int n = 1; n <= 10; ++n) pounds.push_back(n);
    for (int n = 15; n <= 500; n += 5) pounds.push_back(n);
    return pounds;
}

PricingFileRecord Rate(const std::string& key, const std::string& value) {
    return {key, value, value};  // the second price set repeats the first
}

// Every named rate in lookup order, then shipping by weight, then the countries; empty after a
// message when a named rate has no example price or a price names no rate.
std::vector<PricingFileRecord> ExampleRecords() {
    std::map<std::string, std::string> rates = NamedRates();
    std::vector<PricingFileRecord> records;
    for (const std::string& key : PricingRateKeys()) {
        auto it = rates.find(key);
        if (it == rates.end()) {
            std::fprintf(stderr, "make_pricing_example: no example price for \"%s\"\n", key.c_str());
            return {};
        }
        records.push_back(Rate(key, it->second));
        rates.erase(it);
    }
    if (!rates.empty()) {
        std::fprintf(stderr, "make_pricing_example: \"%s\" is not a named rate\n",
                     rates.begin()->first.c_str());
        return {};
    }
    for (const int n : ShippingPounds()) {
        const std::string pounds = std::to_string(n);
        records.push_back(Rate("UpsNextDay" + pounds, std::to_string(2600 + 420 * n)));
        records.push_back(Rate("Ups2Day" + pounds, std::to_string(1500 + 190 * n)));
        for (const Zone& z : kZones)
            records.push_back(Rate("FXIP" + pounds + z.name, std::to_string(z.base + z.perPound * n)));
    }
    for (const Country& c : kCountries) {
        for (const Zone& z : kZones)
            if (z.name == c.zone)
                records.push_back({std::string("*") + c.name, std::string(1, z.name), z.handling});
    }
    return records;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pricing_example OUTPUT_FILE\n");
        return 2;
    }
    PricingFileData data;
    data.Seed = kSeed;
    data.LastDay1 = kLastDayOfSet1;
    data.LastDay2 = kLastDayOfSet2;
    data.MinimumVersion = ProgramVersionDigits();
    data.Records = ExampleRecords();
    if (data.Records.empty()) return 1;
    if (const int16_t code = WritePricingFileBytes(argv[1], BuildPricingFileBytes(data)); code != 0) {
        std::fprintf(stderr, "make_pricing_example: writing %s failed (code %d)\n", argv[1], code);
        return 1;
    }
    return 0;
}
