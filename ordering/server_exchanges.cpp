#include "ordering/server_exchanges.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/geometry.h"
#include "layout_document/program_roles.h"
#include "layout_document/safe_file_write.h"
#include "ordering/cost_rules.h"
#include "ordering/dialogs/transfer_window.h"
#include "ordering/ftp_client.h"
#include "ordering/order_clock.h"
#include "ordering/order_file.h"
#include "ordering/ordering_settings.h"
#include "ordering/pricing_file.h"
#include "platform/app_identity.h"
#include "platform/events.h"
#include "platform/message_box.h"

namespace {

const char* const kScriptRemote = "/INFO/MessagesFromServer.txt";
const char* const kScriptLocal = "MessagesFromServer.txt";
const char* const kPricingRemote = "/INFO/Pricing.dat";

// Every box of an exchange is shown out of the transfer window's way, which stays on top.
platform::Answer Box(const std::string& text, platform::Buttons buttons, platform::Icon icon) {
    platform::Answer answer = platform::Answer::Ok;
    ShowBoxWithTransferWindowHidden(
        [&] { answer = platform::MessageBox(text, platform::ProgramName(), buttons, icon); });
    return answer;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The first word (up to the first blank) and the trimmed rest.
void SplitFirstWord(const std::string& text, std::string* word, std::string* rest) {
    const size_t blank = text.find(' ');
    *word = text.substr(0, blank);
    *rest = blank == std::string::npos ? "" : Trim(text.substr(blank + 1));
}

// What an exchange needs of the settings and of the custom files folder, found before it connects.
// Neither is looked at again while the transfer window is up, so that no box of theirs (a settings file
// that has become unreadable, a custom folder that can no longer be made) comes under the window.
struct ExchangeSetup {
    OrderingSettings settings;
    std::string customFolder;
};
ExchangeSetup g_setup;

int16_t Connect(const std::string& hint) {
    g_setup = {GetOrderingSettings(), CallGetCustomFilesDirectory()};
    const OrderingSettings& s = g_setup.settings;
    const int16_t code = FTPConnect(s.OrderServerHost, s.OrderServerUser, s.OrderServerPassword,
                                    s.OrderServerConnectTimeout, "Connecting to the Tracemill server.");
    if (code != 0 && code != FtpCode::Cancelled) ShowServerConnectFailure(code, hint);
    return code;
}

int16_t LogOff() {
    return FTPLogOff("Closing connection to Tracemill server.", g_setup.settings.OrderServerConnectTimeout);
}

int32_t TransferTimeout() {
    return g_setup.settings.OrderServerTransferTimeout;
}

// A failed transfer: a fault of the local file in the disk's words, naming the file; anything else as
// the server's.
void ShowTransferFailure(int16_t code, const std::string& localPath) {
    if (code == FileError::CannotOpen || code == FileError::WriteFailed)
        ShowBoxWithTransferWindowHidden([&] { ShowFileErrorMessage(code, localPath); });
    else
        ShowServerCommunicationFailure(code);
}

// A download that failed. A fault of the local file (none could be made in the folder, or writing it
// failed) is told with the folder and the system's reason as they were noted, naming the file the
// download was to become (not a temporary file the person never made).
void ShowDownloadFailure(int16_t code, const std::string& temporary, const std::string& target) {
    const std::string noted = code == FileError::CannotOpen || code == FileError::WriteFailed
                                  ? DescribeNotedWriteFailureAs(temporary, target)
                                  : "";
    if (noted.empty()) {
        ShowTransferFailure(code, temporary);
        return;
    }
    Box(noted, platform::Buttons::Ok, platform::Icon::Warning);
    platform::DoEvents();
}

// Before the box of a failure found once the transfer went well: the transfer window, shown again
// after the box, no longer says "Done.".
void ClearTransferTexts() {
    SetTransferOperationText("");
    SetTransferStatusText("");
}

// A checked download that could not take the pricing file's place: the file and what stopped the
// writer, as the writer noted it (a folder or another user's link at the name, a read-only file, a
// full disk...), else the file routines' text of the code.
void ShowPricingReplaceFailure(int16_t code, const std::string& target) {
    const std::string noted = GetFileReplaceMessage(code, target);
    const std::string text = noted.empty() ? CallGetFileErrorMessage(code, target) : noted;
    Box(text, platform::Buttons::Ok, platform::Icon::Warning);
    platform::DoEvents();
}

// Removes a file of server bytes on every way out of the step that fetched it.
struct RemovedOnExit {
    const std::string& path;
    ~RemovedOnExit() { DeleteFileQuietly(path); }
};

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string UnescapeServerMessage(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size()) break;
        const char next = text[++i];
        if (next == 'n') out += '\n';
        if (next == '\\') out += '\\';
    }
    // A message is plain text of bounded length: no control characters besides the line break.
    std::string clean;
    for (char c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 32 && c != '\n') || u == 127) continue;
        clean += c;
    }
    if (clean.size() > kMaxServerMessageLength) {
        size_t cut = kMaxServerMessageLength;
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
        clean.resize(cut);
    }
    return clean;
}

