#include "netlist_export/netlist_text_files.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "layout_document/program_roles.h"
#include "layout_document/file_errors.h"
#include "layout_document/file_primitives.h"
#include "layout_document/item_rect.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/linked_netlist_match.h"
#include "layout_document/units.h"
#include "netlist_export/linked_netlist_checks.h"
#include "netlist_export/netlist_reading.h"
#include "netlist_export/netlist_text_scanner.h"

namespace {

const std::string kQuote = "\"";

// A failed step of a reader: its message is already in LastNetListError.
struct ReadFailed {};

[[noreturn]] void Fail(const std::string& message) {
    LastNetListError() = message;
    throw ReadFailed{};
}
std::string LineNumber() {
    return std::to_string(LineScanner().LineCounter);
}

// A line holds at most 32767 characters (the scanner's position is 16 bits), so at most four bytes
// each; what stands in the text for a line longer than that.
constexpr size_t kMostLineBytes = size_t{4} * 32767;
const char kUnreadableLine[] = "\x01";

// Reads the file in pieces, holding no more than it really holds however large it claims to be. A line
// longer than a line can hold ends the text: it stands as one unreadable character, which every reader
// refuses with its own message for that line, and nothing after it is read.
int16_t ReadBoundedText(std::FILE* handle, std::string* bytes) {
    std::vector<char> chunk(size_t{1} << 16);
    size_t lineBytes = 0;  // of the line being read, so far
    size_t n;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), handle)) > 0) {
        for (size_t i = 0; i < n; ++i) {
            if (chunk[i] == '\r' || chunk[i] == '\n') {
                lineBytes = 0;
            } else if (++lineBytes > kMostLineBytes) {
                bytes->append(chunk.data(), i);
                bytes->resize(bytes->size() - kMostLineBytes);
                bytes->append(kUnreadableLine);
                return FileError::Ok;
            }
        }
        bytes->append(chunk.data(), n);
    }
    return std::ferror(handle) != 0 ? FileError::CannotOpen : FileError::Ok;
}

// The frame of every text reader around the line reader itself.
template <class Reader>
int16_t ReadTextFile(const std::string& path, Reader reader) {
    std::FILE* handle = nullptr;
    int64_t length = 0;
    int16_t code = OpenLinkedFileForReading(path, &handle, &length);
    if (code != 0) return code;
    std::string bytes;
    code = ReadBoundedText(handle, &bytes);
    std::fclose(handle);
    if (code != 0) return code;
    SetBusyCursor(kTrue);
    code = reader(bytes);
    SetBusyCursor(kFalse);
    return code;
}

// The part of every reader between the frame's open and close: tables emptied, scanner reset, the
// reader's lines, then the chain checks; on any failure the tables are emptied again.
template <class Lines>
int16_t ReadTextLines(const std::string& bytes, const std::string& inconsistentMessage, Lines lines) {
    ClearNetList();
    LastNetListError().clear();
    ResetLineScanner();
    NetListTextFile file = DecodeNetListText(bytes);
    try {
        lines(file);
        if (CheckNetChains() != 0) throw ReadFailed{};
        if (CheckNetTableConsistency() != 0) Fail(inconsistentMessage);
    } catch (const ReadFailed&) {
        ClearNetList();
        return FileError::NetlistNotValid;
    }
    return 0;
}

// A pin text of the "Pads" and "Multiwire" formats: integer text within the 16-bit pin field.
int16_t PinNumberOf(const std::string& pinText) {
    const std::string trimmed = TrimSpaces(pinText);
    const auto notANumber = [] { Fail("Component pin number is not a number.  See line:  " + LineNumber()); };
    if (IsIntegerText(trimmed) == kFalse) notANumber();
    const bool negative = trimmed[0] == '-';
    int32_t value = 0;
    for (size_t i = negative ? 1 : 0; i < trimmed.size(); ++i) {
        value = value * 10 + (trimmed[i] - '0');
        if (value > 32768) notANumber();
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int16_t>::max() || value < std::numeric_limits<int16_t>::min()) notANumber();
    return static_cast<int16_t>(value);
}

// ---- The program's own format ----

class OwnFormat {
   public:
    explicit OwnFormat(NetListTextFile& file) : file_(file) {}

