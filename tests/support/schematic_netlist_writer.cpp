/*
 * Builds schematic files byte by byte for tests: a header, a body holding only its end mark, and a
 * netlist block of parts, nets and pin entries. Each writer passes a status code from write to
 * write and stops at the first nonzero one. Fields written with kTrue follow a seed written plain,
 * and that seed resets the scramble state. The block's position is patched into the header after
 * the block is written.
 */
#include "tests/support/schematic_netlist_writer.h"

namespace {

int16_t WriteByteString(BinaryFile& file, const std::string& text) {
    const std::vector<uint8_t> codes = TextToWindows1252(text);
    // Strings longer than 255 codes are cut to 255, so the length fits its one-byte prefix.
    const size_t count = codes.size() < 255 ? codes.size() : 255;
    int16_t code = WriteByteToFile(file, static_cast<int32_t>(count), kTrue);
    for (size_t i = 0; i < count && code == 0; ++i) code = WriteByteToFile(file, codes[i], kTrue);
    return code;
}

}  // namespace

int16_t WriteSchematicNetlistBlock(BinaryFile& file, const SchematicNetlistFixture& fixture) {
    int16_t code = WriteInt16ToFile(file, fixture.blockSeed, kFalse);
    // The seed itself is written plain, then it starts the state that scrambles everything after
    // it in the block.
    FileIO().ScrambleState = static_cast<uint16_t>(fixture.blockSeed);
    for (int i = 0; i < 3 && code == 0; ++i) code = WriteInt32ToFile(file, 0, kTrue);
    if (code == 0) code = WriteInt32ToFile(file, fixture.errors, kTrue);
    if (code == 0) code = WriteInt32ToFile(file, fixture.warnings, kTrue);
    for (const auto& part : fixture.parts) {
        if (code == 0) code = WriteByteString(file, part.partId);
        if (code == 0) code = WriteByteString(file, part.name);
        // Each part record ends with an empty string. The empty string after the loop ends the
        // part list, and the empty string after the nets loop ends the net list in the same way.
        if (code == 0) code = WriteByteString(file, "");
    }
    if (code == 0) code = WriteByteString(file, "");
    for (const auto& net : fixture.nets) {
        if (code == 0) code = WriteByteString(file, net.name);
        if (code == 0) code = WriteUInt24ToFile(file, net.firstPin, kTrue);
        if (code == 0) code = WriteUInt24ToFile(file, net.lastPin, kTrue);
    }
    if (code == 0) code = WriteByteString(file, "");
    for (const auto& pin : fixture.pins) {
        if (code == 0) code = WriteUInt24ToFile(file, pin.net, kTrue);
        if (code == 0) code = WriteUInt24ToFile(file, pin.part, kTrue);
        if (code == 0) code = WriteInt16ToFile(file, pin.pinNumber, kTrue);
        if (code == 0) code = WriteByteString(file, pin.pinName);
        if (code == 0) code = WriteUInt24ToFile(file, pin.next, kTrue);
    }
    // A zero where the next entry's net index would be ends the pin entries.
    if (code == 0) code = WriteUInt24ToFile(file, 0, kTrue);
    return code;
}

int16_t WriteSchematicFileWithNetlist(const std::string& path, const SchematicNetlistFixture& fixture) {
    BinaryFile file;
    int16_t code = OpenBinaryFileForWriting(path, &file);
    if (code != 0) return code;
    code = WriteInt32ToFile(file, 20010616, kFalse);
    // Once a write fails, the ternary keeps the failing code and skips the remaining words.
    for (int32_t word : {7, 0, 1}) code = code != 0 ? code : WriteInt16ToFile(file, word, kFalse);
    if (code == 0) code = WriteInt16ToFile(file, fixture.format, kFalse);
    if (code == 0) code = WriteInt24ToFile(file, 0, kFalse);
    if (code == 0) code = WriteInt24ToFile(file, 0, kFalse);
    for (int i = 0; i < 4 && code == 0; ++i) code = WriteInt16ToFile(file, 0, kFalse);
    if (code == 0) code = WriteInt16ToFile(file, fixture.headerSeed, kFalse);
    if (code == 0) code = WriteInt32ToFile(file, 0, kFalse);
    // The body: no sheets, only its end mark, scrambled from the header's seed.
    FileIO().ScrambleState = static_cast<uint16_t>(fixture.headerSeed);
    if (code == 0) code = WriteUInt24ToFile(file, 0, kTrue);
    if (code == 0) code = WriteByteToFile(file, 30, kTrue);
    // Taken before the block is written; the added one makes the position 1-based.
    const int64_t position = GetBinaryFilePosition(file) + 1;
    if (code == 0) code = WriteSchematicNetlistBlock(file, fixture);
    // Offset 28 is the header's last 32-bit field, since 4 + 3×2 + 2 + 2×3 + 4×2 + 2 = 28 bytes
    // come before it.
    if (code == 0 && !SetBinaryFilePosition(file, 28)) code = 104;
    if (code == 0) code = WriteInt32ToFile(file, static_cast<int32_t>(position), kFalse);
    const int16_t closed = CloseBinaryFile(&file);
    // The file is closed even after a failed write, and a write error takes precedence over the
    // close's result.
    return code != 0 ? code : closed;
}

SchematicNetlistFixture OneComponentNetlist() {
    SchematicNetlistFixture fixture;
    fixture.parts = {{"U1", "74LS00"}};
    fixture.nets = {{"_U1_1", 1, 2}};
    // Net 1 runs from pin entry 1 to pin entry 2. Entry 1 links on to entry 2, and entry 2's next
    // of 0 ends the chain. Both entries refer to part 1.
    fixture.pins = {{1, 1, 1, "A", 2}, {1, 1, 2, "B", 0}};
    return fixture;
}
