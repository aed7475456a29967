/*
 * Checks that the login icon and the cloud-save menu follow the sign-in state of CloudSave, using
 * a fake backend that switches at once. A menu click goes through CloudSave to the backend, which
 * changes its flag and raises SignedInChanged; the components then redraw themselves. The backend
 * is static state, so the fixture installs it before each test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include "frame/Localization.h"
#include "online/CloudSave.h"
#include "online/CloudSaveMenu.h"
#include "online/LoginStatus.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/World.h"

using namespace qx::online;
using namespace qx::platform;

namespace {

// A cloud-save service that signs in and out at once.
struct FakeService : CloudSave::Backend {
    bool in = false;
    std::vector<bool> signIns;  // autoLoad of each sign-in
    bool signedIn() const override { return in; }
    void SignIn(bool autoLoad) override {
        signIns.push_back(autoLoad);
        in = true;
        // Raised after the flag has changed, because listeners that ask for the state in response
        // must read the new one.
        CloudSave::SignedInChanged().Raise();
    }
    void SignOut() override {
        in = false;
        CloudSave::SignedInChanged().Raise();
    }
};

struct CloudSaveTest : ::testing::Test {
    qx::test::World world;
    FakeService* service = nullptr;
    void SetUp() override {
        qx::frame::Localization::SetLanguage("EN");
        auto fake = std::make_unique<FakeService>();
        // Taken before the move, which leaves the unique_ptr null. CloudSave owns the object from
        // then on, so this pointer must not be used once the backend is replaced.
        service = fake.get();
        CloudSave::SetBackend(std::move(fake));
    }
    // Keeps the fake from reaching the next test through the static backend.
    void TearDown() override { CloudSave::SetBackend(nullptr); }
    template <class T>
    T& Ui(const std::string& name) {
        return GameObject::Create<RectTransform>(name)->AddComponent<T>();
    }
};

}  // namespace

TEST_F(CloudSaveTest, TheIconAndTheMenuFollowTheSignInAndTheButtonTogglesIt) {
    auto& icon = Ui<Image>("Icon");
    auto& status = icon.gameObject().AddComponent<LoginStatus>();
    status.loginIcon = &icon;
    auto& caption = Ui<Text>("Caption");
    auto& info = Ui<Text>("Info");
    GameObject* page = GameObject::Create<RectTransform>("Page");
    // The page stays inactive until both texts are assigned, so the menu is not switched on with
    // null fields.
    page->SetActive(false);
    auto& menu = page->AddComponent<CloudSaveMenu>();
    menu.login = &caption;
    menu.loginInfo = &info;
    page->SetActive(true);
    world.Frame();

    EXPECT_EQ(icon.color(), LoginStatus::kSignedOut);
    EXPECT_EQ(caption.text(), "[Login]");
    EXPECT_EQ(info.text(), "Logged Out");
    EXPECT_EQ(info.color(), (Color{1, 0, 0, 1}));

    menu.Login();
    EXPECT_EQ(service->signIns, std::vector<bool>{true});  // the cloud save loads on its own
    // No frame runs after the click: the change has to arrive through the event itself.
    EXPECT_EQ(icon.color(), LoginStatus::kSignedIn);
    EXPECT_EQ(caption.text(), "[Logout]");
    EXPECT_EQ(info.text(), "Logged In");
    EXPECT_EQ(info.color(), (Color{0, 1, 0, 1}));

    menu.Login();
    EXPECT_FALSE(CloudSave::SignedIn());
    EXPECT_EQ(icon.color(), LoginStatus::kSignedOut);

    // Destroyed components hear no more (the sanitizers would catch a call into one).
    Destroy(&icon.gameObject());
    Destroy(page);
    // The frame completes the destruction; the sign-in after it then raises the event with both
    // listeners gone.
    world.Frame();
    CloudSave::SignIn(false);
    EXPECT_TRUE(CloudSave::SignedIn());
}

TEST_F(CloudSaveTest, WithoutAServiceNobodyIsSignedIn) {
    CloudSave::SetBackend(nullptr);
    EXPECT_FALSE(CloudSave::SignedIn());
    // Signing in with no backend has no effect and must not fail.
    CloudSave::SignIn(true);
    EXPECT_FALSE(CloudSave::SignedIn());
}