    void Read(int32_t* errors, int32_t* warnings) {
        std::string text;
        Line("Header name", "");
        if (NextQuotedString(&text) != 0 || UpperCaseText(TrimSpaces(text)) != "TRACEMILL NETLIST")
            Failure("Header name", "");
        Line("Application name", "");
        if (NextQuotedString(&text) != 0) Failure("Application name", "");
        int32_t value = 0;
        Line("Netlist format number", "");
        if (NextNumber(&value) != 0 || value != 1) Failure("Netlist format number", "");
        Line("Warning count", " number");
        if (NextNumber(warnings) != 0) Failure("Warning count", " number");
        Line("Error count", " number");
        if (NextNumber(errors) != 0) Failure("Error count", " number");
        for (int i = 0; i < 3; ++i) {
            Line("Reserved string", "");
            if (NextQuotedString(&text) != 0) Failure("Reserved string", "");
        }
        Title("PART IDS TABLE", "Part ID table");
        while (Row("PartIDs table", false)) PartRow();
        Title("NET NAMES TABLE", "Net names table");
        while (Row("Net names table", false)) NetRow();
        Title("NET CONNECTIONS TABLE", "Net connections table");
        while (Row("Net connections table", true)) ConnectionRow();
    }

   private:
    [[noreturn]] void Failure(const std::string& item, const std::string& suffix) {
        Fail("Invalid Tracemill netlist file format, incorrect " + kQuote + item + kQuote + suffix +
             " on line " + LineNumber());
    }
    void Line(const std::string& item, const std::string& suffix) {
        if (!ReadNextLine(file_)) Failure(item, suffix);
    }
    void Title(const std::string& title, const std::string& item) {
        std::string text;
        Line(item, " name");
        if (NextQuotedString(&text) != 0 || UpperCaseText(TrimSpaces(text)) != title) Failure(item, " name");
        table_ = item;
    }
    // The next row of a table: false at the blank line that ends it (or the file's end where that
    // ends the table too).
    bool Row(const std::string& table, bool endOfFileEnds) {
        table_ = table;
        if (!ReadNextLine(file_)) {
            if (endOfFileEnds) return false;
            Failure(table, " entry");
        }
        return !IsBlankLine();
    }
    [[noreturn]] void BadRow() { Failure(table_, " entry"); }
    std::string QuotedName(bool replaceMicro, bool allowEmpty) {
        std::string text;
        if (NextQuotedString(&text) != 0) BadRow();
        text = TrimSpaces(text);
        if (replaceMicro) text = ReplaceMicroSign(text);
        if (!IsPrintableName(text, allowEmpty)) BadRow();
        return text;
    }
    int32_t Number() {
        int32_t value = 0;
        if (NextNumber(&value) != 0) BadRow();
        return value;
    }
    void PartRow() {
        LinkedNetListPart part;
        part.PartID = QuotedName(false, false);
        part.Value = QuotedName(true, false);
        part.ExtraText = QuotedName(false, true);
        part.Hash = PartIDHash(part.PartID);
        AddLinkedPart(part);
    }
    void NetRow() {
        LinkedNetListNet net;
        net.Name = QuotedName(false, false);
        net.FirstConnection = Number();
        AddLinkedNet(net);
    }
    void ConnectionRow() {
        LinkedNetListConnection connection;
        connection.Net = Number();
        connection.Part = Number();
        const int32_t pin = Number();
        connection.NextConnection = Number();
        if (connection.Net < 1 || connection.Net > LinkedNetCount() || connection.Part < 1 ||
            connection.Part > LinkedPartCount() || pin < 1 || pin > std::numeric_limits<int16_t>::max())
            BadRow();
        connection.PinNumber = static_cast<int16_t>(pin);
        AddLinkedConnection(connection);
    }

    NetListTextFile& file_;
    std::string table_;
};

// ---- "Pads" ----

const std::string kPadsEntry = "Invalid PADS netlist file format, incorrect entry in the ";

void FindPadsTitle(NetListTextFile& file, const std::string& title, bool currentFirst) {
    if (currentFirst && UpperCaseText(TrimSpaces(LineScanner().Line)).starts_with(title)) return;
    for (;;) {
        if (!ReadNextLine(file))
            Fail("Invalid PADS netlist file format.  Cannot find the table header " + kQuote + title + kQuote + ".");
        if (UpperCaseText(TrimSpaces(LineScanner().Line)).starts_with(title)) return;
    }
}

