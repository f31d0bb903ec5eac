/*
 * Runs the File menu's link commands over the board's link path and type. Each command picks or
 * re-reads a netlist file through the netlist readers and stores the link only after a read
 * succeeds. LinkSchematicToLayout and ImportNetlistFile loop on the file dialog through
 * ChooseFileThatReads, which refuses a path the layout file cannot store before anything is read.
 * Link, import, unlink and the refresh command clear the net highlight first.
 * RefreshLinkToSchematic re-reads the stored link and drops it when the file is missing or is not
 * a valid netlist. EnableFileMenuLinkItems words and enables the unlink and refresh items from the
 * same link state.
 */
#include "layout_shell/link_commands.h"

#include <QAction>
#include <filesystem>
#include <system_error>

#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "layout_document/board_settings.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/file_primitives.h"
#include "layout_document/layout_table.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/net_highlight.h"
#include "layout_document/program_roles.h"
#include "layout_shell/main_frm.h"
#include "layout_shell/netlist_notes.h"
#include "shell_common/settings.h"
#include "netlist_export/netlist_reading.h"
#include "platform/app_identity.h"
#include "platform/events.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"

namespace {

// The don't-show-again key of the pin-number warning after a clean import; once it is set,
// GetDontShowAgain gives other than kFalse and the warning is skipped.
const char* const kPinWarningSetting = "ImportNetlistWarning1";

// The lead-in of the link and import commands; unlink and the refresh command make the same two
// calls, with the highlight cleared between them.
void StartCommand() {
    CallSideToolbarHandler(0);
    platform::DoEvents();
}

// Takes the highlight off the board; the stepped net stays for the stepping buttons.
void ClearNetHighlight() {
    // 0 means no net is highlighted, so returning here spares a redraw when there is nothing to
    // take off.
    if (NetHighlight().HighlightedNet == 0) return;
    NetHighlight().HighlightedNet = 0;
    CallRedrawView();
}

void Box(const std::string& text, platform::Icon icon) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, icon);
}

// The proposed name of the link and import dialogs.
std::string ProposedLinkName(const std::string& extension) {
    // An existing link is proposed as it stands, whatever extension was asked for. An unsaved
    // board (empty FilePath) with no link gets "", so the dialog opens without a name.
    if (!Board().LinkPath.empty()) return Board().LinkPath;
    const std::string& document = Document().FilePath;
    return document.empty() ? "" : RemoveFileExtension(document) + "." + extension;
}

// The file in the name's folder whose name is the given one without regard to case: the name itself
// when it exists, else the first such file in name order; "" when none does (or the folder cannot be
// read).
std::string ExistingFileIgnoringCase(const std::string& path) {
    // An exact hit needs no folder scan; the scan only runs for a name that does not exist as
    // written.
    if (DoesFileExist(path) != 0) return path;
    const std::filesystem::path wanted(path);
    // A bare file name has no parent, so the scan reads the current folder.
    const std::filesystem::path folder = wanted.parent_path().empty() ? "." : wanted.parent_path();
    const std::string name = wanted.filename().string();
    std::string best;
    std::error_code error;
    std::filesystem::directory_iterator files(folder, error);
    // The error_code forms never throw: a folder that cannot be opened, or a failed step, ends the
    // loop with whatever match was found so far.
    for (; !error && files != std::filesystem::directory_iterator(); files.increment(error)) {
        const std::string candidate = files->path().filename().string();
        // Keeps the least matching name in byte order. With "AMP.SCH" and "Amp.sch" both present
        // and "amp.sch" wanted, 'M' (0x4D) sorts before 'm' (0x6D), so "AMP.SCH" wins whatever
        // order the folder lists them in.
        if (!best.empty() && candidate >= best) continue;
        if (candidate.size() != name.size() || !IsSameTextIgnoringCase(candidate, name)) continue;
        std::error_code kind;
        // A folder or other non-regular entry with a matching name is passed over, and an error
        // while reading its status counts as not a file.
        if (files->is_regular_file(kind)) best = candidate;
    }
    // Joined to the path's own parent, so a bare name comes back bare rather than under ".".
    return best.empty() ? "" : (wanted.parent_path() / best).string();
}

