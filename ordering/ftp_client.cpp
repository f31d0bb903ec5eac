#include "ordering/ftp_client.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/program_roles.h"
#include "ordering/dialogs/transfer_window.h"
#include "ordering/ftp_replies.h"
#include "ordering/ordering_settings.h"
#include "platform/async_socket.h"
#include "platform/events.h"
#include "platform/locale_numbers.h"
#include "platform/timers.h"

namespace {

FTPSessionState g;
int32_t g_control = 0;
int32_t g_data = 0;
FtpReplyReader g_reader;
OrderingSettings g_settings;
bool g_tls = false;
bool g_dataSeen = false;  // the data connection of the current transfer came up
// The server took the login (230): a silence now is a time-out, not a dead server.
bool g_loginAccepted = false;
// With TLS the data connection's handshake starts once its TCP connection is up and the server has
// answered the transfer command (125 or 150), as servers expect: some drop a data connection that
// speaks before the command that uses it.
bool g_dataTcpUp = false;
bool g_transferAnswered = false;
// The fault of the current data connection (206, or 211 when its server was not verified), kept until
// the next data connection starts: it may come before the transfer command clears ErrorCode.
int16_t g_dataFault = 0;
// With TLS, a data connection the server closed before its handshake (having sent nothing): the server
// may well be about to say why (550, 450 ...), so the step yields to its reply for a short grace, and
// only a silence past it, or a reply that says the transfer went on, makes it 206. The moment of the
// close, 0 for none.
double g_dataClosedEarlyAt = 0;
constexpr double kReplyGraceSeconds = 2.0;
// The control connection's TLS is up. While TLS is required and it is not, the only reply acted on is
// the greeting and then the answer to AUTH, and nothing but "AUTH TLS" is ever sent.
bool g_controlProtected = false;
bool g_checkRepliesBeforeTls = true;
// Bytes that came after the 234 in its own arrival: nothing may precede the server's part of the
// handshake.
bool g_clearAfterAuth = false;
// The reply to SIZE after an upload: the stored size, or kSizeNotGiven for a refusal or a reply that
// gives no size.
constexpr int64_t kSizeNotGiven = -1;
int64_t g_storedSize = kSizeNotGiven;
// The current upload's command has gone, and its final reply (200 or more) has come.
bool g_storSent = false;
bool g_storAnswered = false;
// Plain bytes of the current upload handed to the data socket so far, and the most its progress has
// shown (it never steps back).
int64_t g_uploadQueued = 0;
int64_t g_uploadShown = 0;
// Cancel presses of this connection: a press during one of the waits that follow a give-up or a Cancel
// ends that wait at once. A press that comes sooner than kOnePressSeconds after the one before it is the
// same press (a double-click), and counts once.
int32_t g_cancelPresses = 0;
double g_lastPressAt = 0;
constexpr double kOnePressSeconds = 1.0;
// The current upload's file size, and its chunks handed to the data socket so far.
int64_t g_uploadSize = 0;
int32_t g_chunksQueued = 0;
// The reply to the DELE of an upload given up, 0 for none.
int32_t g_deleteReply = 0;
// After a give-up the client has already waited for the server: the connection then ends without the
// pauses that otherwise let a server see each step.
bool g_endWithoutPause = false;
// How long, in all, the client waits after an upload it gave up, or one the server refused after every
// byte, for the server's reply to it and then to the DELE of what the server kept: a busy server may
// answer the end of an upload many seconds late, and what it kept would stay there as an order.
constexpr double kDeleteUploadSeconds = 15.0;
// How long the server's answer to a whole upload is still awaited once Cancel was pressed: it may be on
// its way, and a connection closed now could cut the file short on a server still reading it.
constexpr double kAnswerAfterCancelSeconds = 5.0;
const char* const kDeletingStatus = "Asking the server to delete what it received...";
const char* const kAwaitingStoppedUploadStatus = "Waiting for the server's answer to the stopped upload...";
const char* const kWithdrawingOperation = "Withdrawing the unfinished upload from the server.";
const char* const kOrderSentStatus = "Order sent. Waiting for the server's answer...";
const char* const kCheckingStatus = "Checking the file on the server...";
// The most a step after a Cancel or give-up may take that only readies or checks what follows: letting a
// dropped data connection's handshake reach the server (a round trip or two on a connection that works),
// or, for an upload whose answer came after a Cancel, checking its size and deleting a cut copy, or
// deleting what the server kept of one it refused.
constexpr double kBriefStepSeconds = 3.0;
// The file the current download is written to, and its path: a failed write of it is noted with the
// system's reason for the path (NoteWriteFailure), so that its message names the file and says why (a
// file-size limit is no full disk).
std::FILE* g_download = nullptr;
std::string g_downloadPath;
int64_t g_downloadLimit = 0;

constexpr int32_t kWaitSliceMs = 20;

double Now() {
    return platform::MonotonicSeconds();
}

void Touch() {
    g.LastActivity = Now();
}

// Records a fault; the first one of a step stands, the rest follow from it (a server's 425 after the
// client refused the data connection's certificate must not hide that refusal).
void Fail(int32_t code) {
    if (g.ErrorCode == 0) g.ErrorCode = code;
}

// A fault of the data connection ends the transfer at once: 211 when its server was not verified (over
// TLS), 206 for anything else (refused, reset, bytes outside TLS, a corrupt record, a cut).
void OnDataSocketError(int32_t number) {
    if (number == platform::kSocketErrorClosedEarly && g_tls) {
        if (g_dataClosedEarlyAt == 0) g_dataClosedEarlyAt = Now();
        return;
    }
    const int16_t code =
        number == platform::kSocketErrorNotVerified && g_tls ? FtpCode::NotVerified : FtpCode::HostError;
    if (g_dataFault == 0) g_dataFault = code;
    Fail(code);
}

void YieldOnce() {
    platform::DoEvents();
}

platform::SocketTls ControlTls() {
    platform::SocketTls tls;
    tls.enabled = g_tls;
    tls.peerName = g.DisplayHost;
    tls.extraCaFile = g_settings.OrderServerTrustedCertificateFile;
    return tls;
}

// Servers refuse a data connection that does not resume the control connection's TLS session.
platform::SocketTls DataTls() {
    platform::SocketTls tls = ControlTls();
    tls.resumeSessionOf = g_control;
    return tls;
}

// A data connection closed before its handshake becomes the step's fault once the server's reply has
// had its grace, or when the reply says the transfer went on regardless.
void SettleEarlyDataClose(bool transferWentOn) {
    if (g_dataClosedEarlyAt == 0) return;
    if (!transferWentOn && Now() - g_dataClosedEarlyAt < kReplyGraceSeconds) return;
    g_dataClosedEarlyAt = 0;
    if (g_dataFault == 0) g_dataFault = FtpCode::HostError;
    Fail(FtpCode::HostError);
}

// Sends one command line; an argument may never carry a line end (it would start another command).
// While TLS is required and the control connection is still plain, nothing but AUTH TLS leaves (the
// login, above all, never goes out in the clear).
// False when it did not go.
bool SendFTPCommand(const std::string& text) {
    if (g_tls && !g_controlProtected && text != "AUTH TLS") {
        Fail(FtpCode::NotVerified);
        return false;
    }
    if (text.find_first_of("\r\n") != std::string::npos ||
        platform::AsyncSocketState(g_control) != platform::kSocketConnected ||
        !platform::SendAsyncSocketData(g_control, text + "\r\n")) {
        Fail(FtpCode::HostError);
        return false;
    }
    return true;
}

int16_t SendFTPData(const std::string& bytes) {
    if (platform::AsyncSocketState(g_data) != platform::kSocketConnected) return FtpCode::HostError;
    if (!platform::SendAsyncSocketData(g_data, bytes)) return FtpCode::HostError;
    g_uploadQueued += static_cast<int64_t>(bytes.size());
    ++g_chunksQueued;
    return 0;
}

void ShowProgress(const char* head, int64_t bytes) {
    SetTransferStatusText(head + platform::FormatDecimal(static_cast<double>(bytes) / 1000.0, 1) + "K");
}

// The count shown never goes back: what the server has taken is read off the bytes on their way, and a
// TLS record's few extra bytes among them make it a little less now and then. Once the upload is given
// up (or Cancel pressed) the window says what the client waits for instead.
void ShowUploadProgress(int64_t bytes) {
    if (g.UploadGivenUp != 0 || g.CancelRequested != 0) return;
    g_uploadShown = std::max(g_uploadShown, bytes);
    ShowProgress("Transmitting data to server: ", g_uploadShown);
}

// The upload's bytes the server has taken: those handed to the data socket less those its system has
// not yet acknowledged (a TLS record's few extra bytes make it a little less while any are on the way).
int64_t UploadBytesTaken(int64_t unacknowledged) {
    if (unacknowledged < 0) return g_uploadQueued;
    return std::max<int64_t>(0, g_uploadQueued - unacknowledged);
}

void ShowDownloadProgress(int64_t bytes) {
    ShowProgress("Receiving data from server: ", bytes);
}

void OnPassiveReply(const std::string& text) {
    std::string address;
    int32_t port = 0;
    const std::string peer = platform::AsyncSocketPeerAddress(g_control);
    // The data connection goes to the server already connected to: the reply's address is read (it
    // must parse) but never followed, so a reply cannot send the data elsewhere.
    if (!ParsePassiveReply(text, &address, &port) || peer.empty()) {
        Fail(FtpCode::HostError);
        return;
    }
    platform::CloseAsyncSocket(g_data);
    g_dataSeen = false;
    g_dataTcpUp = false;
    g_transferAnswered = false;
    g_dataFault = 0;
    g_dataClosedEarlyAt = 0;
    // With TLS the data connection is plain only until its handshake, during which the server says
    // nothing: a byte before it is a fault, never a part of the file.
    platform::SocketTls plainFirst;
    plainFirst.upgradeFollows = g_tls;
    if (!platform::ConnectAsyncSocket(g_data, peer, port, plainFirst)) {
        Fail(FtpCode::HostError);
        return;
    }
    g.PassiveReady = -1;
}

void StartDataTlsWhenDue() {
    if (!g_tls || !g_dataTcpUp || !g_transferAnswered) return;
    g_transferAnswered = false;
    // A refusal of the socket's own (bytes before the handshake) has been reported already.
    if (!platform::StartAsyncSocketTls(g_data, DataTls()))
        OnDataSocketError(platform::kSocketErrorNotVerified);
}

// Before the control connection's TLS (when it is required) only the greeting, as the first reply,
// and the answer to AUTH count: anything else ends the connect. False stops the reading.
bool ActOnReplyBeforeTls(int32_t code) {
    if (g.CommandWord.empty() && code == 220) {
        g.CommandWord = "AUTH";
        SendFTPCommand("AUTH TLS");
        return true;
    }
    if (g.CommandWord == "AUTH" && code == 234) {
        g.CommandWord = "TLS";  // the handshake starts once this arrival has been read
        return true;
    }
    Fail(FtpCode::NotVerified);
    return false;
}

// The replies to SIZE and DELE after an upload: each only ends its wait (a refused DELE is no fault).
bool ActOnCheckReply(int32_t code, const std::string& text) {
    if (g.CommandWord == "SIZE") g_storedSize = code == 213 ? ParseSizeReply(text) : kSizeNotGiven;
    if (g.CommandWord == "DELE") g_deleteReply = code;
    g.CommandDone = -1;
    return true;
}

// Acts on one reply; false stops the reading of this arrival.
bool ActOnReply(const FtpReplyLine& reply) {
    if (g.CommandWord == "TLS") {
        // A line after the 234, in the same arrival: the server spoke before its handshake.
        g_clearAfterAuth = true;
        return false;
    }
    const int32_t code = reply.code;
    if (code == 0) return true;
    if (g_tls && !g_controlProtected && g_checkRepliesBeforeTls) return ActOnReplyBeforeTls(code);
    if (g.CommandWord == "AUTH") {
        if (code != 234) {
            Fail(FtpCode::NotVerified);
            return false;
        }
        g.CommandWord = "TLS";
        return true;
    }
    if ((g.CommandWord == "SIZE" || g.CommandWord == "DELE") && code >= 200)
        return ActOnCheckReply(code, reply.text);
    if ((g.CommandWord == "PBSZ" || g.CommandWord == "PROT") && code >= 300) {
        Fail(FtpCode::TransfersNotProtected);
        return false;
    }
    if (g.CommandWord == "STOR" && code >= 200) g_storAnswered = true;
    if (code >= 400 && code != 421) g.UploadRefused = -1;
    switch (code) {
        case 125:
        case 150:
            if (g.CommandWord == "STOR" || g.CommandWord == "RETR") SettleEarlyDataClose(true);
            if (g.CommandWord == "STOR") g.UploadReady = -1;
            if (g.CommandWord == "STOR" || g.CommandWord == "RETR") {
                g_transferAnswered = true;
                StartDataTlsWhenDue();
            }
            return true;
        case 200:
            if (g.CommandWord == "TYPE") {
                g.CommandDone = -1;
            } else if (g.CommandWord == "PBSZ") {
                g.CommandWord = "PROT";
                SendFTPCommand("PROT P");
            } else if (g.CommandWord == "PROT") {
                SetTransferStatusText("Connected to: " + g.DisplayHost);
                g.LoggedIn = -1;
            }
            return true;
        case 220:
            if (!g.CommandWord.empty()) return true;  // only the greeting starts the login
            if (g_tls) {
                g.CommandWord = "AUTH";
                SendFTPCommand("AUTH TLS");
            } else {
                SetTransferStatusText("Logging in to: " + g.DisplayHost);
                g.CommandWord = "USER";
                SendFTPCommand("USER " + g.UserName);
            }
            return true;
        case 221:
            g.LoggedIn = 0;
            return true;
        case 226:
        case 250:
            if (g.CommandWord == "STOR" || g.CommandWord == "RETR") SettleEarlyDataClose(true);
            g.CommandDone = -1;
            return true;
        case 227:
            OnPassiveReply(reply.text);
            return g.ErrorCode == 0;
        case 230:
            g_loginAccepted = true;
            if (g_tls) {
                g.CommandWord = "PBSZ";
                SendFTPCommand("PBSZ 0");
            } else {
                SetTransferStatusText("Connected to: " + g.DisplayHost);
                g.LoggedIn = -1;
            }
            return true;
        case 331:
            g.CommandWord = "PASS";
            SendFTPCommand("PASS " + g.Password);
            return true;
        case 450:
            Fail(FtpCode::FileBusy);
            return true;
        case 500:
        case 501:
        case 502:
            Fail(FtpCode::BadSyntax);
            return true;
        case 530:
            Fail(FtpCode::LoginFailed);
            return true;
        case 550:
            Fail(FtpCode::NoSuchFile);
            return true;
        default:
            if (code >= 400) {
                Fail(FtpCode::HostError);
                return false;
            }
            return true;
    }
}

void ParseServerReplies() {
    const std::string arrival = platform::GetAsyncSocketData(g_control);
    // Nothing that comes with or after the 234 before the handshake may be read as coming from the
    // verified server.
    if (g.CommandWord == "TLS") {
        if (!arrival.empty()) Fail(FtpCode::NotVerified);
        return;
    }
    const bool framed = TakeReplyLines(&g_reader, arrival, ActOnReply);
    if (g.CommandWord != "TLS") {
        if (!framed) Fail(FtpCode::HostError);  // a line longer than any reply
        return;
    }
    // The 234 came: the handshake starts unless the server said more after it.
    const bool clear = g_clearAfterAuth || !framed || !g_reader.unfinished.empty();
    g_reader = FtpReplyReader{};
    if (clear || !platform::StartAsyncSocketTls(g_control, ControlTls())) Fail(FtpCode::NotVerified);
}

void OnControlEncrypted() {
    if (g.CommandWord != "TLS") return;
    g_controlProtected = true;
    SetTransferStatusText("Logging in to: " + g.DisplayHost);
    g.CommandWord = "USER";
    SendFTPCommand("USER " + g.UserName);
}

// The server ended the control connection: after QUIT that is the log-off (some servers close without
// their TLS close after 221); at any other step the exchange ends at once with that step's code.
void OnControlClosed() {
    if (g.CommandWord == "QUIT") {
        g.LoggedIn = 0;
        return;
    }
    Fail(g_loginAccepted ? FtpCode::HostError : FtpCode::NotResponding);
}

void OnControlSocketError(int32_t number) {
    if (g.CommandWord == "QUIT") return OnControlClosed();  // the session is over either way
    // Whatever ends the control connection's handshake, no login goes to that server.
    if (g.CommandWord == "TLS") return Fail(FtpCode::NotVerified);
    switch (number) {
        case platform::kSocketErrorTimedOut:
            Fail(FtpCode::TimedOut);
            break;
        case platform::kSocketErrorRefused:
        case platform::kSocketErrorHostNotFound:
            Fail(FtpCode::HostNotFound);
            break;
        case platform::kSocketErrorNoData:
            Fail(FtpCode::NotResponding);
            break;
        case platform::kSocketErrorNotVerified:
        case platform::kSocketErrorUnprotected:  // the server spoke before the handshake
            Fail(FtpCode::NotVerified);
            break;
        case platform::kSocketErrorCut:
            OnControlClosed();
            break;
        default:
            Fail(FtpCode::SocketError);
    }
}

void OnDataArrival() {
    const std::string data = platform::GetAsyncSocketData(g_data);
    // With TLS only a verified data connection carries the file (the socket hands nothing earlier).
    if (g_tls && !g_dataSeen) return;
    if (g.CommandWord != "RETR" || g_download == nullptr || g.ErrorCode != 0) return;
    if (g.ByteCount + static_cast<int64_t>(data.size()) > g_downloadLimit) {
        // Nothing more is read: the transfer is given up at its bound.
        platform::AbortAsyncSocket(g_data);
        Fail(FtpCode::HostError);
        return;
    }
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), g_download) != data.size()) {
        NoteWriteFailure(g_downloadPath, errno);
        Fail(FileError::WriteFailed);
        return;
    }
    g.ByteCount += static_cast<int64_t>(data.size());
    ShowDownloadProgress(g.ByteCount);
    Touch();
}

