/*
 * Reads three netlist text formats into the linked_netlist tables: the program's own quoted format
 * with its counts and three titled tables, the Pads format with its *PART* and *NET* sections, and
 * the Multiwire format of one connection per line. Each format's line reader runs inside
 * ReadTextLines, which empties the tables, resets the shared line scanner and then runs
 * CheckNetChains and CheckNetTableConsistency. ReadTextFile wraps that in the file open, the busy
 * pointer and the close, while the ...Text entries feed bytes already in memory. A bad line is
 * reported through Fail, which stores the message and throws ReadFailed for ReadTextLines to
 * catch. The scanner's current line, position and counter are global state shared by every reader.
 */
#include "netlist_export/netlist_text_files.h"

#include <cstdio>
#include <limits>
#include <unordered_map>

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

// The throw leaves the line reader at once and reaches ReadTextLines, which empties the tables and
// returns NetlistNotValid. Rows added before the bad line therefore never survive.
[[noreturn]] void Fail(const std::string& message) {
    LastNetListError() = message;
    throw ReadFailed{};
}
// The counter of the line last read, so each message names the line that failed.
std::string LineNumber() {
    return std::to_string(LineScanner().LineCounter);
}

// The frame of every text reader around the line reader itself: the file is read a piece at a time,
// so what the reading holds is the tables and one line, never the file.
template <class Reader>
int16_t ReadTextFile(const std::string& path, Reader reader) {
    std::FILE* handle = nullptr;
    int64_t length = 0;
    int16_t code = OpenLinkedFileForReading(path, &handle, &length);
    if (code != 0) return code;
    SetBusyCursor(kTrue);
    NetListTextFile file;
    // When the text file cannot be started the reader is never run and the result is CannotOpen.
    if (!StartNetListFile(handle, &file)) {
        code = FileError::CannotOpen;
    } else {
        code = reader(file);
        // An input failure during reading overrides whatever the reader returned, success
        // included. The tables are emptied and the result is CannotOpen.
        if (file.readFailed) {
            ClearNetList();
            code = FileError::CannotOpen;
        }
    }
    SetBusyCursor(kFalse);
    // Once the open succeeded, the handle is closed here on every path.
    std::fclose(handle);
    return code;
}

// The part of every reader between the frame's open and close: tables emptied, scanner reset, the
// reader's lines, then the chain checks; on any failure the tables are emptied again.
template <class Lines>
int16_t ReadTextLines(NetListTextFile& file, const std::string& inconsistentMessage, Lines lines) {
    // Emptying the tables and the message first means a success leaves no stale rows or text from
    // an earlier read.
    ClearNetList();
    LastNetListError().clear();
    ResetLineScanner();
    try {
        lines(file);
        // CheckNetChains must come first: it proves each chain ends in the table and fills each
        // LastConnection, and the consistency walk relies on both. It sets its own message, so
        // only ReadFailed is thrown.
        if (CheckNetChains() != 0) throw ReadFailed{};
        // A row that disagrees with its net gets the format's own message.
        if (CheckNetTableConsistency() != 0) Fail(inconsistentMessage);
    } catch (const ReadFailed&) {
        ClearNetList();
        return FileError::NetlistNotValid;
    }
    return 0;
}

// The rows read so far by Part ID and by net name (the first row of each, as the tables' own look-ups
// find them), so that a line finds its part or net at once however many rows the tables hold.
struct RowsByName {
    // emplace does not replace an existing key, so a duplicated name keeps its first row, the same
    // row FindLinkedPart and FindLinkedNet would return.
    std::unordered_map<std::string, int32_t> parts;
    std::unordered_map<std::string, int32_t> nets;

    int32_t Part(const std::string& partId) const {
        const auto found = parts.find(partId);
        return found == parts.end() ? 0 : found->second;
    }
    int32_t Net(const std::string& name) const {
        const auto found = nets.find(name);
        return found == nets.end() ? 0 : found->second;
    }
    int32_t AddPart(const LinkedNetListPart& part) {
        const int32_t row = AddLinkedPart(part);
        parts.emplace(part.PartID, row);
        return row;
    }
    int32_t AddNet(const LinkedNetListNet& net) {
        const int32_t row = AddLinkedNet(net);
        nets.emplace(net.Name, row);
        return row;
    }
};

