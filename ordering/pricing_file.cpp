/*
 * Loads the scrambled pricing file into three tables: the raw key and value entries, the country
 * shipping entries, and a map of named rates. PricingRate and PricingWholeRate read that map and
 * give 0 for a key that was not loaded. LoadPricingFile picks the custom folder's file or the
 * program folder's, reads it whole within a size cap, and checks its header. It then reads string
 * triples until the end and converts every key of kRateKeys to a number. Any failure is shown in a
 * message box whose remedy depends on which file failed.
 */
#include "ordering/pricing_file.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <utility>

#include "layout_document/disk_helpers.h"
#include "layout_document/geometry.h"
#include "layout_document/item_rect.h"
#include "layout_document/program_roles.h"
#include "ordering/order_clock.h"
#include "ordering/ordering_settings.h"
#include "platform/app_identity.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace {

// Every rate the program asks for; each must be in the file, or the load fails with MissingKey.
const std::vector<std::string> kRateKeys = {
    "NumberHolesPerSquareInchFree", "ManSetupRate", "ManPerBoardRate", "ManAreaRate", "ManExtraDrillRate",
    "TRMSetupRate", "TRMPerBoardRate", "TRMAreaRate", "TRMExtraDrillRate", "TRMInternationalHandlingRate",
    "MaxBoardsFor1DayService", "MaxAreaFor1DayService", "MaxBoardsFor2DayService", "MaxAreaFor2DayService",
    "PSNumberHolesPerSquareInchFree", "PSMinimumSquareInches", "PSManSetupRate", "PSManPerBoardRate",
    "PSManAreaRate", "PSManExtraDrillRate", "PSTRMSetupRate", "PSTRMPerBoardRate", "PSTRMAreaRate",
    "PSTRMExtraDrillRate", "PSTRMInternationalHandlingRate", "PSWithLeadMultiplier", "PSNoLeadMultiplier",
    "PSManDiscountSmlBrd_50_99", "PSManDiscountSmlBrd_100_249", "PSManDiscountSmlBrd_250_499",
    "PSManDiscountSmlBrd_500_999", "PSManDiscountSmlBrd_1000_1999", "PSManDiscountSmlBrd_2000_up",
    "PSManDiscountLrgBrd_50_99", "PSManDiscountLrgBrd_100_249", "PSManDiscountLrgBrd_250_499",
    "PSManDiscountLrgBrd_500_999", "PSManDiscountLrgBrd_1000_1999", "PSManDiscountLrgBrd_2000_up",
    "PSCustDiscount_50_99", "PSCustDiscount_100_249", "PSCustDiscount_250_499", "PSCustDiscount_500_999",
    "PSCustDiscount_1000_1999", "PSCustDiscount_2000_up", "PFNumberHolesPerSquareInchFree",
    "PFMinimumSquareInches", "PFManSetupRate", "PFManPerBoardRate", "PFManAreaRate", "PFManExtraDrillRate",
    "PFTRMSetupRate", "PFTRMPerBoardRate", "PFTRMAreaRate", "PFTRMExtraDrillRate",
    "PFTRMInternationalHandlingRate", "PFWithLeadMultiplier", "PFNoLeadMultiplier",
    "PFManExpediteWithLeadMultiplier", "PFTRMExpediteWithLeadMultiplier", "PFManExpediteNoLeadMultiplier",
    "PFTRMExpediteNoLeadMultiplier", "L4SNumberHolesPerSquareInchFree", "L4SMinimumSquareInches",
    "L4SManSetupRate", "L4SManPerBoardRate", "L4SManAreaRate", "L4SManExtraDrillRate", "L4STRMSetupRate",
    "L4STRMPerBoardRate", "L4STRMAreaRate", "L4STRMExtraDrillRate", "L4STRMInternationalHandlingRate",
    "L4PSNumberHolesPerSquareInchFree", "L4PSMinimumSquareInches", "L4PSManSetupRate", "L4PSManPerBoardRate",
    "L4PSManAreaRate", "L4PSManExtraDrillRate", "L4PSTRMSetupRate", "L4PSTRMPerBoardRate", "L4PSTRMAreaRate",
    "L4PSTRMExtraDrillRate", "L4PSTRMInternationalHandlingRate", "L4PSWithLeadMultiplier",
    "L4PSNoLeadMultiplier", "L4PSManDiscountSmlBrd_50_99", "L4PSManDiscountSmlBrd_100_249",
    "L4PSManDiscountSmlBrd_250_499", "L4PSManDiscountSmlBrd_500_999", "L4PSManDiscountSmlBrd_1000_1999",
    "L4PSManDiscountSmlBrd_2000_up", "L4PSManDiscountLrgBrd_50_99", "L4PSManDiscountLrgBrd_100_249",
    "L4PSManDiscountLrgBrd_250_499", "L4PSManDiscountLrgBrd_500_999", "L4PSManDiscountLrgBrd_1000_1999",
    "L4PSManDiscountLrgBrd_2000_up", "L4PSCustDiscount_50_99", "L4PSCustDiscount_100_249",
    "L4PSCustDiscount_250_499", "L4PSCustDiscount_500_999", "L4PSCustDiscount_1000_1999",
    "L4PSCustDiscount_2000_up", "L4PFNumberHolesPerSquareInchFree", "L4PFMinimumSquareInches",
    "L4PFManSetupRate", "L4PFManPerBoardRate", "L4PFManAreaRate", "L4PFManExtraDrillRate", "L4PFTRMSetupRate",
    "L4PFTRMPerBoardRate", "L4PFTRMAreaRate", "L4PFTRMExtraDrillRate", "L4PFTRMInternationalHandlingRate",
    "L4PFWithLeadMultiplier", "L4PFNoLeadMultiplier", "L4PFManExpediteWithLeadMultiplier",
    "L4PFTRMExpediteWithLeadMultiplier", "L4PFManExpediteNoLeadMultiplier", "L4PFTRMExpediteNoLeadMultiplier",
    "PRMaxNumberOfHoles", "PRManSetupRate", "PRTRMSetupRate", "PRPManSetupRate", "PRPTRMSetupRate",
    "L4PRPManSetupRate", "L4PRPTRMSetupRate", "SLV5MaxNumberOfHoles", "SLV5ManSetupRate", "SLV5TRMSetupRate",
    "SLV5MaxLength", "SLV5MaxArea", "L4SLManSetupRate", "L4SLTRMSetupRate", "TRMCreditCardRate",
    "PoundsPerSquareInch", "MaxLongDimOfBoard", "MaxShortDimOfBoard", "MinShortDimOfBoard", "ExpediteMaxArea",
    "ExpediteMaxBoards", "MinAreaOfBoard", "SalesTaxRate", "AmExFixedFee", "AmExRateFee",
    "HawaiiAlaskaShippingMultiplier", "UpsNextDayLetter", "Ups2DayLetter",
};

