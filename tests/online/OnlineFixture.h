#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LocalService.h"
#include "Secrets.h"
#include "Text.h"
#include "online/AccountManager.h"
#include "online/GameApi.h"
#include "online/GiveawayCodes.h"
#include "platform/codec/Base64.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"
#include "platform/storage/SettingsStore.h"
#include "save/DataLoader.h"
#include "support/HttpServer.h"
#include "support/World.h"

namespace qx::test {

// A fresh data folder for the game and a real game service (SQLite) on 127.0.0.1 that the game's
// settings point at, with nobody signed in.
class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousData_ = platform::Paths::DataFolder();
        platform::Paths::SetDataFolder(TempFolder("game"));
        platform::SettingsStore::Reload();
        platform::CredentialStore::Reset();
        online::AccountManager::SetUser(std::nullopt);
        online::GiveawayCodes::ReloadClaimedCodes();
        service = std::make_unique<server::LocalService>(server::OpenSqlite(TempFolder("server") + "/db.sqlite3"));
        platform::SettingsStore::SetString(online::GameApi::kBaseUrlKey, service->url());
    }
    void TearDown() override {
        online::AccountManager::SetUser(std::nullopt);
        world.reset();
        service.reset();
        platform::Paths::SetDataFolder(previousData_);
        platform::SettingsStore::Reload();
        platform::CredentialStore::Reset();
        online::GiveawayCodes::ReloadClaimedCodes();
    }

    // A new world in place of the old one (which goes first: one engine at a time).
    void NewWorld() {
        world.reset();
        world = std::make_unique<World>();
    }
    bool Until(const std::function<bool()>& done, int maxFrames = 3000) { return FrameUntil(*world, done, maxFrames); }
    // Runs frames until no request is in flight and every sequence waiting for one has resumed
    // (a request that finishes in the frame it was sent resumes its sequence one frame later),
    // including requests those sequences sent in turn.
    bool Settle() {
        auto& http = world->engine().GetOrAddModule<platform::HttpClient>();
        for (int round = 0; round < 20; ++round) {
            world->Frame();
            if (!Until([&] { return http.activeCount() == 0; })) return false;
            world->Frame();
            if (http.activeCount() == 0) return true;
        }
        return false;
    }
    // An account, signed in without the login page (its token made by the service itself).
    online::User SignIn(const std::string& name) {
        auto existing = service->store().FindUser(name);
        const std::int64_t id = existing ? existing->id : service->AddUser(name, "correct horse");
        const std::string token = server::NewToken();
        service->store().AddToken(server::TokenHash(token), id, server::UtcNow());
        online::User user{token, static_cast<std::int32_t>(id), name, name + "@example.org", server::UtcNow()};
        online::AccountManager::SetUser(user);
        return user;
    }
    void SignOut() { online::AccountManager::SetUser(std::nullopt); }

    // A save file as the game writes it, in the save folder; returns its path.
    static std::string WriteSave(const std::string& fileName, const std::string& version, const std::string& roomName,
                                 const std::string& icon = "", const std::string& content = R"({"items":[]})") {
        save_management::GameData header;
        header.version = version;
        header.roomName = roomName;
        header.coin = 250;
        header.icon = icon;
        save_management::DataLoader loader(platform::FileSystem::Join(platform::Paths::SaveFolder(), fileName), header);
        loader.Content = content;
        loader.WriteToFile();
        return loader.Path;
    }
    // An entry made straight in the service's store from a save file.
    std::int64_t AddEntry(std::int64_t authorId, const std::string& title, const std::string& version = "0.1.0",
                          const std::string& createdAt = "2024-05-01T10:00:00Z") {
        server::NewEntry e;
        e.authorId = authorId;
        e.title = title;
        e.version = version;
        e.createdAt = createdAt;
        e.file = "gzip";
        e.thumbnail = PngText(4);
        return service->store().AddEntry(e);
    }
    // A grey PNG picture, as bytes in a string (OnlineFixture.cpp: the picture codec's names
    // would clash with the interface's image in tests of the pages).
    static std::string PngText(int side, std::uint8_t shade = 90);

    std::unique_ptr<server::LocalService> service;
    std::unique_ptr<World> world = std::make_unique<World>();

private:
    std::string previousData_;
};

// Records what a component asked the interface to show.
struct Messages {
    std::vector<std::string> lines;
    platform::Subscription subscription;
    explicit Messages(platform::Event<const std::string&>& event)
        : subscription(event.Subscribe([this](const std::string& s) { lines.push_back(s); })) {}
};

}  // namespace qx::test