void CreateSockets() {
    platform::AsyncSocketEvents control;
    control.DataArrival = [](int32_t) { ParseServerReplies(); };
    control.Close = OnControlClosed;
    control.Error = [](int32_t number, const std::string&) { OnControlSocketError(number); };
    control.Encrypted = OnControlEncrypted;
    g_control = platform::CreateAsyncSocket(control);

    platform::AsyncSocketEvents data;
    // With TLS the data connection counts as up once its server is verified.
    const auto dataUp = [] {
        g.DataConnected = -1;
        g_dataSeen = true;
    };
    data.Connect = [dataUp] {
        if (!g_tls) return dataUp();
        g_dataTcpUp = true;
        StartDataTlsWhenDue();
    };
    data.Encrypted = dataUp;
    data.Close = [] { g.DataConnected = 0; };
    data.DataArrival = [](int32_t) { OnDataArrival(); };
    data.SendComplete = [] { ++g.ChunksSent; };
    data.SendProgress = [](int64_t, int64_t) {
        if (g.CommandWord != "STOR") return;
        ShowUploadProgress(UploadBytesTaken(platform::AsyncSocketUnacknowledgedBytes(g_data)));
        Touch();
    };
    data.Error = [](int32_t number, const std::string&) { OnDataSocketError(number); };
    g_data = platform::CreateAsyncSocket(data);
}

