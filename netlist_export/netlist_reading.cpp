/*
 * Loads a board's linked netlist into the linked_netlist tables and builds the warning texts about
 * the error and warning counts a netlist carries. The netlist comes either from a schematic file's
 * binary netlist block or, depending on the link type, through the text readers. A schematic read
 * opens the path as a regular file and hands the handle to the binary primitives. It reads the
 * plain header up to the block's seed and position, seeks to the block, and reads the counts and
 * three tables there. It then runs the same chain checks as the text readers. FileIO's scramble
 * state and byte budget are set here before the block is read, and the tables are emptied before
 * each read and again after any failure.
 */
#include "netlist_export/netlist_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "layout_document/program_roles.h"
#include "layout_document/board_settings.h"
#include "layout_document/file_errors.h"
#include "layout_document/file_primitives.h"
#include "layout_document/item_rect.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/linked_netlist_match.h"
#include "netlist_export/linked_netlist_checks.h"
#include "netlist_export/netlist_text_files.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"

namespace {

// Only a file whose first 32-bit word, read with kFalse, equals this value is taken as a
// schematic; any other value gives SchematicNotValid.
constexpr int32_t kSchematicMagic = 20010616;
const char* const kRecommended =
    "While not required, it is recommended that these problems be corrected in the schematic.";

// Stage 1: the plain header, then the netlist block's seed, reserved words and counts. 100 when the
// data ends inside a field.
int16_t ReadSchematicHeaderAndCounts(BinaryFile& file, int64_t length, int32_t* errors, int32_t* warnings) {
    int32_t magic = 0;
    // Header fields are read with kFalse and every field after the block's seed with kTrue.
    // FileIO().ScrambleState is set from a seed just before each of those groups.
    int16_t code = ReadInt32FromFile(file, &magic, kFalse);
    if (code != 0) return code;
    if (magic != kSchematicMagic) return FileError::SchematicNotValid;
    int16_t word = 0;
    // Three 16-bit words are skipped; only whether they read matters, and the loop stops at the
    // first failure with its code kept.
    for (int i = 0; i < 3 && code == 0; ++i) code = ReadInt16FromFile(file, &word, kFalse);
    if (code != 0) return code;
    int16_t format = 0;
    if ((code = ReadInt16FromFile(file, &format, kFalse)) != 0) return code;
    // Format numbers of 1 or less, negatives included, are refused.
    if (format <= 1) return FileError::SchematicNotValid;
    for (int i = 0; i < 7 && code == 0; ++i) code = ReadInt16FromFile(file, &word, kFalse);
    if (code != 0) return code;
    int16_t seed = 0;
    if ((code = ReadInt16FromFile(file, &seed, kFalse)) != 0) return code;
    FileIO().ScrambleState = static_cast<uint16_t>(seed);
    int32_t position = 0;
    if ((code = ReadInt32FromFile(file, &position, kFalse)) != 0) return code;
    // A save that stopped before it wrote the block's position back leaves 0 here.
    if (position < 1) return FileError::SchematicNotValid;
    // The stored position is 1-based. For a 5000-byte file and position 4001, left is 5000 - 4001
    // + 1 = 1000 bytes and the seek goes to byte offset 4000. A position past the end makes left
    // negative, so the budget is 0 and there is no seek.
    const int64_t left = length - position + 1;
    FileIO().BytesLeft = static_cast<int32_t>(left < 0 ? 0 : left);
    // A failed seek sets the budget to 0 rather than leaving a count for a place the file is not
    // at.
    if (left > 0 && !SetBinaryFilePosition(file, position - 1)) FileIO().BytesLeft = 0;

    // The block carries its own seed, which replaces the header's before any kTrue read.
    if ((code = ReadInt16FromFile(file, &seed, kFalse)) != 0) return code;
    FileIO().ScrambleState = static_cast<uint16_t>(seed);
    int32_t value = 0;
    // Three reserved 32-bit values come first. Errors come before warnings here, the opposite
    // order to the program's own text format.
    for (int i = 0; i < 3 && code == 0; ++i) code = ReadInt32FromFile(file, &value, kTrue);
    if (code == 0) code = ReadInt32FromFile(file, errors, kTrue);
    if (code == 0) code = ReadInt32FromFile(file, warnings, kTrue);
    return code;
}

// Stages 2 to 4: parts, nets and connections, each up to its empty terminator.
int16_t ReadSchematicTables(BinaryFile& file) {
    // Each table ends at its empty terminator. Any failed field read returns 1, which the caller
    // turns into SchematicNotValid.
    for (;;) {
        LinkedNetListPart part;
        if (ReadByteStringFromFile(file, &part.PartID, kTrue) != 0) return 1;
        if (part.PartID.empty()) break;
        if (ReadByteStringFromFile(file, &part.Value, kTrue) != 0 ||
            ReadByteStringFromFile(file, &part.ExtraText, kTrue) != 0)
            return 1;
        // The hash is not stored in the block; it is computed from the Part ID as each row is
        // read.
        part.Hash = PartIDHash(part.PartID);
        AddLinkedPart(part);
    }
    for (;;) {
        LinkedNetListNet net;
        if (ReadByteStringFromFile(file, &net.Name, kTrue) != 0) return 1;
        if (net.Name.empty()) break;
        // Both chain ends are read, but CheckNetChains below overwrites each LastConnection with
        // the end it finds.
        if (ReadUInt24FromFile(file, &net.FirstConnection, kTrue) != 0 ||
            ReadUInt24FromFile(file, &net.LastConnection, kTrue) != 0)
            return 1;
        AddLinkedNet(net);
    }
    for (;;) {
        LinkedNetListConnection connection;
        if (ReadUInt24FromFile(file, &connection.Net, kTrue) != 0) return 1;
        // A Net of 0 ends the connection table, so every stored row has a Net of at least 1.
        if (connection.Net == 0) break;
        if (ReadUInt24FromFile(file, &connection.Part, kTrue) != 0 ||
            ReadInt16FromFile(file, &connection.PinNumber, kTrue) != 0 ||
            ReadByteStringFromFile(file, &connection.PinName, kTrue) != 0 ||
            ReadUInt24FromFile(file, &connection.NextConnection, kTrue) != 0)
            return 1;
        AddLinkedConnection(connection);
    }
    // The block's links are checked like a text netlist's: a chain that loops or leaves its table
    // would make every later walk over the nets wrong.
    const std::string message = LastNetListError();
    // The && keeps CheckNetTableConsistency from walking chains that CheckNetChains found leaving
    // the table or looping. CheckNetChains writes kNetChainsMessage on failure. Putting the
    // earlier message back keeps this failure reported only as SchematicNotValid.
    const bool sound = CheckNetChains() == 0 && CheckNetTableConsistency() == 0;
    LastNetListError() = message;
    return sound ? 0 : 1;
}

// The problem texts are empty when both counts are 0 or less, so nothing is shown then.
void ShowProblemsBox(const std::string& text) {
    if (!text.empty())
        platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
}

}  // namespace