bool RunServerMessageScript(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    const std::string today = FormatOrderDate(OrderNow());
    const std::string version = ProgramVersionDigits();
    while (std::getline(in, line)) {
        std::string command, argument;
        SplitFirstWord(Trim(line), &command, &argument);
        if (command == "ShowMsgOk" || command == "ShowMsgCancel" || command == "ShowMsgOkCancel") {
            const std::string message = UnescapeServerMessage(argument);
            HideTransferWindow(true);
            if (command == "ShowMsgOk") {
                Box(message, platform::Buttons::Ok, platform::Icon::Information);
            } else if (command == "ShowMsgCancel") {
                Box(message, platform::Buttons::Ok, platform::Icon::Warning);
                return true;
            } else if (Box(message, platform::Buttons::OkCancel, platform::Icon::Question) != platform::Answer::Ok) {
                return true;
            }
        } else if (command == "IfDateBetween" || command == "IfVersionBetween") {
            std::string first, rest, last, ignored;
            SplitFirstWord(argument, &first, &rest);
            SplitFirstWord(rest, &last, &ignored);
            const std::string& value = command == "IfDateBetween" ? today : version;
            if (!(first <= value && value <= last) && !std::getline(in, line)) break;
        }
    }
    return false;
}

int16_t ProcessServerMessages() {
    const std::string local = g_setup.customFolder + kScriptLocal;
    const RemovedOnExit removed{local};
    const int16_t code =
        FTPDownloadFile("Retrieving status from Tracemill.", kScriptRemote, local, TransferTimeout(), kMaxMessageScriptBytes);
    if (code == FtpCode::Cancelled) return code;
    if (code != 0) {
        ShowDownloadFailure(code, local, local);
        return code;
    }
    std::ifstream in(local, std::ios::binary);
    if (!in) return 0;
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    const bool ended = RunServerMessageScript(text.str());
    HideTransferWindow(false);
    platform::DoEvents();
    DeleteFileQuietly(local);
    if (ended) return LogOff() == FtpCode::Cancelled ? FtpCode::Cancelled : -1;
    return 0;
}

// Puts the checked download in the pricing file's place the way every file is saved: through a
// symbolic link, flushed to disk, then renamed over the old file, which stays whole on any failure. A
// failed write keeps the system's reason (WriteBytesToFile), which WriteFileSafely notes for the target,
// so that its message names the pricing file and says why.
int16_t ReplacePricingFile(const std::string& target, const std::string& download) {
    std::FILE* in = std::fopen(download.c_str(), "rb");
    if (in == nullptr) return FileError::CannotOpen;
    const int16_t code = WriteFileSafely(target, [in](BinaryFile& file) -> int16_t {
        uint8_t chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
            if (int16_t written = WriteBytesToFile(file, chunk, n)) return written;
        return std::ferror(in) != 0 ? FileError::CannotOpen : FileError::Ok;
    });
    std::fclose(in);
    return code;
}

int16_t DownloadPricingFile(bool reportInvalid) {
    const std::string folder = g_setup.customFolder;
    const std::string target = folder + "Pricing.dat";
    const std::string temporary = folder + "Pricing.tmp";
    DeleteFileQuietly(temporary);
    // What the server sent never stays beside the pricing file: it is copied in when valid, else dropped.
    const RemovedOnExit removed{temporary};
    const int16_t code = FTPDownloadFile("Downloading the current pricing file from Tracemill.", kPricingRemote,
                                         temporary, TransferTimeout(), kMaxPricingFileBytes);
    if (code == FtpCode::Cancelled) return code;
    if (code != 0) {
        ShowDownloadFailure(code, temporary, target);
        return code;
    }
    if (IsPricingFileValid(temporary) != 0) {
        const int16_t written = ReplacePricingFile(target, temporary);
        if (written == 0 || !reportInvalid) return 0;
        ClearTransferTexts();
        ShowPricingReplaceFailure(written, target);
        return written;
    }
    if (!reportInvalid) return 0;
    ClearTransferTexts();
    Box("The pricing file downloaded is not valid.  Try again later.", platform::Buttons::Ok, platform::Icon::None);
    return -1;
}

int16_t SubmitOrderToServer(const std::string& orderFilePath, const std::string& orderID) {
    // The order file holds the card: it is removed on every way out of the exchange.
    struct Remover {
        const std::string& path;
        ~Remover() { RemovePlotFile(path); }
    } remover{orderFilePath};
    if (int16_t code = Connect(UploadHint())) return code;
    if (int16_t code = ProcessServerMessages()) return code;
    if (int16_t code = DownloadPricingFile(false)) return code;
    const int16_t code = FTPUploadFile("Uploading the plot file to Tracemill server.", orderFilePath,
                                       UpperCase("incoming/" + orderID + "." + "PLT"), TransferTimeout());
    RemovePlotFile(orderFilePath);
    if (code == FtpCode::Cancelled) return code;
    if (code == FtpCode::UploadUnconfirmed) {
        const FTPSessionState& session = FtpSession();
        ShowOrderUnconfirmed(orderID, session.UploadGivenUp != 0  ? UnconfirmedOrder::DeletionUnconfirmed
                                      : session.UploadRefused != 0 ? UnconfirmedOrder::RefusalUndeleted
                                      : session.UploadTaken != 0   ? UnconfirmedOrder::CheckMissing
                                                                   : UnconfirmedOrder::AnswerMissing);
        return code;
    }
    if (code != 0) {
        ShowTransferFailure(code, orderFilePath);
        return code;
    }
    // The order is on the server: a cancel or failure while logging off changes nothing of that.
    LogOff();
    return 0;
}