void ShowTransferWindow(bool show) {
    if (show) {
        CallEnableMainMenus(0);
        CreateSockets();
        LoadTransferWindow();
        YieldOnce();
    } else {
        platform::DestroyAsyncSocket(g_control);
        platform::DestroyAsyncSocket(g_data);
        g_control = g_data = 0;
        UnloadTransferWindow();
        CallEnableMainMenus(-1);
        YieldOnce();
    }
}

void CloseBothSockets() {
    platform::CloseAsyncSocket(g_control);
    platform::CloseAsyncSocket(g_data);
}

// Lets events run until the configured pause has passed since the last activity (none once a give-up
// has waited for the server).
void Pause() {
    if (g_endWithoutPause) return;
    while (Now() - g.LastActivity < g_settings.OrderServerPauseSeconds) platform::WaitForEvents(50);
}

void CloseFTPConnection() {
    Touch();
    Pause();
    CloseBothSockets();
    Touch();
    Pause();
    ShowTransferWindow(false);
}

void AbortFTPConnection() {
    YieldOnce();
    CloseBothSockets();
    CloseFTPConnection();
}

int16_t FTPWaitStep(int32_t timeout) {
    SettleEarlyDataClose(false);
    if (std::floor(Now() - g.LastActivity) > timeout) return FtpCode::TimedOut;
    if (g.ErrorCode != 0) return static_cast<int16_t>(g.ErrorCode);
    if (g.CancelRequested != 0) return FtpCode::Cancelled;
    platform::WaitForEvents(kWaitSliceMs);
    return 0;
}