int16_t OpenLinkedFileForReading(const std::string& path, std::FILE** file, int64_t* length) {
    *file = nullptr;
    *length = 0;
    struct stat info {};
    // Calling stat before open separates a missing path (NotFound) from one that exists but cannot
    // be used (CannotOpen).
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return FileError::NotFound;
    // O_NONBLOCK keeps the open of a FIFO with no writer from waiting. O_NOCTTY keeps a terminal
    // device from becoming the controlling terminal, and O_CLOEXEC keeps the descriptor out of
    // child processes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return FileError::CannotOpen;
    // The regular-file test uses fstat on the opened descriptor, so it judges the object actually
    // opened even if the path changed after stat.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileError::CannotOpen;
    }
    std::FILE* handle = ::fdopen(fd, "rb");
    // When fdopen fails the descriptor is still ours and is closed here. On success the FILE owns
    // it and the caller's fclose releases both.
    if (handle == nullptr) {
        ::close(fd);
        return FileError::CannotOpen;
    }
    *file = handle;
    *length = static_cast<int64_t>(info.st_size);
    return FileError::Ok;
}

int16_t ReadNetListFromFile(const std::string& path, int16_t linkType, int32_t* errors, int32_t* warnings) {
    // Link types 3 and 4 share the Pads reader. NotStored (0) and any unknown value reach the
    // default.
    switch (linkType) {
        case NetlistLinkType::Schematic:
            return ReadNetListFromSchematicFile(path, errors, warnings);
        case NetlistLinkType::OwnText:
            return ReadOwnNetListFile(path, errors, warnings);
        case NetlistLinkType::PadsPcb:
        case NetlistLinkType::Pads2000:
            return ReadPadsNetListFile(path, errors, warnings);
        case NetlistLinkType::Multiwire:
            return ReadMultiwireNetListFile(path, errors, warnings);
        default:
            platform::MessageBox("Undefined error in ReadNetListFromFile()", platform::ProgramName(),
                                 platform::Buttons::Ok, platform::Icon::None);
            return -1;
    }
}

