#include "app/commands/OnlineCommands.h"

#include <chrono>
#include <string>

#include "app/console/Console.h"
#include "content/menu/online/Gallery.h"
#include "online/AccountManager.h"
#include "online/GalleryList.h"
#include "online/GameApi.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Find.h"
#include "platform/ui/Text.h"

namespace qx::app {

using namespace qx::platform;
using online::AccountManager;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Wall-clock time a script waits for the service at most.
constexpr auto kMaxWait = std::chrono::seconds(30);

void Step(CommandContext& c) { c.console().host().AdvanceGame(kFrame, kFrame); }

// Frames until no request is in flight and the sequences that waited for one have resumed; a
// request's sequence may send the next one a frame later, so quiet must hold for two frames.
void OnlineWait(CommandContext& c) {
    HttpClient& http = HttpClient::Current();
    const auto deadline = std::chrono::steady_clock::now() + kMaxWait;
    int quiet = 0;
    while (quiet < 2) {
        if (std::chrono::steady_clock::now() > deadline) c.Fail("the web service did not answer in time");
        http.WaitForActivity(10);
        Step(c);
        quiet = http.activeCount() == 0 ? quiet + 1 : 0;
    }
}

void Account(CommandContext& c) {
    const AccountManager* manager = AccountManager::Instance();
    if (const auto& user = AccountManager::User()) c.Print("signed in " + user->username);
    else if (manager && manager->isLoading) c.Print("checking");
    else c.Print("signed out");
}

void GalleryRows(CommandContext& c) {
    online::Gallery* gallery = FindObjectOfType<online::Gallery>(true);
    if (!gallery || !gallery->list) c.Fail("no gallery is open");
    const online::GalleryList& list = *gallery->list;
    if (list.loading) c.Fail("the gallery is still loading: wait for it (online wait)");
    if (!list.failure.empty()) c.Fail(list.failure);
    c.Print("page " + list.pageText + list.totalPagesText);
    for (const online::SaveInfo& row : list.rows)
        c.Print(row.title + " | " + row.authorName + " | " + std::to_string(row.downloads));
}

void Server(CommandContext& c) { c.Print(online::GameApi::baseUrl()); }

}  // namespace

void RegisterOnlineCommands(Console& console) {
    console.Register("online wait", OnlineWait, "online wait");
    console.Register("account", Account, "account");
    console.Register("gallery", GalleryRows, "gallery");
    console.Register("server", Server, "server");
}

}  // namespace qx::app
