/*
 * Drives the menu's online pages much as a player would, finding elements by the text on screen
 * and tapping them, then checks the widgets and, where data changes, the service's store.
 * OpenMenu() replaces the fixture's plain world with one that has an interface and loads the menu
 * scene, so it must come before OpenGallery() and Tap(). Taps that send a request are followed by
 * Settle(). The giveaway test needs no menu and connects its components by hand in the plain
 * world.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "OnlineFixture.h"
#include "content/menu/MenuScene.h"
#include "content/menu/online/Gallery.h"
#include "content/menu/online/GalleryFileDetails.h"
#include "content/menu/online/Giveaway.h"
#include "frame/Main.h"
#include "frame/MainMenu.h"
#include "frame/MenuManager.h"
#include "online/GalleryEntry.h"
#include "online/GalleryList.h"
#include "online/GalleryReport.h"
#include "online/GalleryUpload.h"
#include "online/GiveawayCodes.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFixture.h"
#include "shop/BitcoinManager.h"
#include "ui/MessageBox.h"

using namespace qx;
using namespace qx::online;
using namespace qx::platform;

namespace {

// The menu scene on a real service: the pages as the player reaches them.
class OnlinePages : public test::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Elements are found by their English captions, so the language must be fixed before the
        // scene is loaded.
        SettingsStore::SetString("Language", "EN");
    }
    void OpenMenu() {
        // The old world has to go before the new one is made, as only one engine may exist at a
        // time. Pointers into the old scene, `menus` among them, are invalid from here until they
        // are set again.
        world.reset();
        world = std::make_unique<test::UiWorld>();
        content::RegisterMenuScene();
        world->engine().scenes().LoadSceneNow(content::menu::kMenuSceneIndex);
        world->Frame();
        menus = frame::MainMenu::Instance()->menuManager.get();
    }
    std::vector<std::string> Screen() { return UiDriver::ScreenLines(UiDriver::OverlayCanvases()); }
    // Matches a whole line of the screen, not a part of one.
    bool Shows(const std::string& text) {
        auto lines = Screen();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    // The assertions end this helper but not the test that called it, so after a failed tap the
    // test goes on with the screen unchanged.
    void Tap(const std::string& text) {
        GameObject* element = UiDriver::FindClickable(UiDriver::OverlayCanvases(), text);
        ASSERT_NE(element, nullptr) << text;
        std::string error;
        ASSERT_TRUE(UiDriver::Tap(*element, &error)) << error;
        world->Frame();
    }
    Gallery& OpenGallery() {
        menus->ShowMenu("Gallery");
        world->Frame();
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and this
        // function returns a reference.
        EXPECT_TRUE(Settle());
        return *FindObjectOfType<Gallery>(true);
    }
    frame::MenuManager* menus = nullptr;
};

}  // namespace

TEST_F(OnlinePages, TheGalleryDrawsItsPageAndARowOpensTheEntry) {
    const auto ada = SignIn("ada");
    SignOut();
    // The remainder keeps the day to one digit, as the text "2024-05-0" requires: entries 0 to 8
    // get days 1 to 9, and entry 9 starts again at day 1.
    for (int i = 0; i < 12; ++i) AddEntry(ada.userId, "Room " + std::to_string(i), "1.2.0", "2024-05-0" + std::to_string(1 + i % 9) + "T10:00:00Z");
    OpenMenu();
    Gallery& gallery = OpenGallery();
    auto rows = gallery.Rows();
    // Twelve entries at ten a page leave two for the second page. Page numbers start at zero, so
    // the last page reads "/1".
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0]->author->text(), "ada");
    EXPECT_EQ(rows[0]->downloadCount->text(), "0");
    EXPECT_EQ(gallery.totalPagesText->text(), "/1");
    EXPECT_FALSE(gallery.previousButton->interactable());
    EXPECT_TRUE(gallery.nextButton->interactable());

    Tap("Next");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(gallery.Rows().size(), 2u);
    EXPECT_EQ(gallery.pageInput->text(), "1");
    EXPECT_FALSE(gallery.nextButton->interactable());

    // Favourites need an account: the log-in page opens and the list stays.
    Tap("Favourites");
    EXPECT_EQ(menus->topName(), "Login");
    EXPECT_EQ(gallery.list->listType, ListType::All);
    menus->Back();
    world->Frame();

    // The title is taken from the row itself, so the test does not depend on how the list is
    // sorted.
    const std::string title = gallery.Rows()[0]->title->text();
    Tap(title);
    ASSERT_TRUE(Settle());
    auto* view = FindObjectOfType<GalleryFileDetails>(true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleInput->text(), title);
    EXPECT_EQ(view->descriptionInput->text(), GalleryEntry::kNoDescription);
    EXPECT_NE(view->infoText->text().find("Version 1.2.0"), std::string::npos);
    EXPECT_TRUE(view->download->gameObject().activeInHierarchy());
    EXPECT_FALSE(view->manage->activeSelf());  // not the author
    EXPECT_FALSE(view->loading->activeSelf());
}

TEST_F(OnlinePages, AnUnreachableServiceSaysSoAndLosesNothing) {
    const std::string save = WriteSave("Kept.qx", "1.8.0", "Kept Room");
    // Nothing listens on this port. The address is changed before the menu opens, so even the
    // gallery's first request fails to connect.
    SettingsStore::SetString(GameApi::kBaseUrlKey, "http://127.0.0.1:" + std::to_string(test::UnusedPort()));
    OpenMenu();
    Gallery& gallery = OpenGallery();
    EXPECT_TRUE(gallery.Rows().empty());
    EXPECT_TRUE(Shows(GalleryList::kUnreachable));

    menus->ShowMenu("Login");
    world->Frame();
    auto* name = UiDriver::FindInputField(UiDriver::OverlayCanvases(), "User Name");
    auto* password = UiDriver::FindInputField(UiDriver::OverlayCanvases(), "Password");
    // Both fields are checked together before either is used, since a failed search gives null.
    ASSERT_TRUE(name && password);
    name->SetText("ada");
    password->SetText("correct horse");
    Tap("Log In");
    ASSERT_TRUE(Settle());
    auto* box = FindObjectOfType<ui::MessageBox>(true);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->text);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and allows further text after it.
    EXPECT_EQ(box->text->text().rfind("The server could not be reached", 0), 0u) << box->text->text();
    EXPECT_EQ(password->text(), "");  // the password does not stay on the screen
    EXPECT_EQ(menus->topName(), "Login");
    EXPECT_FALSE(AccountManager::User());
    box->Ok();

    // Sharing a save while signed in: the same words, the page and the file as they were.
    SignIn("ada");
    // The file's bytes are kept from before the attempt, so the last check catches any rewrite,
    // even one of equal length.
    const auto before = FileSystem::ReadBytes(save);
    auto* upload = FindObjectOfType<GalleryUpload>(true);
    ASSERT_NE(upload, nullptr);
    save_management::DataLoader loader(save);
    // The loader is filled from the file before it is handed to the page, which takes the title
    // "Kept Room" from it.
    loader.LoadFromPath();
    upload->Show(loader);
    world->Frame();
    EXPECT_EQ(menus->topName(), "FileUploader");
    upload->agree = true;
    upload->Upload();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(box->text->text().rfind("The server could not be reached", 0), 0u) << box->text->text();
    EXPECT_EQ(menus->topName(), "FileUploader");
    EXPECT_EQ(upload->titleText, "Kept Room");
    EXPECT_EQ(FileSystem::ReadBytes(save), before);
}

TEST_F(OnlinePages, AGiveawayPaysIntoTheRoomsMoneyAndTheBitcoinBalance) {
    service->store().AddCode("SPRING", 500, 0.5, 0);
    auto& main = world->Add<frame::Main>("Room");
    world->Frame();
    main.SetMoney(1000, true);
    // The starting balance is read first and the result compared with it, so the test does not
    // rely on the balance being zero.
    const float bitcoin = shop::BitcoinManager::Bitcoin();
    auto& codes = world->Add<GiveawayCodes>("Giveaway");
    auto& page = codes.gameObject().AddComponent<Giveaway>();
    page.codes = &codes;
    // Has to follow the assignment of `codes` and come before Claim(), so that the page is
    // listening when the reward is raised.
    page.Connect();
    codes.Claim("SPRING");
    ASSERT_TRUE(Settle());
    world->Advance(5);  // the balance counts up
    // 1000 to start with and 500 from the code.
    EXPECT_EQ(main.Money(), 1500);
    EXPECT_FLOAT_EQ(shop::BitcoinManager::Bitcoin(), bitcoin + 0.5f);
}

TEST_F(OnlinePages, TheAuthorEditsAndDeletesFromTheEntryViewAndOthersReportIt) {
    // Ada stays signed in when the menu opens, so the view treats her as the author and shows the
    // manage buttons.
    const auto ada = SignIn("ada");
    const std::int64_t id = AddEntry(ada.userId, "Workbench", "1.2.0");
    OpenMenu();
    Gallery& gallery = OpenGallery();
    Tap("Workbench");
    ASSERT_TRUE(Settle());
    auto* view = FindObjectOfType<GalleryFileDetails>(true);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->manage->activeInHierarchy());
    EXPECT_FALSE(view->titleInput->interactable());

    Tap("Edit");
    EXPECT_TRUE(view->titleInput->interactable());
    EXPECT_TRUE(view->titleImage->enabled());
    view->titleInput->SetText("Workbench 2");
    Tap("Apply");
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(view->titleInput->interactable());
    // Read from the service's store, because the view would show the new title even if the change
    // had not been saved.
    EXPECT_EQ(service->store().Details(id, std::nullopt)->summary.title, "Workbench 2");

    // Cancelling the confirmation leaves everything; confirming deletes and reloads the list.
    Tap("Delete");
    Tap("No");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(service->store().Details(id, std::nullopt).has_value());
    Tap("Delete");
    Tap("Yes");
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(service->store().Details(id, std::nullopt).has_value());
    // Deleting the entry also closes its view, so `view` must not be used again until it is looked
    // up anew.
    EXPECT_EQ(FindObjectOfType<GalleryFileDetails>(true), nullptr);
    EXPECT_TRUE(gallery.Rows().empty());

    // Another player's report: ten characters at least, then it is stored for review.
    AddEntry(ada.userId, "Loft", "1.2.0");
    SignIn("bob");
    // SignIn() changes the user without going through the menu, and the new entry went straight
    // into the store, so the list has to be asked to load again.
    gallery.list->RefreshPage();
    ASSERT_TRUE(Settle());
    Tap("Loft");
    ASSERT_TRUE(Settle());
    view = FindObjectOfType<GalleryFileDetails>(true);
    EXPECT_FALSE(view->manage->activeInHierarchy());
    Tap("Report");
    auto* form = FindObjectOfType<ReportForm>(true);
    ASSERT_NE(form, nullptr);
    auto* box = FindObjectOfType<ui::MessageBox>(true);
    form->reason->SetText("too short");  // nine characters
    // No Settle() follows, because the length is checked at once and the refusal needs no reply.
    Tap("Submit");
    EXPECT_EQ(box->text->text(), GalleryReport::kTooShort);
    box->Ok();
    // Exactly at the limit, which shows that ten characters are already enough.
    form->reason->SetText("not a room");  // ten
    Tap("Submit");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(box->text->text(), GalleryReport::kSubmitted);
    EXPECT_EQ(FindObjectOfType<ReportForm>(true), nullptr);
    // Exactly one report is expected, so the short attempt stored nothing. It also guards the
    // index below.
    ASSERT_EQ(service->store().Reports().size(), 1u);
    EXPECT_EQ(service->store().Reports()[0].reason, "not a room");
}