// A pin text of the "Pads" and "Multiwire" formats: integer text within the 16-bit pin field.
int16_t PinNumberOf(const std::string& pinText) {
    // Pin numbers of 0 or below pass here. CheckNetTableConsistency later rejects them with the
    // format's inconsistent-links message.
    const std::string trimmed = TrimSpaces(pinText);
    const auto notANumber = [] { Fail("Component pin number is not a number.  See line:  " + LineNumber()); };
    if (IsIntegerText(trimmed) == kFalse) notANumber();
    const bool negative = trimmed[0] == '-';
    int32_t value = 0;
    for (size_t i = negative ? 1 : 0; i < trimmed.size(); ++i) {
        value = value * 10 + (trimmed[i] - '0');
        // The loop stops as soon as the magnitude passes 32768, so a long digit string cannot
        // overflow value. 32768 itself is let through so that "-32768" can be read.
        if (value > 32768) notANumber();
    }
    if (negative) value = -value;
    // "-32768" builds 32768 and becomes -32768, which is in range. "32768" stays 32768 and fails
    // here, and "40000" already fails in the loop.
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
        // The header is trimmed and upper-cased before comparing, so any letter case and
        // surrounding spaces are accepted. The application name below is read but not compared.
        if (NextQuotedString(&text) != 0 || UpperCaseText(TrimSpaces(text)) != "TRACEMILL NETLIST")
            Failure("Header name", "");
        Line("Application name", "");
        if (NextQuotedString(&text) != 0) Failure("Application name", "");
        int32_t value = 0;
        Line("Netlist format number", "");
        if (NextNumber(&value) != 0 || value != 1) Failure("Netlist format number", "");
        // In this format the warning count comes before the error count.
        Line("Warning count", " number");
        if (NextNumber(warnings) != 0) Failure("Warning count", " number");
        Line("Error count", " number");
        if (NextNumber(errors) != 0) Failure("Error count", " number");
        for (int i = 0; i < 3; ++i) {
            Line("Reserved string", "");
            if (NextQuotedString(&text) != 0) Failure("Reserved string", "");
        }
        // The tables come in a fixed order. Nets and parts must be complete before connections,
        // because ConnectionRow checks its indices against the counts read so far.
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
        // Reaching the end of file where a line is expected is a failure of that item.
        if (!ReadNextLine(file_)) Failure(item, suffix);
    }
    void Title(const std::string& title, const std::string& item) {
        std::string text;
        Line(item, " name");
        if (NextQuotedString(&text) != 0 || UpperCaseText(TrimSpaces(text)) != title) Failure(item, " name");
        // table_ names the table for BadRow; Row replaces it with the table's own name.
        table_ = item;
    }
    // The next row of a table: false at the blank line that ends it (or the file's end where that
    // ends the table too).
    bool Row(const std::string& table, bool endOfFileEnds) {
        table_ = table;
        // Only the connection table may end at the end of file. The part and net tables must end
        // with a blank line.
        if (!ReadNextLine(file_)) {
            if (endOfFileEnds) return false;
            Failure(table, " entry");
        }
        return !IsBlankLine();
    }
    [[noreturn]] void BadRow() { Failure(table_, " entry"); }
    // The micro sign is replaced only in the value column, and only extra text may be empty.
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
        // Only FirstConnection is stored; CheckNetChains fills LastConnection.
        net.FirstConnection = Number();
        AddLinkedNet(net);
    }
    void ConnectionRow() {
        LinkedNetListConnection connection;
        connection.Net = Number();
        connection.Part = Number();
        // The pin is read as 32-bit and range-checked before narrowing, so 40000 is rejected
        // rather than wrapped. NextConnection is not checked here; CheckNetChains rejects one
        // outside the table.
        const int32_t pin = Number();
        connection.NextConnection = Number();
        if (connection.Net < 1 || connection.Net > LinkedNetCount() || connection.Part < 1 ||
            connection.Part > LinkedPartCount() || pin < 1 || pin > std::numeric_limits<int16_t>::max())
            BadRow();
        connection.PinNumber = static_cast<int16_t>(pin);
        AddLinkedConnection(connection);
    }

    // The reader only refers to the file, which must outlive it.
    NetListTextFile& file_;
    std::string table_;
};

// ---- "Pads" ----

