// The file-transfer client: logs in to the maker's server, uploads and downloads files in image type
// over passive-mode data connections, and logs off. Speaks explicit TLS (AUTH TLS, then PBSZ 0 and
// PROT P) with the server's certificate checked on the control and every data connection, unless the
// setting turns TLS off on purpose; a data connection resumes the control connection's TLS session and
// starts its handshake once the server has answered the transfer command, and carries the file only
// through TLS: a byte before its handshake, a corrupt record or a stream cut without close_notify fails
// the transfer. An upload's last byte has gone only once the server's side has acknowledged every byte
// of its data connection; an upload given up before that is dropped and deleted on the server (a DELE
// once the server has answered it, if it opened a file for it), as is one the server refuses after
// every byte came (when that deletion is not confirmed, only a size the server gives that is smaller than
// the order's shows it cannot hold the order whole). Cancel once the whole upload went waits a few seconds more for the
// server's answer. Replies and socket events only set flags of FTPSessionState; the
// steps wait for them while events run, each wait bounded by a time-out from the last activity, and a
// fault of either connection ends the wait at once. Owns the session state and the two sockets, which
// live as long as the transfer window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace FtpCode {
constexpr int16_t Ok = 0;
constexpr int16_t Cancelled = 200;
constexpr int16_t SocketError = 201;
constexpr int16_t NotResponding = 202;
constexpr int16_t TimedOut = 203;
constexpr int16_t LoginFailed = 204;
constexpr int16_t HostNotFound = 205;
constexpr int16_t HostError = 206;
constexpr int16_t NoSuchFile = 207;
constexpr int16_t FileBusy = 208;
constexpr int16_t BadSyntax = 209;
constexpr int16_t NoConnection = 210;
constexpr int16_t NotVerified = 211;  // TLS refused or the server's certificate failed; nothing sent
// PBSZ or PROT refused after the login went over verified TLS: the data connections would be plain,
// so no file is sent.
constexpr int16_t TransfersNotProtected = 212;
// The file of extra trusted certificates the settings name cannot be read or holds no certificate, so
// no server could be verified; nothing was sent. Its text names the file.
constexpr int16_t TrustFileUnusable = 213;
// The server took the upload (226) but holds a different size under its name: the file was cut on the
// way, so the order was not placed (and the server was asked to delete what it kept).
constexpr int16_t UploadIncomplete = 214;
// Every byte of the upload reached the server (its side acknowledged them all) and its data connection
// was closed, but no answer came after it: the server's reply to the upload itself (226), or to the
// check that followed it. The connection was cut, closed (421 included) or fell silent, or the user
// pressed Cancel and no answer came in the few seconds after. The order may well have been placed;
// nothing was deleted.
// UploadTaken tells which of the two answers did not come. 215 also ends an upload given up before its
// last byte was acknowledged (UploadGivenUp) when every byte had left this computer all the same and the
// server did not confirm that it deleted what it kept. It ends too an upload the server refused once
// every byte had come (UploadRefused) when the deletion of what it kept was not confirmed and the server
// then gave no size smaller than the order's under the order's name: the whole size or more, a reply
// without a size (550, 502, 500 or any other: a server that denies SIZE as it denies DELE may hold the
// whole order), or no answer within that bound.
constexpr int16_t UploadUnconfirmed = 215;
}  // namespace FtpCode

struct FTPSessionState {
    int16_t CancelRequested = 0;
    std::string DisplayHost;
    std::string UserName;
    std::string Password;
    int32_t ErrorCode = 0;
    std::string CommandWord;  // the last command sent
    int16_t LoggedIn = 0;
    int16_t PassiveReady = 0;
    int16_t CommandDone = 0;
    int16_t DataConnected = 0;
    int16_t TransferType = 3;  // 3 none yet, 1 image
    int16_t UploadReady = 0;
    int16_t UploadTaken = 0;  // the server answered the last upload's end with 226 or 250
    // The server answered the last upload with a refusal (a reply of 400 or more but 421, the service
    // closing, which says nothing of the upload: like a closed connection, it is no answer). With 215 it
    // tells a refusal after every byte had come, an upload given up (UploadGivenUp) aside.
    int16_t UploadRefused = 0;
    // The last upload was given up before its last byte reached the server (Cancel, a time-out, a fault).
    int16_t UploadGivenUp = 0;
    // Every byte of the last upload had left this computer (sent by its system) when it was given up or
    // its end told.
    int16_t UploadLeftWhole = 0;
    int32_t ChunksSent = 0;
    int64_t ByteCount = 0;
    double LastActivity = 0;  // monotonic seconds
};

const FTPSessionState& FtpSession();

constexpr int32_t kUploadChunkBytes = 16384;

int16_t FTPConnect(const std::string& host, const std::string& user, const std::string& password,
                   int32_t timeout, const std::string& caption);
// The transfers end the connection on a fault of the local file too and return the file's code (101
// it cannot be opened or read, 104 it cannot be written, as the file errors number them). A download's
// failed write is noted with the system's reason for its path (NoteWriteOutcome), so that 104's message
// names the file and says why.
int16_t FTPUploadFile(const std::string& caption, const std::string& localPath, const std::string& remoteName,
                      int32_t timeout);
// Stops with 206 (and removes what arrived) once more than maxBytes arrive.
int16_t FTPDownloadFile(const std::string& caption, const std::string& remoteName,
                        const std::string& localPath, int32_t timeout, int64_t maxBytes);
int16_t FTPLogOff(const std::string& caption, int32_t timeout);
void HideTransferWindow(bool hide);
// Shows a box (the function shows it and returns once it is closed) out of the transfer window's way:
// the window stays on top of every window of the program, so while it is shown it is hidden for the box
// and shown again after it. Without the window on the screen (no connection, or hidden already for the
// boxes of the server's script) the box is simply shown.
void ShowBoxWithTransferWindowHidden(const std::function<void()>& showBox);
// 215's text says the server took the order only when the last upload was answered (UploadTaken), and
// that it refused it when it did (UploadRefused).
std::string GetFTPErrorText(int32_t code);
// The transfer window's Cancel: the next wait step returns 200. A press sooner than a second after the
// one before it is the same press (a double-click): it is not counted, and false says so.
bool RequestTransferCancel();
// For the tests of the second lock alone: false lets the client act on replies that come before the
// control connection's TLS as it would after it, so that only the refusal to send anything but AUTH TLS
// in the clear stands between a hostile server and the login.
void SetRepliesCheckedBeforeTls(bool checked);
