// The fixture of the transfer tests against hostile TLS peers (the awkward server with a certificate
// of its own, trusted through the settings, every time-out short) and what they look for in the
// server's log and in the custom files folder.
#pragma once

#include <QElapsedTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "ordering/ftp_client.h"
#include "platform/async_socket.h"
#include "tests/ordering/ftp_test_peers.h"
#include "tests/ordering/ordering_fixture.h"

namespace hostile {

namespace fs = std::filesystem;

// The time-out of every wait; a fault known at once must be reported far sooner.
inline constexpr int32_t kTimeout = 6;
inline constexpr qint64 kPromptMs = 3000;
// What the hostile peer injects (tests/ordering/ftp_awkward_server.py) carries this word.
inline const char* const kInjected = "INJECTED";
inline const std::string kHostError = "Error communicating with the host.";
inline const std::string kNotVerified =
    "The server could not be verified as the Tracemill server, so nothing was sent to it.";

inline int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// How often the server has logged the text, once it has logged it `count` times or 2 s have passed
// (the server logs from a process of its own).
inline int Logged(FtpServerProcess& server, const std::string& text, int count = 1) {
    QElapsedTimer clock;
    clock.start();
    while (Occurrences(server.Log(), text) < count && clock.elapsed() < 2000) platform::WaitForEvents(20);
    return Occurrences(server.Log(), text);
}

// Whether the server logged its attack (the log line is written before the attack).
inline bool Attacked(FtpServerProcess& server) {
    return Logged(server, "HOSTILE") > 0;
}

// Every file in the folder and below, by path.
inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    return files;
}

class HostilePeerTest : public OrderingTest {
   protected:
    void SetUp() override {
        OrderingTest::SetUp();
        fs::create_directory(root_.File("INFO"));
        fs::create_directory(root_.File("INCOMING"));
        WriteAll(root_.File("big.bin"), Pattern(200000));
        ASSERT_TRUE(MakeTestCertificate(certs_.Path(), "server", "DNS:localhost,IP:127.0.0.1", &pem_));
        for (auto [key, value] : {std::pair<std::string, std::string>{"OrderServerHost", "127.0.0.1"},
                                  {"OrderServerPauseSeconds", "0"},
                                  {"OrderServerRequireTls", "True"},
                                  {"OrderServerTrustedCertificateFile", pem_},
                                  {"OrderServerConnectTimeout", std::to_string(kTimeout)},
                                  {"OrderServerTransferTimeout", std::to_string(kTimeout)}})
            Setting(key, value);
    }
    static void Setting(const std::string& key, const std::string& value) {
        platform::SaveSetting("Tracemill", "Startup", key, value);
    }
    static int16_t Connect(const FtpServerProcess& server, const std::string& host = "127.0.0.1") {
        Setting("OrderServerPort", std::to_string(server.port()));
        return FTPConnect(host, "anonymous", "customer@example.com", kTimeout, "Connecting.");
    }
    // No box holds a byte of what the peer injected.
    void ExpectNothingInjectedInABox() {
        for (const auto& box : boxes_.Calls())
            EXPECT_EQ(box.text.find(kInjected), std::string::npos) << box.text;
    }
    // No file of the custom folder holds it either (an empty folder passes).
    void ExpectNothingInjectedInAFile() {
        for (const std::string& file : FilesIn(custom_.Path()))
            EXPECT_EQ(ReadAll(file).find(kInjected), std::string::npos) << file;
    }

    TempFolder root_;
    TempFolder certs_;
    std::string pem_;
};

}  // namespace hostile