int16_t WaitUntil(const std::function<bool()>& done, int32_t timeout) {
    for (;;) {
        if (done()) return 0;
        if (int16_t code = FTPWaitStep(timeout)) return code;
    }
}

// Waits while events run until the condition holds (true), or until the moment `until`, the control
// connection's end or a Cancel press after the `presses` counted (false). Faults, and the Cancel that led
// here, do not end it: it serves the steps that follow them.
bool WaitBriefly(const std::function<bool()>& done, double until, int32_t presses) {
    while (!done()) {
        if (Now() >= until || g_cancelPresses != presses ||
            platform::AsyncSocketState(g_control) != platform::kSocketConnected)
            return false;
        platform::WaitForEvents(kWaitSliceMs);
    }
    return true;
}

// The window tells what the client waits for, and Cancel can be pressed (again) to stop waiting; the
// presses counted so far.
int32_t StartWaitAfterGiveUp(const char* status) {
    g_endWithoutPause = true;
    SetTransferStatusText(status);
    EnableTransferCancel();
    return g_cancelPresses;
}

// Asks the server to delete the file the current upload wrote and waits for its reply until `until`;
// true when the server said it did.
bool DeleteUploadedFile(const std::string& remoteName, double until, int32_t presses) {
    SetTransferOperationText(kWithdrawingOperation);
    SetTransferStatusText(kDeletingStatus);
    g.CommandDone = 0;
    g.CommandWord = "DELE";
    g_deleteReply = 0;
    if (!SendFTPCommand("DELE " + remoteName)) return false;
    WaitBriefly([] { return g.CommandDone != 0; }, until, presses);
    return g_deleteReply >= 200 && g_deleteReply < 300;
}