// The link dialog's proposal for an unlinked board: the schematic beside the board that has its name
// in any case, else its name with the extension Wiremill writes.
std::string ProposedSchematicName() {
    // With a link already stored, the link itself is returned and the folder is not searched.
    const std::string proposed = ProposedLinkName("sch");
    if (proposed.empty() || !Board().LinkPath.empty()) return proposed;
    // Only an unlinked board with a saved document reaches the search; with no match, the proposed
    // name stands even though no such file exists.
    const std::string existing = ExistingFileIgnoringCase(proposed);
    return existing.empty() ? proposed : existing;
}

// A path the layout file cannot store is refused before anything is read.
bool RefuseUnstorablePath(const std::string& path) {
    // An empty result means every character can be stored; otherwise the box names the character
    // and the caller treats the path as refused.
    const std::string character = FirstUnstorableCharacter(path);
    if (character.empty()) return false;
    Box("The path \"" + path + "\" holds the character \"" + character +
            "\", which a PCB file cannot store.  Rename the file or its folder and link it again.",
        platform::Icon::Warning);
    return true;
}

// The file error's text, a blank line, then the netlist reader's own account of why the file was
// not a valid netlist.
std::string NetlistFailureText(int16_t code, const std::string& path) {
    return GetFileErrorMessage(code, path) + "\r\n\r\n" + LastNetListError();
}

// The file dialog again and again until the user cancels ("") or picks a file whose path the layout
// file can store and that `read` reads (it reports its own failures).
template <class Read>
std::string ChooseFileThatReads(platform::FileDialogCall& dialog, Read read) {
    for (;;) {
        // An empty path is a cancel and ends the loop with "".
        const std::string path = platform::ShowFileDialog(dialog);
        if (path.empty()) return "";
        // The next round of the dialog opens on the file just refused, so the user can correct it
        // rather than browse again.
        dialog.fileName = path;
        // read runs only for a storable path; a false result from either test shows the dialog
        // again.
        if (!RefuseUnstorablePath(path) && read(path)) return path;
    }
}

}  // namespace

std::string FirstUnstorableCharacter(const std::string& path) {
    // One code per character of the path, with '?' where a character has no code; the loop walks
    // the UTF-8 text beside the codes to find which character that was.
    const std::vector<uint8_t> codes = TextToWindows1252(path);
    size_t pos = 0;
    for (uint8_t code : codes) {
        const auto lead = static_cast<uint8_t>(path[pos]);
        // The UTF-8 length from the lead byte: 0xCE gives 2, 0xE2 gives 3 and 0xF0 gives 4. A
        // stray continuation byte, or a byte from 0xF8 up, counts as one, so the walk still moves
        // on.
        const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
        const std::string character = path.substr(pos, length);
        // A '?' code is refused only when the character is not itself a question mark, so a path
        // holding a real '?' passes.
        if (code == '?' && character != "?") return character;
        pos += length;
        // Stops once the text is used up, so extra codes never index past the end of the path.
        if (pos >= path.size()) break;
    }
    return "";
}

int16_t GetLinkedFileType() {
    const BoardSettings& board = Board();
    if (board.LinkPath.empty()) return 0;
    // A stored non-zero type wins; a stored 0 with a path falls through to the extension.
    if (board.LinkType != 0) return board.LinkType;
    std::string extension = GetFileExtension(board.LinkPath);
    // The upper-casing is ASCII only, so "net", "Net" and "NET" all count; every other extension,
    // "txt" and "asc" included, is taken as a schematic.
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return extension == "NET" ? NetlistLinkType::OwnText : NetlistLinkType::Schematic;
}

