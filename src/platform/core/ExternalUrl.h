#pragma once

#include <functional>
#include <string>

namespace qx::platform {

// Opens web links in the platform's browser. Only http and https links are opened; anything
// else (a file, a command) is refused. Headless, nothing opens: the link is only logged and
// remembered, which is what tests check. The window back end installs the real opener.
class ExternalUrl {
public:
    using Opener = std::function<bool(const std::string& url)>;

    // False when the link was refused or the opener failed.
    static bool Open(const std::string& url);
    static void SetOpener(Opener opener);
    // The last link accepted by Open.
    static const std::string& lastOpened();
    static bool IsWebLink(const std::string& url);
};

}  // namespace qx::platform