// These keys are read as rounded 16-bit whole numbers; every other rate key is read as a float.
const char* const kIntegerKeys[] = {"NumberHolesPerSquareInchFree",    "PSNumberHolesPerSquareInchFree",
                                    "PFNumberHolesPerSquareInchFree",  "L4SNumberHolesPerSquareInchFree",
                                    "L4PSNumberHolesPerSquareInchFree", "L4PFNumberHolesPerSquareInchFree",
                                    "PRMaxNumberOfHoles",              "SLV5MaxNumberOfHoles"};

// Country names are cut to this many characters after the leading '*'.
constexpr size_t kMaxCountryNameLength = 100;

// Entries in file order; duplicates are kept, and FindPricingValue takes the first.
std::vector<PricingEntry> g_rates;
// Country entries in file order; GetCountryListItems lists them after "USA".
std::vector<CountryShippingEntry> g_countries;
std::unordered_map<std::string, double> g_values;  // the named rates of the last load

// The tables grow by a share of what they hold (never by a fixed step, which would copy the whole
// table again every few records and make a load take time in the square of its records).
void AddPricingEntry(std::string key, std::string value) {
    g_rates.push_back({std::move(key), std::move(value)});
}

void AddCountryShippingEntry(std::string name, std::string handling, std::string zone) {
    g_countries.push_back({std::move(name), std::move(handling), std::move(zone)});
}

}  // namespace

// Each part is cut to two digits, so for a non-negative number the text is six digits long and
// compares as text in version order. 2015007 gives "021507".
std::string ProgramVersionDigits() {
    const int32_t number = GetProgramVersionNumber();
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", number / 1000000 % 100, number / 1000 % 1000 % 100,
                  number % 1000 % 100);
    return text;
}

