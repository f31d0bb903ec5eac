/*
 * Reads an order file's header, order fields and trailing layout entries into OrderFileContents in
 * the fixed order the format stores them. The Reader wrapper keeps the first nonzero code and
 * turns every later read into a no-op returning zero or empty, so the long field sequence needs no
 * check per line. The shared FileIO state is primed first: the byte count from the file length,
 * then the scramble state from the header's seed, before the first scrambled field.
 */
#include "tests/support/order_file_reader.h"

#include "layout_document/file_primitives.h"
#include "layout_document/layout_file.h"
#include "ordering/order_file.h"

namespace {

struct Reader {
    BinaryFile& file;
    int16_t code = 0;

    // A scramble argument of 0 reads a plain field; the default of 1 reads a scrambled one.
    int16_t I16(int16_t scramble = 1) {
        int16_t v = 0;
        // After a failure v stays 0, so the remaining fields come out zero or empty while code
        // keeps the first failure.
        if (code == 0) code = ReadInt16FromFile(file, &v, scramble);
        return v;
    }
    int32_t I32(int16_t scramble = 1) {
        int32_t v = 0;
        if (code == 0) code = ReadInt32FromFile(file, &v, scramble);
        return v;
    }
    std::string Text() {
        std::string v;
        if (code == 0) code = ReadStringFromFile(file, &v, 1);
        return v;
    }
};

}  // namespace

int16_t ReadOrderFileForTests(const std::string& path, OrderFileContents* c) {
    BinaryFile file;
    if (int16_t code = OpenBinaryFileForReading(path, &file)) return code;
    c->fileSize = GetBinaryFileLength(file);
    // The shared byte count is set to the whole file before any read.
    FileIO().BytesLeft = static_cast<int32_t>(c->fileSize);
    Reader r{file};
    // The opening header fields are read plain, before the seed is known.
    c->magic = r.I32(0);
    c->length = r.I32(0);
    c->major = r.I16(0);
    c->minor = r.I16(0);
    c->revision = r.I16(0);
    c->format = r.I16(0);
    c->seed = r.I16(0);
    // Every later scrambled read depends on this state, so it must follow the seed read and come
    // before the user origin.
    FileIO().ScrambleState = static_cast<uint16_t>(c->seed) ^ kOrderFileScrambleMix;
    if (r.code == 0) r.code = ReadPointFromFile(file, &c->userOrigin, 1);
    c->copperLayers = r.I16();
    c->traceClearance = r.I16();
    c->padClearance = r.I16();
    c->viaDiameter = r.I16();
    c->viaHole = r.I16();
    c->planesLocked = r.I16();
    for (int i = 0; i < 16; ++i) c->reservedWords.push_back(r.I16());
    for (int i = 0; i < 6; ++i) c->reservedTexts.push_back(r.Text());
    for (int i = 0; i < 12; ++i) c->customerTexts.push_back(r.Text());
    c->resaleNumber = r.Text();
    c->email = r.Text();
    c->nameOnCard = r.Text();
    c->cardNumber = r.Text();
    c->cardExpiration = r.Text();
    c->cardType = r.I16();
    for (int i = 0; i < 5; ++i) c->billingTexts.push_back(r.Text());
    c->reservedText1 = r.Text();
    c->quantity = r.I16();
    c->serviceType = r.I16();
    c->silkScreen = r.I16();
    c->solderMask = r.I16();
    c->taxStatus = r.I16();
    c->shippingService = r.I16();
    c->fedExAccount = r.Text();
    c->reservedText2 = r.Text();
    c->orderId = r.Text();
    for (int i = 0; i < 12; ++i) c->costs1.push_back(r.I32());
    c->businessDays = r.I16();
    c->shippingWeight = r.I16();
    c->packageType = r.I16();
    c->shippingMethod = r.I16();
    c->manSubtotal = r.I32();
    c->salesTax = r.I32();
    c->totalCost = r.I32();
    c->layoutFileName = r.Text();
    for (int i = 0; i < 3; ++i) c->trailingTexts.push_back(r.Text());
    c->programMajor = r.I16();
    c->programMinor = r.I16();
    c->programRevision = r.I16();
    c->layoutFormatVersion = r.I16();
    c->extraHoles = r.I32();
    c->longSide = r.I32();
    c->shortSide = r.I32();
    c->cardFee = r.I32();
    c->manDiscount = r.I32();
    c->customerDiscount = r.I32();
    c->linkCode = r.I32();
    c->windowsVersion = r.I32();
    c->zero1 = r.I32();
    c->zero2 = r.I32();
    // The entries are read as the current layout format, whatever the header's format field says.
    Document().ReadFormat = kLayoutFileFormat;
    // Counts entries until a read fails or the end flag comes; a clean end leaves code 0, and a
    // broken entry returns its code while entryCount holds the entries read before it.
    while (r.code == 0) {
        int32_t index = 0;
        LayoutEntry entry;
        int16_t end = 0;
        r.code = ReadLayoutEntryFromFile(file, &index, &entry, &end);
        if (r.code != 0 || end != 0) break;
        ++c->entryCount;
    }
    // Reached on every path after the open succeeded, including after a failed read.
    CloseBinaryFile(&file);
    return r.code;
}