void ReadPadsLines(NetListTextFile& file) {
    const auto badPart = [] { Fail(kPadsEntry + kQuote + "PART" + kQuote + " table on line " + LineNumber()); };
    const auto badNet = [] { Fail(kPadsEntry + kQuote + "NET" + kQuote + " table on line " + LineNumber()); };

    FindPadsTitle(file, "*PART*", false);
    for (;;) {
        if (!ReadNextLine(file)) badPart();
        const std::string trimmed = TrimSpaces(LineScanner().Line);
        if (trimmed.empty() || trimmed[0] == '*') break;
        LinkedNetListPart part;
        if (NextWord(&part.PartID) != 0) badPart();
        part.PartID = TrimSpaces(part.PartID);
        if (!IsPrintableName(part.PartID, false)) badPart();
        if (RestOfLine(&part.Value) != 0) badPart();
        part.Value = ReplaceMicroSign(TrimSpaces(part.Value));
        if (!IsPrintableName(part.Value, false)) badPart();
        part.Hash = PartIDHash(part.PartID);
        AddLinkedPart(part);
    }

    FindPadsTitle(file, "*NET*", true);
    bool firstSinceSignal = false;
    for (;;) {
        if (!ReadNextLine(file)) badNet();
        if (IsBlankLine()) break;
        std::string word;
        if (NextWord(&word) != 0) badNet();
        if (word == "*END*") break;
        if (word == "*SIGNAL*") {
            LinkedNetListNet net;
            if (RestOfLine(&net.Name) != 0) badNet();
            AddLinkedNet(net);
            firstSinceSignal = true;
            continue;
        }
        LineScanner().Position = 1;
        for (;;) {
            std::string partId;
            std::string pinText;
            if (TextUpTo(&partId, ".") != 0 || NextWord(&pinText) != 0) break;
            LinkedNetListConnection connection;
            connection.Part = FindLinkedPart(partId);
            const int32_t row = LinkedConnectionCount() + 1;
            if (firstSinceSignal) {
                MutableLinkedNet(LinkedNetCount()).FirstConnection = row;
                firstSinceSignal = false;
            } else if (LinkedConnectionCount() == 0) {
                badNet();
            } else {
                MutableLinkedConnection(row - 1).NextConnection = row;
            }
            connection.PinNumber = PinNumberOf(pinText);
            connection.Net = LinkedNetCount();
            AddLinkedConnection(connection);
        }
    }
}

// ---- "Multiwire" ----

void ReadMultiwireLines(NetListTextFile& file) {
    const auto bad = [] { Fail("Invalid Multiwire netlist file format, incorrect entry on line " + LineNumber()); };
    for (;;) {
        if (!ReadNextLine(file)) bad();
        std::string name;
        if (NextWord(&name) != 0) bad();
        name = TrimSpaces(name);
        if (name == "-1") return;
        std::string partId;
        std::string pinText;
        if (NextWord(&partId) != 0 || NextWord(&pinText) != 0) bad();
        // A known net name continues that net's chain, wherever its earlier lines stand.
        int32_t net = FindLinkedNet(name);
        const int32_t row = LinkedConnectionCount() + 1;
        if (net == 0) {
            LinkedNetListNet added;
            added.Name = name;
            added.FirstConnection = row;
            net = AddLinkedNet(added);
        } else {
            MutableLinkedConnection(LinkedNetAt(net).LastConnection).NextConnection = row;
        }
        LinkedNetListConnection connection;
        connection.Net = net;
        connection.Part = FindOrAddLinkedPart(partId);
        connection.PinNumber = PinNumberOf(pinText);
        AddLinkedConnection(connection);
        MutableLinkedNet(net).LastConnection = row;
    }
}

}  // namespace

int16_t ReadOwnNetListText(const std::string& bytes, int32_t* errors, int32_t* warnings) {
    int32_t readErrors = 0;
    int32_t readWarnings = 0;
    const int16_t code = ReadTextLines(
        bytes, "Invalid Tracemill netlist file format.  There are inconsistent links in the netlist table.",
        [&](NetListTextFile& file) { OwnFormat(file).Read(&readErrors, &readWarnings); });
    if (code == 0) {
        *errors = readErrors;
        *warnings = readWarnings;
    }
    return code;
}

int16_t ReadPadsNetListText(const std::string& bytes) {
    return ReadTextLines(bytes,
                         "Invalid PADS netlist file format.  There are inconsistent links in the netlist table.",
                         ReadPadsLines);
}

int16_t ReadMultiwireNetListText(const std::string& bytes) {
    return ReadTextLines(
        bytes, "Invalid Multiwire netlist file format.  There are inconsistent links in the netlist table.",
        ReadMultiwireLines);
}

int16_t ReadOwnNetListFile(const std::string& path, int32_t* errors, int32_t* warnings) {
    return ReadTextFile(path, [&](const std::string& bytes) { return ReadOwnNetListText(bytes, errors, warnings); });
}

int16_t ReadPadsNetListFile(const std::string& path, int32_t* errors, int32_t* warnings) {
    return ReadTextFile(path, ReadPadsNetListText);
}

int16_t ReadMultiwireNetListFile(const std::string& path, int32_t* errors, int32_t* warnings) {
    return ReadTextFile(path, ReadMultiwireNetListText);
}