int16_t TestServerConnection() {
    if (int16_t code = Connect(UploadHint())) return code;
    if (int16_t code = ProcessServerMessages()) return code;
    if (int16_t code = DownloadPricingFile(false)) return code;
    return LogOff() == FtpCode::Cancelled ? FtpCode::Cancelled : 0;
}

int16_t UpdatePricingFileFromServer() {
    if (int16_t code = Connect(PricingHint())) return code;
    if (int16_t code = DownloadPricingFile(true)) {
        // The connection is still open after an unusable download or a failed replacement: close it
        // before reporting back.
        if (IsTransferWindowLoaded()) LogOff();
        return code;
    }
    return LogOff() == FtpCode::Cancelled ? FtpCode::Cancelled : 0;
}

std::string UploadHint() {
    return "For more information and suggestions, see the online help topic:\n\"Tips if you have trouble submitting "
           "your order\".\n\nYou can also submit your order using a web browser.  To learn \nhow, visit:\nhttps://" +
           GetOrderingSettings().MakerWebSiteHost + "/submit";
}

std::string PricingHint() {
    return "For more information and suggestions, see the online help topic:\n\"Updating The Pricing File\".\n\nYou "
           "can also get the pricing file from the web.  To do so, you\nmust use \"Internet Explorer\", then visit "
           "the page:\nhttps://" +
           GetOrderingSettings().MakerWebSiteHost + "/pricing";
}

void ShowServerConnectFailure(int16_t code, const std::string& hint) {
    platform::DoEvents();
    Box("Failed to connect with the Tracemill server.\n\n" + GetFTPErrorText(code) + "\n\n" + hint,
        platform::Buttons::Ok, platform::Icon::Warning);
}

void ShowServerCommunicationFailure(int16_t code) {
    platform::DoEvents();
    Box("Failed to communicate with the Tracemill server.\n\n" + GetFTPErrorText(code) +
            "\n\nTry again later, or see the online help for more information and suggestions.",
        platform::Buttons::Ok, platform::Icon::Warning);
}

void ShowOrderUnconfirmed(const std::string& orderID, UnconfirmedOrder kind) {
    platform::DoEvents();
    std::string known;
    switch (kind) {
        case UnconfirmedOrder::AnswerMissing:
            known = "The whole order was sent to the Tracemill server, but the server's answer did not come.";
            break;
        case UnconfirmedOrder::CheckMissing:
            known = "The whole order was sent and the Tracemill server took it, but the order could not be "
                    "checked on the server afterwards.";
            break;
        case UnconfirmedOrder::DeletionUnconfirmed:
            known = "The sending ended early, after the whole order had already left this computer, and the "
                    "Tracemill server did not confirm that it deleted what it received.";
            break;
        case UnconfirmedOrder::RefusalUndeleted:
            known = "The whole order was sent to the Tracemill server, which then refused it, but the server did "
                    "not confirm that it deleted what it received, and it may still hold the whole order.";
            break;
    }
    Box("Your order may have reached Tracemill.\n\n" + known +
            "\n\nThis order has the identification number:\n         " +
            FormatOrderID(orderID) +
            "\nPlease write this number down.\n\nDo not order these boards again yet: first wait for the email "
            "from Tracemill that confirms this order, or write to " +
            GetOrderingSettings().MakerSupportEmail + " with the order number.",
        platform::Buttons::Ok, platform::Icon::Warning);
}

void ShowPlatingHelp() {
    platform::MessageBox(
        "The electronics industry is in the process of eliminating lead from all manufactured \nproducts because of "
        "the environmental hazards associated with lead.\n\nOur Production boards are available with a "
        "traditional tin/lead, or a lead-free solder \nplating.  Both types are easy to assemble and look great.  "
        "You will find our lead-free \nboards assemble very nicely using the same tin/lead solder that you are "
        "familiar with now, \nor you can use a lead-free solder.\n\nTracemill recommends transitioning to lead-free "
        "boards for all applications.",
        "Help:  Choosing solder plating", platform::Buttons::Ok, platform::Icon::None);
}

void ShowServiceNotSupportedMessage(int16_t serviceCode) {
    Box("The \"" + GetServiceName(serviceCode) + "\" option is not currently supported by Tracemill.  \n\nPlease "
        "check our website (" +
            GetOrderingSettings().MakerWebSiteHost +
            ") to learn about all of the manufacturing choices available and their specifications.",
        platform::Buttons::Ok, platform::Icon::Warning);
}
