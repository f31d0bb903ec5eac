// Writes the seed corpus of the pricing file fuzz target: a whole standard pricing file, one in its
// second price set, one with a country record of an empty name, and one cut inside a record.
// Usage: make_pricing_file_corpus <folder>.
#include <cstdio>
#include <string>

#include "tests/support/pricing_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    PricingFileContents contents;
    contents.records = StandardPricingRecords();
    WritePricingFile(folder + "/standard.dat", contents);

    PricingFileContents second = contents;
    second.date1 = "20300101";
    second.records.push_back({"*", "C", "700"});
    WritePricingFile(folder + "/second_set.dat", second);

    PricingFileContents small;
    small.records = {{"SalesTaxRate", "0.08", "0.09"}, {"*Canada", "B", "2500"}, {"UpsNextDay3", "12abc", ""}};
    WritePricingFile(folder + "/small.dat", small);

    PricingFileContents cut = small;
    cut.cutBytes = 5;
    WritePricingFile(folder + "/cut.dat", cut);
    return 0;
}