// Over TLS the data connection's handshake is let reach the server first (it carries no byte of the
// file): some servers take a reset in the middle of their side of it as the end of the whole session and
// leave without a word, keeping the empty file they opened, which could then never be deleted. So a
// handshake under way, or due once the 150 comes, is let finish, and the client's last handshake bytes be
// acknowledged by the server's system (what came before a reset is still read there).
void LetDataHandshakeReachServer(double until, int32_t presses) {
    // The socket counts as connecting until its handshake is over.
    const auto dataUp = [] {
        const int16_t state = platform::AsyncSocketState(g_data);
        return state == platform::kSocketConnected || state == platform::kSocketConnecting;
    };
    if (!g_tls || !g_dataTcpUp || !dataUp()) return;
    until = std::min(until, Now() + kBriefStepSeconds);
    WaitBriefly([&dataUp] { return g.DataConnected != 0 || g_storAnswered || !dataUp(); }, until, presses);
    // Every byte on its way that is not a plain byte of the file counts as a handshake byte here: the
    // file's bytes grow by their records' few extra bytes, so once no more are on their way than the
    // file's plain bytes handed over, the handshake's are all acknowledged.
    WaitBriefly(
        [&dataUp] {
            const int64_t left = platform::AsyncSocketUnacknowledgedBytes(g_data);
            return g.DataConnected == 0 || !dataUp() || left < 0 || left <= g_uploadQueued;
        },
        until, presses);
}

// An upload given up before its last byte reached the server (Cancel, a time-out, a fault): the data
// connection is dropped, so nothing more goes out, and since a server may keep what came (many do,
// whatever ended the stream), the file it was writing is deleted once it has answered the upload, however
// late that answer comes within the bound. Only a file the server opened for this upload (its STOR had a
// 150 or 125) is deleted: an upload refused before that wrote nothing, and a file of that name is
// another's. A server that does not answer in time is not asked; Cancel pressed meanwhile ends the wait.
// Over TLS the data connection's handshake is let reach the server before the drop. True when the server
// holds nothing of the upload as far as the client can tell (it opened no file, or said it deleted it).
bool DropUnfinishedUpload(const std::string& remoteName) {
    g.UploadGivenUp = -1;
    // A STOR never sent, or refused before the server opened a file for it, left nothing to delete.
    const bool mayHaveKept = g_storSent && !(g_storAnswered && g.UploadReady == 0);
    if (!mayHaveKept) {
        platform::AbortAsyncSocket(g_data);
        return true;
    }
    SetTransferOperationText(kWithdrawingOperation);
    const int32_t presses = StartWaitAfterGiveUp(g_storAnswered ? kDeletingStatus : kAwaitingStoppedUploadStatus);
    const double until = Now() + kDeleteUploadSeconds;
    LetDataHandshakeReachServer(until, presses);
    // The drop discards what has not left this computer yet (in this program, its TLS layer or the
    // system's queue), so that never reaches the server; every byte sent may have. A data connection
    // already gone cannot tell, and counts as sent whole once every byte was handed to it.
    const bool allQueued = g_storSent && g_uploadQueued == g_uploadSize && g.ChunksSent >= g_chunksQueued;
    if (allQueued && platform::AsyncSocketUnsentBytes(g_data) <= 0) g.UploadLeftWhole = -1;
    platform::AbortAsyncSocket(g_data);
    if (!WaitBriefly([] { return g_storAnswered; }, until, presses)) return false;
    if (g.UploadReady == 0) return true;
    return DeleteUploadedFile(remoteName, until, presses);
}

// The server's answer to a whole upload, awaited once its data connection was closed: 0 for its 226 (or
// 250), a refusal's code, or 200 (Cancel), 203 or a fault's code when none came. Cancel pressed now
// cannot take the order back, nor may it cut it short (a server still reading the last bytes closes the
// file short when the control connection goes): the answer is given a few seconds more, and a 226 in that
// time places the order as ever. A second Cancel ends that wait.
int16_t AwaitAnswerToUpload(const std::string& caption, int32_t timeout) {
    const int16_t code = WaitUntil([] { return g.CommandDone != 0; }, timeout);
    if (code != FtpCode::Cancelled) return code;
    SetTransferOperationText(caption);  // the upload goes on to its answer
    const int32_t presses = StartWaitAfterGiveUp(kOrderSentStatus);
    WaitBriefly([] { return g.CommandDone != 0 || g.ErrorCode != 0; }, Now() + kAnswerAfterCancelSeconds,
                presses);
    if (g.ErrorCode != 0) return static_cast<int16_t>(g.ErrorCode);
    if (g.CommandDone == 0) return FtpCode::Cancelled;
    g.CancelRequested = 0;  // the answer came: a press that met it stops nothing more
    return 0;
}

// Ends the connection after a failed step and hands its code back.
int16_t EndConnection(int16_t code) {
    if (code == FtpCode::Cancelled)
        AbortFTPConnection();
    else
        CloseFTPConnection();
    return code;
}

int16_t FTPSetTransferType(int32_t timeout) {
    if (g.TransferType == 1) return 0;
    g.CommandDone = 0;
    g.ErrorCode = 0;
    g.CommandWord = "TYPE";
    SetTransferStatusText("Setting data type to binary...");
    SendFTPCommand("TYPE I");
    Touch();
    if (int16_t code = WaitUntil([] { return g.CommandDone != 0; }, timeout)) return code;
    g.TransferType = 1;
    return 0;
}

int16_t FTPEnterPassiveMode(int32_t timeout) {
    SetTransferStatusText("Setting protocol for data transfer...");
    g.PassiveReady = 0;
    g.ErrorCode = 0;
    g.CommandWord = "PASV";
    SendFTPCommand("PASV");
    g.DataConnected = 0;
    Touch();
    return WaitUntil([] { return g.PassiveReady != 0; }, timeout);
}

