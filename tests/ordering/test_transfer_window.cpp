// The transfer window shows each caption the server exchanges pass and each status text of the
// client whole, at the dialog font, and stays on the screen; ctest runs it again on a 1024 x 600
// screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <regex>
#include <string>
#include <vector>

#include "ordering/dialogs/transfer_window.h"
#include "ordering/ftp_client.h"
#include "ordering/ordering_settings.h"
#include "tests/support/file_bytes.h"
#include "tests/support/no_clipped_text.h"

namespace {

// The captions the exchanges hand to the client's connect, transfer and log-off steps, read from
// their source so that a caption added there is checked here too.
std::vector<std::string> ExchangeCaptions() {
    const std::string source = ReadFileBytes(std::string(TEST_SOURCE_DIR) + "/ordering/server_exchanges.cpp");
    const std::regex call(R"(FTP(Connect|UploadFile|DownloadFile|LogOff)\(([^;]*);)");
    const std::regex literal("\"([^\"]+)\"");
    std::vector<std::string> captions;
    for (auto c = std::sregex_iterator(source.begin(), source.end(), call); c != std::sregex_iterator();
         ++c) {
        const std::string arguments = (*c)[2].str();
        for (auto l = std::sregex_iterator(arguments.begin(), arguments.end(), literal);
             l != std::sregex_iterator(); ++l)
            captions.push_back((*l)[1].str());
    }
    return captions;
}

QWidget* TransferWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FTPFrm" && w->isVisible()) return w;
    return nullptr;
}

TEST(TransferWindowTexts, EveryCaptionAndStatusIsShownWholeOnTheScreen) {
    std::vector<std::string> operations = ExchangeCaptions();
    ASSERT_GE(operations.size(), 5u);
    operations.push_back("Terminating communication with server...");  // after Cancel
    operations.push_back("Withdrawing the unfinished upload from the server.");
    operations.push_back("");
    const std::string host = OrderingSettings{}.OrderServerHost;
    const std::string statuses[] = {"Connecting to:  " + host,
                                    "Waiting for response from:  " + host,
                                    "Logging in to: " + host,
                                    "Connected to: " + host,
                                    "Connected.",
                                    "Setting data type to binary...",
                                    "Setting protocol for data transfer...",
                                    "Transmitting data to server: 123456.7K",
                                    "Receiving data from server: 123456.7K",
                                    "Order sent. Waiting for the server's answer...",
                                    "Waiting for the server's answer to the stopped upload...",
                                    "Asking the server to delete what it received...",
                                    "Checking the file on the server...",
                                    "Logging off server...",
                                    "Waiting for command to finish...",
                                    "Done."};
    LoadTransferWindow();
    QApplication::processEvents();  // as the client yields once after showing it
    QWidget* window = TransferWindow();
    ASSERT_NE(window, nullptr);
    const QRect screen = window->screen()->availableGeometry();
    for (const std::string& operation : operations) {
        for (const std::string& status : statuses) {
            SCOPED_TRACE(operation + " / " + status);
            SetTransferOperationText(operation);
            SetTransferStatusText(status);
            QApplication::processEvents();
            ExpectNoClippedText(window);
            EXPECT_TRUE(screen.contains(window->frameGeometry()))
                << window->frameGeometry().width() << " x " << window->frameGeometry().height();
        }
    }
    UnloadTransferWindow();
}

// A box is never shown under the transfer window, which stays on top: the window is off the screen
// while the box is up and back after it, unless it was hidden already (the server script's boxes) or
// there is none.
TEST(TransferWindowBoxes, ABoxIsShownWithTheWindowOffTheScreen) {
    const struct {
        const char* name;
        bool loaded;
        bool hiddenBefore;
    } cases[] = {
        {"window on the screen", true, false},
        {"window hidden already", true, true},
        {"no window", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loaded) LoadTransferWindow();
        QApplication::processEvents();
        if (c.hiddenBefore) SetTransferWindowHidden(true);
        int shown = 0;
        bool onScreenAtBox = true;
        ShowBoxWithTransferWindowHidden([&] {
            ++shown;
            onScreenAtBox = TransferWindow() != nullptr;
        });
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(onScreenAtBox);
        EXPECT_EQ(TransferWindow() != nullptr, c.loaded && !c.hiddenBefore);
        EXPECT_EQ(IsTransferWindowLoaded(), c.loaded);
        UnloadTransferWindow();
    }
}

}  // namespace