namespace {

// The custom folder's pricing file, "" without a custom folder.
std::string CustomPricingPath() {
    const std::string custom = CallGetCustomFilesDirectory();
    return custom.empty() ? "" : custom + "Pricing.dat";
}

// The custom folder's file whenever something there has its name, even what cannot be read as a
// pricing file: the load then says so, and never prices from the program folder's example prices
// instead of the file the user put in the custom folder.
std::string PricingPath() {
    const std::string custom = CustomPricingPath();
    if (!custom.empty() && IsAnythingAt(custom)) return custom;
    std::string folder = platform::GetProgramFolder();
    // Adds a slash when the folder lacks one; an empty folder gives "/Pricing.dat".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + "Pricing.dat";
}

// Opens a file for reading and reads it whole, with the read budget set to its length. What the name
// leads to is opened first, without waiting (a FIFO would hold the program up waiting for a writer), and
// only then looked at, on the open descriptor: a look by name before the open could be fooled by a file
// swapped in between. Only an ordinary file is read; anything else (a folder, a FIFO, a device, a link
// to nothing) cannot be opened, and neither can a file whose reading fails. One larger than any pricing
// file is refused as not valid before anything of it is read.
int16_t OpenPricingFile(const std::string& path, BinaryFile* file) {
    *file = BinaryFile{};
    platform::ReadOpen opened = platform::OpenOrdinaryFileForReading(path);
    if (opened.Look != platform::ReadOpenLook::Opened) return PricingError::CannotOpen;
    const struct stat& info = opened.Info;
    // A file over the cap is reported as NotValid, not CannotOpen.
    if (info.st_size > kMaxPricingFileBytes) return PricingError::NotValid;
    file->handle = ::fdopen(opened.File.Get(), "rb");
    if (file->handle == nullptr) return PricingError::CannotOpen;
    opened.File.Release();  // the stream has it now
    file->ForReading = true;
    // One byte more than the file had when it was looked at: a file that grew since is seen to be larger.
    file->Buffer.resize(static_cast<size_t>(info.st_size) + 1);
    const size_t got = std::fread(file->Buffer.data(), 1, file->Buffer.size(), file->handle);
    const bool failed = std::ferror(file->handle) != 0;
    if (failed || got > static_cast<size_t>(kMaxPricingFileBytes)) {
        CloseBinaryFile(file);
        return failed ? PricingError::CannotOpen : PricingError::NotValid;
    }
    // Shrinks the buffer to the bytes actually read, so a file that shrank after it was looked at
    // gets its true length.
    file->Buffer.resize(got);
    file->Held = file->Buffer.data();
    file->HeldSize = got;
    file->Length = static_cast<int64_t>(got);
    FileIO().BytesLeft = GetBinaryFileLength(*file);
    return PricingError::Ok;
}

}  // namespace

const std::vector<std::string>& PricingRateKeys() {
    return kRateKeys;
}

bool IsIntegerPricingKey(const std::string& key) {
    for (const char* k : kIntegerKeys)
        if (key == k) return true;
    return false;
}

float PricingRate(const std::string& key) {
    auto it = g_values.find(key);
    return it == g_values.end() ? 0.0f : static_cast<float>(it->second);
}

// Truncates toward zero, so a float rate of 2.7 gives 2; integer keys were already rounded when
// they were loaded.
int16_t PricingWholeRate(const std::string& key) {
    auto it = g_values.find(key);
    return it == g_values.end() ? 0 : static_cast<int16_t>(it->second);
}

const std::vector<PricingEntry>& PricingTable() {
    return g_rates;
}
const std::vector<CountryShippingEntry>& CountryTable() {
    return g_countries;
}

void InitPricingTables() {
    g_rates = {};
    g_countries = {};
    g_values.clear();
}

// Skips leading blanks and tabs, then reads an optional sign and digits with an optional fraction.
// An exponent is taken only when digits follow it, and anything after the number is ignored. "
// 12.5kg" gives 12.5, "3e" gives 3 and ".5" gives 0.5.
double LeadingDecimalNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    // A lone sign or point, an empty text or "abc" gives 0 without calling strtod.
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    // strtod reads the same run; the copy keeps it from reading past the number.
    return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

// Returns 0 with *value set from the first entry whose key is equal, case included; -1 leaves
// *value untouched.
int16_t FindPricingValue(const std::string& key, std::string* value) {
    for (const PricingEntry& e : g_rates) {
        if (e.Key == key) {
            *value = e.Value;
            return 0;
        }
    }
    return -1;
}

// Returns -1 for a missing key and NotValid when the rounded number lies outside int16_t. Rounding
// follows the current rounding mode, to nearest by default, so "40.6" gives 41.
int16_t GetPricingInteger(const std::string& key, int16_t* value) {
    std::string text;
    if (FindPricingValue(key, &text) != 0) return -1;
    const double number = std::nearbyint(LeadingDecimalNumber(text));
    if (!std::isfinite(number) || number < std::numeric_limits<int16_t>::min() ||
        number > std::numeric_limits<int16_t>::max())
        return PricingError::NotValid;
    *value = static_cast<int16_t>(number);
    return 0;
}