// Sends one of the commands that check an upload and waits for its reply, whatever it says.
int16_t SendCheckCommand(const char* word, const std::string& argument, int32_t timeout) {
    g.CommandDone = 0;
    g.ErrorCode = 0;
    g.CommandWord = word;
    SendFTPCommand(std::string(word) + " " + argument);
    Touch();
    return WaitUntil([] { return g.CommandDone != 0; }, timeout);
}

// The same until the moment `until` or a further Cancel press (Cancel counted so far does not end it);
// true when the reply came.
bool SendCheckCommandBriefly(const char* word, const std::string& argument, double until, int32_t presses) {
    g.CommandDone = 0;
    g.ErrorCode = 0;
    g.CommandWord = word;
    return SendFTPCommand(std::string(word) + " " + argument) &&
           WaitBriefly([] { return g.CommandDone != 0 || g.ErrorCode != 0; }, until, presses) && g.ErrorCode == 0;
}

// A 226 says only that the data connection ended: a stream cut on the way (a relay dropping the last
// record and the TLS close) ends it too, and some servers keep what came. So the server is asked the
// stored size (TYPE I is in force, so it counts bytes), and only a size it gives that differs from the
// file's means a cut copy, which is asked to go. A refusal, or a reply without a size, leaves the 226
// as the verdict (a server may lack SIZE, or move an incoming file away at once). A check without any
// reply, Cancel included, cannot take the order back: 215, and nothing is deleted. After a Cancel whose
// answer came all the same (`pressed`), the check and the deletion of a cut copy are given one brief
// while together, and a second press ends it.
int16_t CheckStoredSize(const std::string& remoteName, int64_t size, int32_t timeout, bool pressed) {
    SetTransferStatusText(kCheckingStatus);
    g_storedSize = kSizeNotGiven;
    if (pressed) {
        const int32_t presses = StartWaitAfterGiveUp(kCheckingStatus);
        const double until = Now() + kBriefStepSeconds;
        if (!SendCheckCommandBriefly("SIZE", remoteName, until, presses)) {
            EndConnection(FtpCode::Cancelled);
            return FtpCode::UploadUnconfirmed;
        }
        if (g_storedSize == kSizeNotGiven || g_storedSize == size) return 0;
        DeleteUploadedFile(remoteName, until, presses);  // confirmed or not, the order was not placed
        return EndConnection(FtpCode::UploadIncomplete);
    }
    if (int16_t code = SendCheckCommand("SIZE", remoteName, timeout)) {
        EndConnection(code);  // Cancel ends it at once, as anywhere
        return FtpCode::UploadUnconfirmed;
    }
    if (g_storedSize == kSizeNotGiven || g_storedSize == size) return 0;
    SendCheckCommand("DELE", remoteName, timeout);  // refused or not, the order was not placed
    return EndConnection(FtpCode::UploadIncomplete);
}

// An upload the server refused once every byte had come and its data connection was closed: what it
// kept all the same is deleted. Servers keep the whole file when only the TLS close of the upload was
// lost on its way, and an incoming folder often forbids deletion, so when the server does not confirm
// it the stored size is asked within the same bound. Only a size smaller than the order's shows that the
// server cannot hold the order whole: the refusal stands (false). Anything else means the order, card
// number and all, may stand there whole (true): the whole size or a larger one, no answer within the
// bound, and a reply that gives no size, whatever its code. A 550 to SIZE is no proof that no file is
// there: it is also what a server answers to a command it does not allow (vsftpd's upload-only folders
// deny DELE and SIZE alike with "550 Permission denied."), and a server that will not say what it holds
// may hold the whole order. A refusal that came after a press at "Order sent" has these steps bounded as
// that press's check is, and a second press ends them.
bool RefusedUploadMayStand(const std::string& remoteName, int64_t size) {
    const double until = Now() + (g_cancelPresses != 0 ? kBriefStepSeconds : kDeleteUploadSeconds);
    const int32_t presses = StartWaitAfterGiveUp(kDeletingStatus);
    if (DeleteUploadedFile(remoteName, until, presses)) return false;
    // A wait already over (run out, a second press, the connection gone) asks nothing more.
    if (Now() >= until || g_cancelPresses != presses) return true;
    SetTransferStatusText(kCheckingStatus);
    g_storedSize = kSizeNotGiven;
    if (!SendCheckCommandBriefly("SIZE", remoteName, until, presses)) return true;
    return g_storedSize == kSizeNotGiven || g_storedSize >= size;
}

void Done() {
    SetTransferOperationText("");
    SetTransferStatusText("Done.");
    YieldOnce();
}

void CloseDownload(bool keep, const std::string& path) {
    if (g_download != nullptr) {
        const bool written = std::fclose(g_download) == 0;
        const int error = errno;
        g_download = nullptr;
        if (!written && keep) {
            NoteWriteFailure(path, error);
            Fail(FileError::WriteFailed);
        }
    }
    if (!keep) DeleteFileQuietly(path);
}

}  // namespace

const FTPSessionState& FtpSession() {
    return g;
}

bool RequestTransferCancel() {
    const double now = Now();
    if (g_cancelPresses != 0 && now - g_lastPressAt < kOnePressSeconds) return false;
    g_lastPressAt = now;
    ++g_cancelPresses;
    g.CancelRequested = -1;
    return true;
}

void SetRepliesCheckedBeforeTls(bool checked) {
    g_checkRepliesBeforeTls = checked;
}

void HideTransferWindow(bool hide) {
    SetTransferWindowHidden(hide);
    YieldOnce();
}

