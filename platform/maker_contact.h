// The publisher's web site and support address that the About box and the ordering messages quote:
// "MakerWebSiteHost" and "MakerSupportEmail" of section "Startup" of the layout program's settings
// store, read at each use; a missing or blank value gives the default.
#pragma once

#include <string>

namespace platform {

struct MakerContact {
    std::string WebSiteHost = "www.example.com";
    std::string SupportEmail = "support@example.com";
};

MakerContact GetMakerContact();

}  // namespace platform
