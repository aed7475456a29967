/*
 * Drives the account manager against a test service through password login, the check of a stored
 * token, logout and avatar loading, and also covers the API's addresses and compression. A sign-in
 * has two stages: the token is stored when the login reply arrives, while the user is set only
 * after the account check and its delay. Tests therefore call Settle() to finish the requests and
 * then advance the world's clock. CredentialStore, SettingsStore and AccountManager::User() are
 * reached statically, so they carry state from one manager to the next within a test.
 */
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "platform/render/Texture2D.h"

using namespace qx::online;
using namespace qx::platform;
using qx::test::Messages;

namespace {

// Collects the manager's page requests, so tests can check which pages it closes or opens without
// a real menu.
class Accounts : public qx::test::OnlineTest {
protected:
    // Returns before a frame has run, so the caller can subscribe or store a token before the
    // manager starts. The 2x2 default avatar is easy to tell from the 64 pixel wide one that is
    // downloaded.
    AccountManager& Manager() {
        auto& m = world->Add<AccountManager>("Account");
        m.defaultAvatar = Texture2D::Create(2, 2);
        return m;
    }
    int backs = 0;
    std::vector<std::string> menus;
    void Watch(AccountManager& m) {
        subscriptions.push_back(m.BackRequested.Subscribe([this] { ++backs; }));
        subscriptions.push_back(m.MenuRequested.Subscribe([this](const std::string& s) { menus.push_back(s); }));
    }
    // Declared last and so destroyed first: the handlers write to the two members above.
    std::vector<Subscription> subscriptions;
};

}  // namespace

TEST_F(Accounts, LoginStoresTheTokenAndSignsInFiveSecondsAfterTheCheck) {
    const auto id = service->AddUser("Ada", "correct horse", "ada@example.org");
    LogRecorder log;
    auto& m = Manager();
    Watch(m);
    world->Frame();
    m.Login("Ada", "correct horse");
    EXPECT_TRUE(m.loadingVisible);
    ASSERT_TRUE(Until([&] { return backs == 1; }));  // the login page closes at once
    EXPECT_FALSE(m.loadingVisible);
    auto token = CredentialStore::Get(AccountManager::kTokenKey);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->size(), 64u);
    EXPECT_TRUE(m.isLoading);
    EXPECT_FALSE(m.loginInteractable);

    ASSERT_TRUE(Settle());  // the account check's reply is in; the 5 seconds start now
    // Recording starts only now, so the list holds just what is shown while the check is waiting.
    Messages messages(m.MessageShown);
    // The two advances straddle the limit: 4.9 seconds is still waiting, 4.9 + 0.2 = 5.1 is past
    // it.
    world->Advance(AccountManager::kCheckDelay - 0.1);
    EXPECT_TRUE(m.isLoading);
    EXPECT_FALSE(m.Ready());
    EXPECT_EQ(messages.lines, std::vector<std::string>{AccountManager::kWaitMessage});
    m.OpenAccountMenu();
    EXPECT_TRUE(menus.empty());
    world->Advance(0.2);
    EXPECT_FALSE(m.isLoading);
    EXPECT_TRUE(m.loginInteractable);
    ASSERT_TRUE(AccountManager::User());
    EXPECT_EQ(AccountManager::User()->token, *token);
    EXPECT_EQ(AccountManager::User()->userId, id);
    EXPECT_EQ(m.mainUsernameText, "Ada");
    EXPECT_EQ(m.displayText, "Ada");
    EXPECT_EQ(m.emailText, "ada@example.org");
    EXPECT_EQ(m.registrationDateText, DateTime::Parse(AccountManager::User()->registrationDate)->ToShortDateString());
    EXPECT_TRUE(m.Ready());
    m.OpenAccountMenu();
    EXPECT_EQ(menus, std::vector<std::string>{"Manage"});

    // The avatar arrives on both pictures.
    ASSERT_TRUE(Until([&] { return m.avatar && m.avatar->width() == 64; }));
    EXPECT_EQ(m.mainAvatar, m.avatar);
    // The recorder was created before the login, so this covers the log of the login, the check
    // and the avatar download.
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(*token), std::string::npos) << line.text;
}

TEST_F(Accounts, ARejectedLoginShowsTheServersWordsAndClearsThePassword) {
    service->AddUser("Ada", "correct horse");
    auto& m = Manager();
    Watch(m);
    Messages messages(m.MessageShown);
    int cleared = 0;
    auto sub = m.PasswordCleared.Subscribe([&] { ++cleared; });
    world->Frame();
    // Both calls leave one field empty. The counts further down, one message and one clearing,
    // also prove that these two attempts raised nothing.
    m.Login("Ada", "");
    m.Login("", "correct horse");
    EXPECT_FALSE(m.loadingVisible);  // an empty field: nothing happens
    m.Login("Ada", "wrong horse");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(messages.lines, std::vector<std::string>{"Wrong user name or password."});
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(backs, 0);
    EXPECT_FALSE(CredentialStore::Get(AccountManager::kTokenKey));
    EXPECT_FALSE(AccountManager::User());
    EXPECT_FALSE(m.loadingVisible);
}

TEST_F(Accounts, AnUnreachableServerFailsTheLoginWithTheClientsError) {
    SettingsStore::SetString(GameApi::kBaseUrlKey, "http://127.0.0.1:" + std::to_string(qx::test::UnusedPort()));
    auto& m = Manager();
    Messages messages(m.MessageShown);
    world->Frame();
    m.Login("Ada", "correct horse");
    ASSERT_TRUE(Settle());
    // The wording belongs to the HTTP client, so only a single, non-empty message is required.
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_FALSE(messages.lines[0].empty());
    EXPECT_FALSE(AccountManager::User());
}