void ShowBoxWithTransferWindowHidden(const std::function<void()>& showBox) {
    const bool shown = IsTransferWindowShown();
    if (shown) HideTransferWindow(true);
    showBox();
    if (shown) HideTransferWindow(false);
}

std::string GetFTPErrorText(int32_t code) {
    switch (code) {
        case FtpCode::Ok:
        case FtpCode::Cancelled:
            return "";
        case FtpCode::NotResponding:
            return "Your connection to the Internet is not working, or the remote server is not responding.";
        case FtpCode::TimedOut:
            return "Communication with the remote server timed out.";
        case FtpCode::LoginFailed:
            return "Logging on to the remote server failed.";
        case FtpCode::HostNotFound:
            return "Host server not found.";
        case FtpCode::HostError:
            return "Error communicating with the host.";
        case FtpCode::NoSuchFile:
            return "No such file or directory on host.";
        case FtpCode::FileBusy:
            return "File is unavailable or busy on host.";
        case FtpCode::BadSyntax:
            return "Command with invalid syntax sent to host.";
        case FtpCode::NoConnection:
            return "Your connection to your Internet service provider is not working.";
        case FtpCode::NotVerified:
            return "The server could not be verified as the Tracemill server, so nothing was sent to it.";
        case FtpCode::TransfersNotProtected:
            return "The remote server would not encrypt file transfers, so no file was sent to it.";
        case FtpCode::UploadIncomplete:
            return "The order did not arrive whole at the remote server, so it was not placed.";
        case FtpCode::UploadUnconfirmed:
            if (g.UploadGivenUp != 0)
                return "The sending ended early, after the whole order had left this computer, and the remote "
                       "server did not confirm that it deleted what it received, so the order may have been "
                       "placed.";
            if (g.UploadRefused != 0)
                return "The whole order was sent to the remote server, which refused it but did not confirm that it "
                       "deleted what it received, so the order may have been placed.";
            if (g.UploadTaken == 0)
                return "The whole order was sent to the remote server, but its answer did not come, so the order "
                       "may have been placed.";
            return "The remote server took the order, but it could not be checked there afterwards, so it may "
                   "have been placed.";
        case FtpCode::TrustFileUnusable:
            return "The trusted certificate file \"" + g_settings.OrderServerTrustedCertificateFile +
                   "\" cannot be read or holds no certificate, so the server could not be verified and "
                   "nothing was sent to it.";
        default:
            return "Unable to communicate with the remote server.";
    }
}

int16_t FTPConnect(const std::string& host, const std::string& user, const std::string& password,
                   int32_t timeout, const std::string& caption) {
    g_settings = GetOrderingSettings();
    g_tls = g_settings.OrderServerRequireTls != 0;
    // A local mistake known at once: no window, no pause, no connection.
    if (g_tls && !g_settings.OrderServerTrustedCertificateFile.empty() &&
        !platform::TrustedCertificatesReadable(g_settings.OrderServerTrustedCertificateFile))
        return FtpCode::TrustFileUnusable;
    g = FTPSessionState{};
    g_reader = FtpReplyReader{};
    g_loginAccepted = false;
    g_controlProtected = false;
    g_clearAfterAuth = false;
    g_dataClosedEarlyAt = 0;
    g_cancelPresses = 0;
    g_lastPressAt = 0;
    g_endWithoutPause = false;
    g.DisplayHost = host;
    g.UserName = user;
    g.Password = password;
    ShowTransferWindow(true);
    SetTransferOperationText(caption);
    SetTransferStatusText("Connecting to:  " + host);
    YieldOnce();

    CloseBothSockets();
    Touch();
    Pause();
    if (!platform::ConnectAsyncSocket(g_control, host, g_settings.OrderServerPort)) {
        CloseFTPConnection();
        return FtpCode::NoConnection;
    }
    SetTransferStatusText("Waiting for response from:  " + host);
    Touch();
    int16_t code = WaitUntil([] { return g.LoggedIn != 0; }, timeout);
    if (code == FtpCode::TimedOut && !g_loginAccepted) code = FtpCode::NotResponding;
    if (code != 0) return EndConnection(code);
    SetTransferStatusText("Connected.");
    return 0;
}

