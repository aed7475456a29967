/*
 * Fetches one address list and then starts a separate download for each screen that has an
 * address, without waiting between them. Start launches Load, and Load hands each address to
 * GameApi::GetTexture with a callback that sets the texture, so one failed picture does not hold
 * back the others.
 */
#include "online/UrlTexture.h"

#include "online/GameApi.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace qx::online {

using platform::HttpRequest;

namespace {
// A list of addresses is short; a longer reply is not one.
constexpr std::size_t kMaxListBytes = 64 * 1024;
}  // namespace

// Spaces are not trimmed: "a, b" gives "a" and " b".
std::vector<std::string> UrlTexture::Split(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return pieces;
        start = comma + 1;
    }
}

void UrlTexture::Start() { StartSequence(Load()); }

platform::Sequence UrlTexture::Load() {
    HttpRequest request = HttpRequest::Get(imageSource);
    request.SetMaxResponseBytes(kMaxListBytes);
    co_await request;
    if (!request.succeeded()) {
        platform::Log::Error("the picture list " + imageSource + " failed: " + request.error());
        co_return;
    }
    const std::vector<std::string> urls = Split(request.text());
    for (std::size_t i = 0; i < urls.size() && i < screens.size(); ++i) {
        platform::Ref<platform::Renderer> screen = screens[i];
        // Captures its own reference to the screen, not this component, and tests it when the
        // picture arrives, which may be much later.
        StartSequence(GameApi::GetTexture(urls[i], [screen](std::shared_ptr<platform::Texture2D> texture) {
            if (screen) screen->material()->SetMainTexture(std::move(texture));
        }));
    }
}

}  // namespace qx::online