// Returns -1 for a missing key and NotValid for a number beyond the float range.
int16_t GetPricingSingle(const std::string& key, float* value) {
    std::string text;
    if (FindPricingValue(key, &text) != 0) return -1;
    const double number = LeadingDecimalNumber(text);
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return PricingError::NotValid;
    *value = static_cast<float>(number);
    return 0;
}

// The name must match exactly, case included. With no match, handling is set to 1000, zone to "Z",
// and -1 is returned.
int16_t FindCountryShipping(const std::string& country, int32_t* handling, std::string* zone) {
    for (const CountryShippingEntry& e : g_countries) {
        if (e.CountryName == country) {
            const double number = std::nearbyint(LeadingDecimalNumber(e.Handling));
            // A handling value that no 32-bit amount holds counts as the largest one, never wrapped.
            if (!std::isfinite(number) || number > std::numeric_limits<int32_t>::max())
                *handling = std::numeric_limits<int32_t>::max();
            else if (number < std::numeric_limits<int32_t>::min())
                *handling = std::numeric_limits<int32_t>::min();
            else
                *handling = static_cast<int32_t>(number);
            *zone = e.Zone;
            return 0;
        }
    }
    *handling = 1000;
    *zone = "Z";
    return -1;
}

// "USA" always comes first and stays selected unless an entry equals name; when several entries
// are equal, the last one is selected.
std::vector<std::string> GetCountryListItems(const std::string& name, int32_t* selected) {
    std::vector<std::string> items{"USA"};
    *selected = 0;
    for (const CountryShippingEntry& e : g_countries) {
        items.push_back(e.CountryName);
        if (e.CountryName == name) *selected = static_cast<int32_t>(items.size()) - 1;
    }
    return items;
}

// Reads, in order: the magic number, the stored length (which must equal the file's length), the
// seed, two dates and the minimum program version. The seed is stored as the shared FileIO
// scramble state before any string is read. Any non-zero read code is returned as it is.
int16_t ReadPricingFileHeader(BinaryFile& file, int16_t* priceSet1) {
    const int32_t length = GetBinaryFileLength(file);
    int32_t magic = 0;
    if (int16_t code = ReadInt32FromFile(file, &magic, 0)) return code;
    if (magic != kPricingFileMagic) return PricingError::NotValid;
    int32_t storedLength = 0;
    if (int16_t code = ReadInt32FromFile(file, &storedLength, 0)) return code;
    if (storedLength != length) return PricingError::WrongLength;
    int16_t seed = 0;
    if (int16_t code = ReadInt16FromFile(file, &seed, 0)) return code;
    FileIO().ScrambleState = static_cast<uint16_t>(seed);

    const std::string today = FormatOrderDate(OrderNow());
    std::string date1, date2;
    if (int16_t code = ReadStringFromFile(file, &date1, 1)) return code;
    if (int16_t code = ReadStringFromFile(file, &date2, 1)) return code;
    // The dates are compared as text with today's. Up to date1, priceSet1 is -1 and the first
    // column is used. After date1 and up to date2, it is 0 and the second column is used. After
    // both, the file is out of date.
    if (today > date1) {
        if (today > date2) return PricingError::OutOfDate;
        *priceSet1 = 0;
    } else {
        *priceSet1 = -1;
    }
    std::string minimum;
    if (int16_t code = ReadStringFromFile(file, &minimum, 1)) return code;
    // A text comparison with the six digits of ProgramVersionDigits; a minimum above them refuses
    // the file.
    if (ProgramVersionDigits() < minimum) return PricingError::ProgramTooOld;
    return PricingError::Ok;
}

// Reads string triples until a first string cannot be read, which ends the table with Ok; a triple
// cut off after its first string is NotValid. A first string starting with '*' makes a country
// entry, with the third string as handling and the second as zone. Any other first string makes a
// rate whose value is the second string when priceSet1 is non-zero, else the third.
int16_t ReadPricingTable(BinaryFile& file, int16_t priceSet1) {
    for (int32_t count = 0;; ++count) {
        std::string first;
        if (ReadStringFromFile(file, &first, 1) != 0) return PricingError::Ok;
        std::string a, b;
        if (ReadStringFromFile(file, &a, 1) != 0 || ReadStringFromFile(file, &b, 1) != 0)
            return PricingError::NotValid;
        if (!first.empty() && first[0] == '*')
            AddCountryShippingEntry(first.substr(1, kMaxCountryNameLength), std::move(b), std::move(a));
        else
            AddPricingEntry(std::move(first), priceSet1 != 0 ? std::move(a) : std::move(b));
        // Shows progress at records 0, 10, 20 and so on.
        if (count % 10 == 0) CallSetInfoLineNow("Reading pricing table:  " + std::to_string(count));
    }
}