int16_t FTPUploadFile(const std::string& caption, const std::string& localPath, const std::string& remoteName,
                      int32_t timeout) {
    SetTransferOperationText(caption);
    YieldOnce();
    g_storSent = false;
    g_storAnswered = false;
    std::FILE* file = std::fopen(localPath.c_str(), "rb");
    if (file == nullptr) return EndConnection(FileError::CannotOpen);
    // Before the last byte has reached the server, the data connection is dropped, never closed in
    // order: a server must not take what went so far (or everything, queued before a Cancel) as the
    // whole order, and what it kept is deleted.
    // When every byte had left this computer and the server did not say it deleted what it kept, the
    // order may stand whole on the server: that is no cancellation but an order that may have been placed.
    const auto fail = [&](int16_t code) {
        if (file != nullptr) std::fclose(file);
        const bool nothingKept = DropUnfinishedUpload(remoteName);
        EndConnection(code);
        return !nothingKept && g.UploadLeftWhole != 0 ? FtpCode::UploadUnconfirmed : code;
    };
    g_uploadSize = std::fseek(file, 0, SEEK_END) == 0 ? static_cast<int64_t>(std::ftell(file)) : -1;
    std::rewind(file);
    if (int16_t code = FTPSetTransferType(timeout)) return fail(code);
    if (int16_t code = FTPEnterPassiveMode(timeout)) return fail(code);

    g.UploadReady = 0;
    g.UploadTaken = 0;
    g.UploadRefused = 0;
    g.UploadGivenUp = 0;
    g.UploadLeftWhole = 0;
    g_chunksQueued = 0;
    g.ChunksSent = 0;
    g.ByteCount = 0;
    g_uploadQueued = 0;
    g_uploadShown = 0;
    g.CommandDone = 0;
    g.ErrorCode = g_dataFault;
    ShowUploadProgress(0);
    g.CommandWord = "STOR";
    g_storSent = SendFTPCommand("STOR " + remoteName);
    Touch();
    // The first chunk goes once the server is ready and the data connection (verified, with TLS) is up.
    if (int16_t code = WaitUntil([] { return g.UploadReady != 0 && g.DataConnected != 0; }, timeout))
        return fail(code);

    std::string chunk(kUploadChunkBytes, '\0');
    int32_t chunks = 0;
    for (;;) {
        const size_t n = std::fread(chunk.data(), 1, chunk.size(), file);
        if (n == 0) break;
        if (int16_t code = SendFTPData(chunk.substr(0, n))) return fail(code);
        ++chunks;
        Touch();
        if (int16_t code = WaitUntil([chunks] { return g.ChunksSent >= chunks; }, timeout)) return fail(code);
        g.ByteCount += static_cast<int64_t>(n);
    }
    if (std::ferror(file) != 0) return fail(FileError::CannotOpen);
    std::fclose(file);
    file = nullptr;
    // Every byte is with this computer's system, but on a slow line most may still be on their way: the
    // upload goes on until the server's system has acknowledged them all, its progress counting what the
    // server has taken, and the time-out counting from the last byte it took, so that a slow but moving
    // upload never times out. A server that ends the data connection before that has not taken the order.
    int64_t unacknowledged = INT64_MAX;
    const auto allTaken = [&unacknowledged] {
        const int64_t left = platform::AsyncSocketUnacknowledgedBytes(g_data);
        if (left < 0 || g.DataConnected == 0) {
            Fail(FtpCode::HostError);
            return false;
        }
        if (left < unacknowledged) {
            unacknowledged = left;
            ShowUploadProgress(UploadBytesTaken(left));
            Touch();
        }
        return left == 0;
    };
    if (int16_t code = WaitUntil(allTaken, timeout)) return fail(code);
    // A fault of the data connection (or a refusal) that came with the last byte's acknowledgement: the
    // order did not go whole. A Cancel pressed by then stays a cancellation.
    if (g.ErrorCode != 0) return fail(static_cast<int16_t>(g.ErrorCode));
    if (g.CancelRequested != 0) return fail(FtpCode::Cancelled);
    g.UploadLeftWhole = -1;
    platform::CloseAsyncSocket(g_data);
    SetTransferStatusText(kOrderSentStatus);
    Touch();
    // The server holds every byte and the end of the file is told: it may hold the whole order now. Only
    // its refusal fails the upload, and what it kept all the same is deleted (the person will order
    // again), unless the server may still hold it whole (RefusedUploadMayStand); when no answer comes (a
    // cut or closed connection, a 421, a silence, Cancel) it cannot be called failed or cancelled: 215.
    if (int16_t code = AwaitAnswerToUpload(caption, timeout)) {
        const bool mayStand = g.UploadRefused == 0 || RefusedUploadMayStand(remoteName, g.ByteCount);
        EndConnection(code);
        return mayStand ? FtpCode::UploadUnconfirmed : code;
    }
    g.UploadTaken = -1;
    if (int16_t code = CheckStoredSize(remoteName, g.ByteCount, timeout, g_cancelPresses != 0)) return code;
    Done();
    return 0;
}

int16_t FTPDownloadFile(const std::string& caption, const std::string& remoteName,
                        const std::string& localPath, int32_t timeout, int64_t maxBytes) {
    SetTransferOperationText(caption);
    YieldOnce();
    DeleteFileQuietly(localPath);
    // Made new, never opened through whatever took the name after the deletion (a link put there by
    // someone else would have the server's bytes written wherever it points).
    const int fd = ::open(localPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    g_download = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (g_download == nullptr) {
        // No file could be made in the folder: the reason is noted, for the message to give.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        NoteWriteOutcome(localPath, {platform::FileReplaceStep::Open, std::strerror(error), error,
                                     std::filesystem::path(localPath).parent_path().string()});
        return EndConnection(FileError::CannotOpen);
    }
    g_downloadPath = localPath;
    g_downloadLimit = maxBytes;
    const auto fail = [&](int16_t code) {
        CloseDownload(false, localPath);
        return EndConnection(code);
    };
    if (int16_t code = FTPSetTransferType(timeout)) return fail(code);
    if (int16_t code = FTPEnterPassiveMode(timeout)) return fail(code);

    g.ByteCount = 0;
    ShowDownloadProgress(0);
    g.CommandDone = 0;
    g.ErrorCode = g_dataFault;
    g.CommandWord = "RETR";
    SendFTPCommand("RETR " + remoteName);
    Touch();
    if (int16_t code =
            WaitUntil([] { return g_dataSeen && g.DataConnected == 0 && g.CommandDone != 0; }, timeout))
        return fail(code);
    // "Done." only once the file is whole on the disk: a failed write ends the connection under the
    // status of the transfer.
    CloseDownload(true, localPath);
    platform::CloseAsyncSocket(g_data);
    if (g.ErrorCode != 0) return fail(static_cast<int16_t>(g.ErrorCode));
    Done();
    return 0;
}

int16_t FTPLogOff(const std::string& caption, int32_t timeout) {
    SetTransferOperationText(caption);
    SetTransferStatusText("Logging off server...");
    YieldOnce();
    g.ErrorCode = 0;
    g.CommandWord = "QUIT";
    SendFTPCommand("QUIT");
    Touch();
    if (int16_t code = WaitUntil([] { return g.LoggedIn == 0; }, timeout)) return EndConnection(code);
    CloseFTPConnection();
    return 0;
}