const std::string kPadsEntry = "Invalid PADS netlist file format, incorrect entry in the ";

// Whether the current line, without its leading blanks and in capitals, begins with an ASCII title.
// Only capitals of ASCII letters are ASCII, so the characters the title spans decide it: the rest of
// a line, however long, is not looked at.
bool LineBeginsWithTitle(const std::string& title) {
    // For example, "   *part* 12" matches "*PART*". A line of spaces only, or one shorter than the
    // title, does not match.
    const std::string& line = LineScanner().Line;
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line.size() - first < title.size()) return false;
    for (size_t k = 0; k < title.size(); ++k) {
        const char c = line[first + k];
        const char capital = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (capital != title[k]) return false;
    }
    return true;
}

void FindPadsTitle(NetListTextFile& file, const std::string& title, bool currentFirst) {
    // The PART loop stops on any line beginning with '*', which may already be *NET*. Checking the
    // current line first keeps that title from being skipped.
    if (currentFirst && LineBeginsWithTitle(title)) return;
    for (;;) {
        if (!ReadNextLine(file))
            Fail("Invalid PADS netlist file format.  Cannot find the table header " + kQuote + title + kQuote + ".");
        if (LineBeginsWithTitle(title)) return;
    }
}

void ReadPadsLines(NetListTextFile& file) {
    const auto badPart = [] { Fail(kPadsEntry + kQuote + "PART" + kQuote + " table on line " + LineNumber()); };
    const auto badNet = [] { Fail(kPadsEntry + kQuote + "NET" + kQuote + " table on line " + LineNumber()); };

    RowsByName rows;
    FindPadsTitle(file, "*PART*", false);
    for (;;) {
        if (!ReadNextLine(file)) badPart();
        const std::string trimmed = TrimSpaces(LineScanner().Line);
        // The PART table ends at a blank line or a line starting with '*'. Reaching the end of
        // file inside it fails.
        if (trimmed.empty() || trimmed[0] == '*') break;
        LinkedNetListPart part;
        if (NextWord(&part.PartID) != 0) badPart();
        part.PartID = TrimSpaces(part.PartID);
        if (!IsPrintableName(part.PartID, false)) badPart();
        // The value is the rest of the line, so it may hold spaces. ExtraText stays empty in this
        // format.
        if (RestOfLine(&part.Value) != 0) badPart();
        part.Value = ReplaceMicroSign(TrimSpaces(part.Value));
        if (!IsPrintableName(part.Value, false)) badPart();
        part.Hash = PartIDHash(part.PartID);
        rows.AddPart(part);
    }

    FindPadsTitle(file, "*NET*", true);
    bool firstSinceSignal = false;
    for (;;) {
        if (!ReadNextLine(file)) badNet();
        // The NET table ends at a blank line or *END*.
        if (IsBlankLine()) break;
        std::string word;
        if (NextWord(&word) != 0) badNet();
        if (word == "*END*") break;
        if (word == "*SIGNAL*") {
            LinkedNetListNet net;
            // The signal's name is the rest of its line. The net's FirstConnection is set by the
            // first pin that follows.
            if (RestOfLine(&net.Name) != 0) badNet();
            AddLinkedNet(net);
            firstSinceSignal = true;
            continue;
        }
        // Rewinds the scanner to the start of the line because NextWord consumed the first word,
        // which is itself a part.pin pair.
        LineScanner().Position = 1;
        for (;;) {
            std::string partId;
            std::string pinText;
            // For a pair such as U1.7, TextUpTo gives the part and NextWord the pin. The loop ends
            // at the first pair that cannot be read, which is the end of the line.
            if (TextUpTo(&partId, ".") != 0 || NextWord(&pinText) != 0) break;
            LinkedNetListConnection connection;
            // An unknown Part ID gives 0, which CheckNetTableConsistency rejects with the Pads
            // message.
            connection.Part = rows.Part(partId);
            const int32_t row = LinkedConnectionCount() + 1;
            // A net's rows are contiguous, so each pin links from the row just before it. After
            // "*SIGNAL* GND" with no rows yet, the line "U1.7 C3.2" makes row 1 the net's
            // FirstConnection and sets row 1's NextConnection to 2. A pin line before any signal
            // finds no rows and fails.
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
    RowsByName rows;
    for (;;) {
        if (!ReadNextLine(file)) bad();
        std::string name;
        if (NextWord(&name) != 0) bad();
        name = TrimSpaces(name);
        // "-1" in the net-name column ends the file. Reaching the end of file before it fails.
        if (name == "-1") return;
        std::string partId;
        std::string pinText;
        if (NextWord(&partId) != 0 || NextWord(&pinText) != 0) bad();
        // A known net name continues that net's chain, wherever its earlier lines stand.
        int32_t net = rows.Net(name);
        const int32_t row = LinkedConnectionCount() + 1;
        if (net == 0) {
            LinkedNetListNet added;
            added.Name = name;
            added.FirstConnection = row;
            net = rows.AddNet(added);
        } else {
            // LastConnection serves as the chain's tail while reading; CheckNetChains walks the
            // chain again afterwards.
            MutableLinkedConnection(LinkedNetAt(net).LastConnection).NextConnection = row;
        }
        LinkedNetListConnection connection;
        connection.Net = net;
        connection.Part = rows.Part(partId);
        if (connection.Part == 0) {
            // A part is added the first time its Part ID appears, so Multiwire parts never carry a
            // value.
            LinkedNetListPart part;  // value and extra text ""
            part.PartID = partId;
            part.Hash = PartIDHash(partId);
            connection.Part = rows.AddPart(part);
        }
        // The pin is parsed after the net and part rows are added, but a bad pin still fails the
        // whole read and the tables are emptied.
        connection.PinNumber = PinNumberOf(pinText);
        AddLinkedConnection(connection);
        MutableLinkedNet(net).LastConnection = row;
    }
}

}  // namespace

namespace {

const std::string kOwnInconsistent =
    "Invalid Tracemill netlist file format.  There are inconsistent links in the netlist table.";
const std::string kPadsInconsistent =
    "Invalid PADS netlist file format.  There are inconsistent links in the netlist table.";
const std::string kMultiwireInconsistent =
    "Invalid Multiwire netlist file format.  There are inconsistent links in the netlist table.";

// The counts go to locals, so the caller's values change only when the read succeeds.
int16_t ReadOwnNetList(NetListTextFile& file, int32_t* errors, int32_t* warnings) {
    int32_t readErrors = 0;
    int32_t readWarnings = 0;
    const int16_t code = ReadTextLines(
        file, kOwnInconsistent, [&](NetListTextFile& f) { OwnFormat(f).Read(&readErrors, &readWarnings); });
    if (code == 0) {
        *errors = readErrors;
        *warnings = readWarnings;
    }
    return code;
}

int16_t ReadPadsNetList(NetListTextFile& file) {
    return ReadTextLines(file, kPadsInconsistent, ReadPadsLines);
}

int16_t ReadMultiwireNetList(NetListTextFile& file) {
    return ReadTextLines(file, kMultiwireInconsistent, ReadMultiwireLines);
}

}  // namespace

// The ...Text entries skip the file frame, with no busy pointer and no input-failure check, so
// they return 0 or NetlistNotValid only.
int16_t ReadOwnNetListText(const std::string& bytes, int32_t* errors, int32_t* warnings) {
    NetListTextFile file;
    StartNetListText(bytes, &file);
    return ReadOwnNetList(file, errors, warnings);
}

int16_t ReadPadsNetListText(const std::string& bytes) {
    NetListTextFile file;
    StartNetListText(bytes, &file);
    return ReadPadsNetList(file);
}

int16_t ReadMultiwireNetListText(const std::string& bytes) {
    NetListTextFile file;
    StartNetListText(bytes, &file);
    return ReadMultiwireNetList(file);
}

int16_t ReadOwnNetListFile(const std::string& path, int32_t* errors, int32_t* warnings) {
    return ReadTextFile(path, [&](NetListTextFile& file) { return ReadOwnNetList(file, errors, warnings); });
}

// The counts are unused; the signature matches the other readers so ReadNetListFromFile can call
// each alike.
int16_t ReadPadsNetListFile(const std::string& path, int32_t* /*errors*/, int32_t* /*warnings*/) {
    return ReadTextFile(path, ReadPadsNetList);
}

int16_t ReadMultiwireNetListFile(const std::string& path, int32_t* /*errors*/, int32_t* /*warnings*/) {
    return ReadTextFile(path, ReadMultiwireNetList);
}