TEST_F(Accounts, AStoredTokenThatFailsAtStartEndsTheSignIn) {
    struct Case {
        const char* what;
        bool unreachable;
    } cases[] = {{"rejected", false}, {"no network", true}};
    for (const Case& c : cases) {
        // A new world for each case makes a new manager start and check the token again.
        NewWorld();
        SettingsStore::SetString(GameApi::kBaseUrlKey,
                                 c.unreachable ? "http://127.0.0.1:" + std::to_string(qx::test::UnusedPort()) : service->url());
        // Has to be stored before the first frame, because the manager looks for a token when it
        // starts.
        CredentialStore::Set(AccountManager::kTokenKey, "not-a-valid-token");
        LogRecorder log;
        auto& m = Manager();
        world->Frame();
        EXPECT_TRUE(m.isLoading) << c.what;
        ASSERT_TRUE(Settle());
        world->Advance(AccountManager::kCheckDelay + 0.1);
        EXPECT_FALSE(m.isLoading) << c.what;
        EXPECT_FALSE(AccountManager::User()) << c.what;
        EXPECT_FALSE(CredentialStore::Get(AccountManager::kTokenKey)) << c.what;
        // The recorder is created inside the loop, so the count begins at zero for each case.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
        EXPECT_FALSE(log.Contains("not-a-valid-token"));
    }
}

TEST_F(Accounts, AStoredTokenSignsInAtStartAndLogoutAbandonsACheck) {
    auto& first = Manager();
    // Signing in and out again yields a token the service still accepts, which is then stored by
    // hand as if left from an earlier run.
    const User user = SignIn("Ada");
    SignOut();
    CredentialStore::Set(AccountManager::kTokenKey, user.token);
    world->Frame();
    ASSERT_TRUE(Settle());
    world->Advance(AccountManager::kCheckDelay + 0.1);
    ASSERT_TRUE(AccountManager::User());
    EXPECT_EQ(AccountManager::User()->username, "Ada");

    // The next menu scene shows the same user without asking the server again.
    Destroy(&first.gameObject());
    // Lets the destruction finish before the second manager is added.
    world->Frame();
    auto& second = Manager();
    world->Frame();
    // Neither Settle() nor Advance() ran for this manager, so the name can only come from the user
    // already held.
    EXPECT_EQ(second.mainUsernameText, "Ada");

    // A new check, abandoned by signing out.
    SignOut();
    NewWorld();
    auto& third = Manager();
    Watch(third);
    // Nothing stores a token again in this part; the check that starts here runs on the one set
    // near the top.
    world->Frame();
    EXPECT_TRUE(third.isLoading);
    third.Logout();
    EXPECT_FALSE(third.isLoading);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(third.mainUsernameText, "Login");
    EXPECT_EQ(third.mainAvatar, third.defaultAvatar);
    EXPECT_FALSE(CredentialStore::Get(AccountManager::kTokenKey));
    // Runs past the whole delay, so a check that survived the logout would have signed the user in
    // by now.
    world->Advance(AccountManager::kCheckDelay + 1);
    EXPECT_FALSE(AccountManager::User());
    EXPECT_FALSE(third.Ready());
    // A single request, although both Logout() and Ready() were called.
    EXPECT_EQ(menus, std::vector<std::string>{"Login"});
}

TEST_F(Accounts, AvatarAddressesAndAFailedPictureKeepsTheOldOne) {
    const std::string base = service->url() + "/user/avatars/";
    EXPECT_EQ(AccountManager::GetAvatarUrlById(""), base);
    EXPECT_EQ(AccountManager::GetAvatarUrlById(42), base + "42");
    // Three pixels wide as a marker: the callback would replace it, so an unchanged width shows
    // that the callback did not deliver another picture.
    std::shared_ptr<Texture2D> picture = Texture2D::Create(3, 3);
    LogRecorder log;
    auto& host = world->Add<AccountManager>("Host");
    world->Frame();
    host.StartSequence(GameApi::GetTexture(AccountManager::GetAvatarUrlById(""), [&](std::shared_ptr<Texture2D> t) { picture = t; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(picture->width(), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(Accounts, CompressThenDecompressGivesBackTheBytes) {
    // Covers empty, short and long, highly repetitive input; even the empty one packs to at least
    // 20 bytes.
    for (const std::string& text : {std::string(), std::string("room"), std::string(100000, 'x')}) {
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        auto packed = GameApi::Compress(bytes);
        EXPECT_GE(packed.size(), 20u);
        EXPECT_EQ(GameApi::Decompress(packed), bytes);
    }
    // Input that is not packed data must throw instead of returning bytes.
    EXPECT_THROW(GameApi::Decompress({1, 2, 3}), DecodeError);
}

TEST_F(Accounts, AddressesComeFromTheSettings) {
    SettingsStore::SetString(GameApi::kBaseUrlKey, "https://example.org/api/");
    // The trailing slash is dropped, so appending "/giveaway" gives one slash and not two.
    EXPECT_EQ(GameApi::baseUrl(), "https://example.org/api");
    EXPECT_EQ(GameApi::giveawayUrl(), "https://example.org/api/giveaway");
    // An address of its own takes precedence over the one derived from the base.
    SettingsStore::SetString(GameApi::kGiveawayUrlKey, "http://codes.example.org");
    EXPECT_EQ(GameApi::giveawayUrl(), "http://codes.example.org");
    SettingsStore::SetString(GameApi::kBaseUrlKey, "file:///etc");
    // A file address is not accepted as the base; the default is used, just as when the key is
    // deleted below.
    EXPECT_EQ(GameApi::baseUrl(), GameApi::kDefaultBaseUrl);
    SettingsStore::DeleteKey(GameApi::kBaseUrlKey);
    EXPECT_EQ(GameApi::baseUrl(), "http://127.0.0.1:8080");
}