int16_t ReadNetListFromSchematicFile(const std::string& path, int32_t* errors, int32_t* warnings) {
    std::FILE* handle = nullptr;
    int64_t length = 0;
    int16_t code = OpenLinkedFileForReading(path, &handle, &length);
    if (code != 0) return code;
    BinaryFile file;  // read through the primitives' buffer, like a file they opened themselves
    file.handle = handle;
    file.ForReading = true;
    file.Length = length;
    // BytesLeft is 32-bit, so a 3 GiB file starts with INT32_MAX. The header reader replaces this
    // value once the block's position is known.
    FileIO().BytesLeft = static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX));
    SetBusyCursor(kTrue);
    // Emptied first so the block's rows are numbered from 1, which is what its stored chain
    // numbers refer to.
    ClearNetList();
    int32_t readErrors = 0;
    int32_t readWarnings = 0;
    code = ReadSchematicHeaderAndCounts(file, length, &readErrors, &readWarnings);
    // Any table or link failure becomes SchematicNotValid, while the header reader's own codes
    // pass through unchanged.
    if (code == 0 && ReadSchematicTables(file) != 0) code = FileError::SchematicNotValid;
    CloseBinaryFile(&file);
    // After a failure the tables are emptied again so no partly read netlist remains, and the
    // caller's counts are left untouched.
    if (code != 0) {
        ClearNetList();
    } else {
        *errors = readErrors;
        *warnings = readWarnings;
    }
    SetBusyCursor(kFalse);
    return code;
}

std::string SchematicNetListProblemsText(int32_t errors, int32_t warnings, const std::string& path) {
    // Errors decide the wording when both counts are set. Errors 2 and warnings 5 give "errors"
    // with the error advice; errors 0 and warnings 3 give "warnings" with kRecommended.
    const char* lead = errors > 0 ? "errors" : "warnings";
    const std::string advice =
        errors > 0 ? "The schematic file includes netlist errors that should be corrected." : kRecommended;
    if (errors <= 0 && warnings <= 0) return "";
    return std::string("FYI:  There are ") + lead + " in the schematic's netlist.\r\n\r\nThis PCB board is linked " +
           "to the schematic file \"" + path + "\".  " + advice +
           "\r\n\r\nRun the command \"Check schematic for netlist errors\" within the Wiremill program for "
           "more information.";
}

// The same choice of lead and advice as the schematic text, but this text ends after two line
// breaks and names no command.
std::string NetListFileProblemsText(int32_t errors, int32_t warnings, const std::string& path) {
    const char* lead = errors > 0 ? "errors" : "warnings";
    const std::string advice =
        errors > 0 ? "The netlist file includes errors that should be corrected in the schematic." : kRecommended;
    if (errors <= 0 && warnings <= 0) return "";
    return std::string("FYI:  There are ") + lead + " in the netlist file.\r\n\r\nThis PCB board is linked to " +
           "the file \"" + path + "\".  " + advice + "\r\n\r\n";
}

void ShowSchematicNetListProblems(int32_t errors, int32_t warnings) {
    // The path shown is always the board's link path.
    ShowProblemsBox(SchematicNetListProblemsText(errors, warnings, Board().LinkPath));
}

void ShowNetListFileProblems(int32_t errors, int32_t warnings) {
    ShowProblemsBox(NetListFileProblemsText(errors, warnings, Board().LinkPath));
}
