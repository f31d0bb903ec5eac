// The three exchanges with the maker's server (upload of an order, test of the ordering road, pricing
// update), the server's message script they run, the pricing download, and the boxes that report a
// failed exchange plus two boxes of the service pages. Each exchange returns 0, 200 (cancelled), -1
// (ended by the script or, in the pricing update, an unusable download) or a transfer code after its
// box. No state beyond the files of one exchange, which are removed when it ends.
#pragma once

#include <cstdint>
#include <string>

// Bounds of what the server may send: the script and a message of it (the pricing file's bound is
// the pricing file's own, kMaxPricingFileBytes).
constexpr int64_t kMaxMessageScriptBytes = 64 * 1024;
constexpr size_t kMaxServerMessageLength = 2000;

// Uploads the order file and removes it (and its private folder) on every way out.
int16_t SubmitOrderToServer(const std::string& orderFilePath, const std::string& orderID);
int16_t TestServerConnection();
int16_t UpdatePricingFileFromServer();
// Steps of an exchange, on its connection: they use the settings and the custom files folder the
// exchange found before it connected.
int16_t ProcessServerMessages();
int16_t DownloadPricingFile(bool reportInvalid);
// Replaces the custom folder's pricing file `target` with the checked download, as every file is saved
// (WriteFileSafely): 0, or the file routines' code, a failed write's reason noted for the target.
int16_t ReplacePricingFile(const std::string& target, const std::string& download);

// Runs a script's text; true when it ended the exchange (ShowMsgCancel, or Cancel in ShowMsgOkCancel).
bool RunServerMessageScript(const std::string& script);
// Backslash escapes resolved, then every control character but the line feed dropped and the text cut
// to kMaxServerMessageLength characters.
std::string UnescapeServerMessage(const std::string& text);

void ShowServerConnectFailure(int16_t code, const std::string& hint);
void ShowServerCommunicationFailure(int16_t code);
// What is known of an order that may have been placed (215).
enum class UnconfirmedOrder {
    AnswerMissing,        // every byte went, but the server's answer to the upload did not come
    CheckMissing,         // the server took the order (226), but it could not be checked there
    DeletionUnconfirmed,  // the upload ended early (Cancel, a time-out, a fault) after every byte had
                          // left, and the server did not confirm that it deleted what it kept
    RefusalUndeleted,     // every byte went and the server refused the order, but did not confirm that it
                          // deleted what it kept, and may hold it whole
};
// After 215: the order may have been placed; the box names it and says to wait for the maker's word
// before ordering again, with what is known of it.
void ShowOrderUnconfirmed(const std::string& orderID, UnconfirmedOrder known);
std::string UploadHint();
std::string PricingHint();
void ShowPlatingHelp();
void ShowServiceNotSupportedMessage(int16_t serviceCode);