// Converts the rate keys in list order. The first missing key gives MissingKey and the first bad
// number gives its own code; the keys before it stay set in g_values.
int16_t ReadPricingKeys() {
    for (const std::string& key : kRateKeys) {
        int16_t code = 0;
        double value = 0;
        if (IsIntegerPricingKey(key)) {
            int16_t whole = 0;
            code = GetPricingInteger(key, &whole);
            value = whole;
        } else {
            float single = 0;
            code = GetPricingSingle(key, &single);
            value = single;
        }
        if (code == -1) return PricingError::MissingKey;
        if (code != 0) return code;
        g_values[key] = value;
    }
    return PricingError::Ok;
}

// The tables are cleared only after the open succeeds, so a file that cannot be opened leaves the
// previous tables in place, and a later failure leaves whatever was read so far. The rate keys are
// converted after the file is closed and the info line cleared.
int16_t LoadPricingFileFrom(const std::string& path) {
    BinaryFile file;
    if (int16_t code = OpenPricingFile(path, &file)) return code;
    g_rates = {};
    g_countries = {};
    int16_t priceSet1 = -1;
    int16_t code = ReadPricingFileHeader(file, &priceSet1);
    if (code == 0) code = ReadPricingTable(file, priceSet1);
    CloseBinaryFile(&file);
    CallSetInfoLineNow("");
    if (code != 0) return code;
    return ReadPricingKeys();
}

// Returns -1 after showing the message and 0 on success; the busy cursor is shown only around the
// load itself.
int16_t LoadPricingFile() {
    std::string path = PricingPath();
    if (!IsAnythingAt(path)) {
        ShowPricingFileError(PricingError::NotFound, path);
        return -1;
    }
    SetBusyCursor(-1);
    const int16_t code = LoadPricingFileFrom(path);
    SetBusyCursor(0);
    if (code != 0) {
        ShowPricingFileError(code, path);
        return -1;
    }
    return 0;
}

// Reads only the header and returns -1 when it passes, 0 otherwise. A file that is out of date or
// needs a newer program therefore counts as not valid. The tables are left unchanged.
int16_t IsPricingFileValid(const std::string& path) {
    BinaryFile file;
    if (OpenPricingFile(path, &file) != 0) return 0;
    int16_t priceSet1 = -1;
    const int16_t code = ReadPricingFileHeader(file, &priceSet1);
    CloseBinaryFile(&file);
    return code == 0 ? -1 : 0;
}

std::string GetPricingFileErrorMessage(int16_t code, const std::string& path) {
    const OrderingSettings settings = GetOrderingSettings();
    const std::string& host = settings.MakerWebSiteHost;
    const std::string quoted = "The pricing file \"" + path + "\"";
    // Installing the program again mends only the program folder's file: the custom files folder's own
    // "Pricing.dat" is mended by downloading it again, which Update Pricing File does from the maker's
    // server.
    const std::string custom = CustomPricingPath();
    const bool customFile = !custom.empty() && path == custom;
    const std::string update =
        ".  Use Layout > Update Pricing File... to download it again from " + settings.OrderServerHost + ".";
    const std::string remedy =
        customFile ? update : ".  Consider downloading a new version of Tracemill from " + host + " and re-installing.";
    // WrongLength is reported as not valid and MissingKey as out of date; the ProgramTooOld
    // message names no file.
    switch (code) {
        case PricingError::CannotOpen:
            return quoted + " can not be opened" + remedy;
        case PricingError::NotValid:
        case PricingError::WrongLength:
            return quoted + " is not valid" + remedy;
        case PricingError::NotFound:
            return quoted + " can not be found" + remedy;
        case PricingError::OutOfDate:
        case PricingError::MissingKey:
            return quoted +
                   " is out of date.\n\nDownload a new pricing file using the \"Update pricing file\" command "
                   "in the \"Layout\" menu.\n\nFor more information see the online help topic:  \"Updating "
                   "The Pricing File\".";
        case PricingError::ProgramTooOld:
            return "This program is out of date.  A new version of Tracemill must be\ndownloaded from " + host +
                   " and re-installing.  For more\ninformation see the online help topic:  \"How to get the "
                   "most recent\nversion of Tracemill\".";
        default:
            return "Undefined error while reading the pricing file:" + path + (customFile ? update : "");
    }
}

// Shows the message in an OK-only box titled with the program name.
void ShowPricingFileError(int16_t code, const std::string& path) {
    platform::MessageBox(GetPricingFileErrorMessage(code, path), platform::ProgramName(), platform::Buttons::Ok,
                         platform::Icon::None);
}
