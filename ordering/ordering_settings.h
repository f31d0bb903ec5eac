// The configuration of board ordering that no dialog sets: the maker's file-transfer server, its
// login and time-outs, whether it must be spoken to over TLS, and the maker's web site and support
// address quoted in messages. Read from the settings store (section "Startup") at each use; a missing
// or unreadable value gives its default. Never holds anything of the customer's card.
#pragma once

#include <cstdint>
#include <string>

struct OrderingSettings {
    std::string OrderServerHost = "ftp.example.com";
    int32_t OrderServerPort = 21;
    std::string OrderServerUser = "anonymous";
    std::string OrderServerPassword = "customer@example.com";
    int32_t OrderServerConnectTimeout = 75;    // seconds, for connecting and logging off
    int32_t OrderServerTransferTimeout = 120;  // seconds, for each upload or download
    int32_t OrderServerPauseSeconds = 2;       // the pauses before connecting and around closing
    int16_t OrderServerRequireTls = -1;        // flag; off only when turned off on purpose
    std::string OrderServerTrustedCertificateFile;  // an extra trusted certificate (PEM), "" for none
    std::string MakerWebSiteHost = "www.example.com";
    std::string MakerSupportEmail = "support@example.com";
};

OrderingSettings GetOrderingSettings();