void LinkSchematicToLayout() {
    StartCommand();
    platform::FileDialogCall dialog;
    dialog.title = "Select schematic to link to this PCB";
    dialog.defaultExt = "*.sch";
    dialog.filter = "*.sch|*.sch";
    dialog.fileName = ProposedSchematicName();
    // Each read attempt fills these counts through the lambda; after the loop they hold the counts
    // of the read that succeeded.
    int32_t errors = 0;
    int32_t warnings = 0;
    const std::string path = ChooseFileThatReads(dialog, [&](const std::string& chosen) {
        const int16_t code = ReadNetListFromSchematicFile(chosen, &errors, &warnings);
        // Each failed read gets its message before the dialog shows again.
        if (code != 0) ShowFileErrorMessage(code, chosen);
        return code == 0;
    });
    // A cancel leaves the link, its type and the modified flag as they were.
    if (path.empty()) return;
    // The new netlist numbers its nets afresh: a highlight of the old one would name another net.
    ClearNetHighlight();
    // The link and its type are stored only now, after a successful read. Marking the document
    // modified lets the link reach the layout file on the next save.
    Board().LinkPath = path;
    Board().LinkType = NetlistLinkType::Schematic;
    Document().Modified = kTrue;
    // With any error or warning, the problem report replaces the success box.
    if (errors != 0 || warnings != 0)
        ShowSchematicNetListProblems(errors, warnings);
    else
        Box("This PCB has been linked to the schematic \"" + path + "\"", platform::Icon::None);
}

void ImportNetlistFile() {
    StartCommand();
    // The type dialog starts from the stored type and may change it; a cancel there ends the
    // command before any file dialog.
    int16_t type = Board().LinkType;
    if (!ShowNetlistFileTypeFrm(&type)) return;
    platform::DoEvents();
    platform::FileDialogCall dialog;
    dialog.title = "Import netlist file to link to this PCB";
    dialog.defaultExt = "*.net";
    dialog.filter = "*.net|*.net|*.txt|*.txt|*.asc|*.asc";
    dialog.fileName = ProposedLinkName("NET");
    int32_t errors = 0;
    int32_t warnings = 0;
    const std::string path = ChooseFileThatReads(dialog, [&](const std::string& chosen) {
        const int16_t code = ReadNetListFromFile(chosen, type, &errors, &warnings);
        // Only an invalid netlist gets the reader's own explanation in a warning box; other
        // failures get the standard file message.
        if (code == FileError::NetlistNotValid)
            Box(NetlistFailureText(code, chosen), platform::Icon::Warning);
        else if (code != 0)
            ShowFileErrorMessage(code, chosen);
        return code == 0;
    });
    if (path.empty()) return;
    ClearNetHighlight();
    Board().LinkPath = path;
    // Stores the type chosen in the type dialog rather than one derived from the extension.
    Board().LinkType = type;
    Document().Modified = kTrue;
    // A problem report returns before the success box, so the pin-number warning only follows a
    // clean import.
    if (errors != 0 || warnings != 0) {
        ShowNetListFileProblems(errors, warnings);
        return;
    }
    Box("This PCB has been linked to the netlist \"" + path + "\"", platform::Icon::None);
    // When the note returns true, the key is stored and later clean imports skip the warning.
    if (GetDontShowAgain(kPinWarningSetting) == kFalse &&
        ShowDontShowAgainNote(
            "Warning:  The pin numbers for some schematic components may not match correctly with their PCB "
            "footprints!!!\r\n\r\nComponents such as diodes, transistors, and polarized capacitors do not have "
            "standardized pin numbers.  You must manually verify that the pin numbers assigned on the schematic "
            "correctly match the PCB footprints that you select for these types of components.  If they do not "
            "match, then the pin numbers on the schematic symbol or the PCB footprint should be revised."))
        SetDontShowAgain(kPinWarningSetting);
}

