/*
 * Accepts a link only if it starts with http or https and holds no spaces or control characters,
 * then remembers it and passes it to the installed opener, or just logs it when there is none.
 */
#include "platform/core/ExternalUrl.h"

#include <cctype>

#include "platform/core/Log.h"

namespace qx::platform {
namespace {
struct State {
    ExternalUrl::Opener opener;
    std::string last;
};
State& S() {
    static State state;
    return state;
}
bool StartsWithIgnoreCase(const std::string& s, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i) {
        // Only the character from s is lowered, so the prefix itself must be given in lower case.
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool ExternalUrl::IsWebLink(const std::string& url) {
    if (!StartsWithIgnoreCase(url, "http://") && !StartsWithIgnoreCase(url, "https://")) return false;
    for (char c : url) {
        if (static_cast<unsigned char>(c) < 0x20 || c == ' ') return false;
    }
    return true;
}

bool ExternalUrl::Open(const std::string& url) {
    if (!IsWebLink(url)) {
        Log::Warning("not opening \"" + url + "\": only web links open in the browser");
        return false;
    }
    // Stored before the opener runs, so lastOpened reports the link even if opening fails.
    S().last = url;
    if (!S().opener) {
        Log::Info("would open " + url);
        return true;
    }
    return S().opener(url);
}

void ExternalUrl::SetOpener(Opener opener) { S().opener = std::move(opener); }

const std::string& ExternalUrl::lastOpened() { return S().last; }

}  // namespace qx::platform