void UnlinkSchematicFromLayout() {
    CallSideToolbarHandler(0);
    // The highlight goes before the question, so it is gone even when the user cancels.
    ClearNetHighlight();
    platform::DoEvents();
    // The question names a schematic only for a schematic link; any other type is called a
    // netlist.
    const std::string lead = GetLinkedFileType() == NetlistLinkType::Schematic
                                 ? "No longer link this PCB file to the schematic \""
                                 : "No longer link this PCB file to the netlist \"";
    if (platform::MessageBox(lead + Board().LinkPath + "\"?", platform::ProgramName(), platform::Buttons::OkCancel,
                             platform::Icon::Question) == platform::Answer::Cancel)
        return;
    // Only the path is cleared. The stored type stays, but GetLinkedFileType reports 0 for an
    // empty path, and both link commands set the type again.
    Board().LinkPath.clear();
    ClearNetList();
    Document().Modified = kTrue;
}

// The menu command wraps RefreshLinkToSchematic with the same lead-in as unlink; the bare
// procedure clears no highlight and shows no box after a clean read.
void RefreshLinkToSchematicCommand() {
    CallSideToolbarHandler(0);
    ClearNetHighlight();
    platform::DoEvents();
    RefreshLinkToSchematic();
}

void RefreshLinkToSchematic() {
    if (Board().LinkPath.empty()) return;
    // A copy, because the failure paths below clear Board().LinkPath while their messages still
    // need the path.
    const std::string path = Board().LinkPath;
    const int16_t type = GetLinkedFileType();
    int32_t errors = 0;
    int32_t warnings = 0;
    // Schematic and netlist links alike are read through ReadNetListFromFile with the resolved
    // type.
    const int16_t code = ReadNetListFromFile(path, type, &errors, &warnings);
    const bool schematic = type == NetlistLinkType::Schematic;
    if (code == 0) {
        // Stores the type worked out from the extension, so a link kept without a type has one
        // from now on.
        Board().LinkType = type;
        if (errors != 0 || warnings != 0) {
            if (schematic)
                ShowSchematicNetListProblems(errors, warnings);
            else
                ShowNetListFileProblems(errors, warnings);
        } else {
            // A clean refresh reports on the status bar's info line rather than in a box.
            SetInfoLine((schematic ? "PCB linked to schematic:  " : "PCB linked to netlist:  ") + path);
        }
        return;
    }
    // A missing file drops the link: the path is cleared and the box points to the command that
    // links again. The document is not marked modified here.
    if (code == FileError::NotFound) {
        Box(std::string(schematic ? "This PCB file can not be linked to its schematic.  "
                                  : "This PCB file can not be linked to the netlist.  ") +
                GetFileErrorMessage(code, path) + "\r\n\r\n" +
                (schematic ? "Use the command \"Link schematic to PCB\" under the \"File\" menu."
                           : "Use the command \"Import netlist text file\" under the \"File\" menu."),
            platform::Icon::Warning);
        Board().LinkPath.clear();
        return;
    }
    // An invalid netlist also drops the link, with the reader's explanation in the box.
    if (code == FileError::NetlistNotValid) {
        Box("This PCB file can not be linked to the netlist.  " + NetlistFailureText(code, path),
            platform::Icon::Warning);
        Board().LinkPath.clear();
        return;
    }
    // Any other failure shows its message and keeps the link, so a later refresh reads the same
    // file again.
    ShowFileErrorMessage(code, path);
}

void EnableFileMenuLinkItems() {
    MainFrm* frame = MainWindow();
    if (frame == nullptr) return;
    QAction* unlink = frame->MenuItem("FileUnlinkPCBToSchematicMnu");
    QAction* refresh = frame->MenuItem("FileRefreshLinkToSchematicMnu");
    // Without both items, the captions and enabling are left untouched.
    if (unlink == nullptr || refresh == nullptr) return;
    const bool linked = !Board().LinkPath.empty();
    unlink->setEnabled(linked);
    refresh->setEnabled(linked);
    const int16_t type = GetLinkedFileType();
    // Type 0, the unlinked board, takes the schematic wording; both items are disabled in that
    // case anyway.
    const bool schematic = type == 0 || type == NetlistLinkType::Schematic;
    unlink->setText(schematic ? "Unlink schematic from PCB..." : "Unlink netlist file from PCB...");
    refresh->setText(schematic ? "&Refresh link to schematic" : "&Refresh link to netlist file");
}
