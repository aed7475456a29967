/*
 * Exercises the gallery's list, details, upload and report pages over HTTP against a test service,
 * then compares what the pages show with what the service's store holds. Components run in a
 * world: a call starts a request, Settle() waits until it is done, and a further frame lets
 * destroyed objects go. Tests often change the store directly to set up favourites, deletions or
 * revoked tokens that the client has not heard of. The signed-in user and the base address are
 * shared settings, so the order of SignIn(), SignOut() and address changes decides how a request
 * turns out.
 */
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "online/GalleryEntry.h"
#include "online/GalleryList.h"
#include "online/GalleryReport.h"
#include "online/GalleryUpload.h"
#include "platform/codec/Image.h"
#include "platform/render/Texture2D.h"
#include "save/SaveUtility.h"

using namespace qx::online;
using namespace qx::platform;
using qx::save_management::DataLoader;
using qx::test::Messages;

namespace {

// Helpers bring a page to the state where its first requests have been answered, so a test can
// begin with its own action.
class Gallery : public qx::test::OnlineTest {
protected:
    GalleryList& List() {
        auto& list = world->Add<GalleryList>("Gallery");
        world->Frame();  // it loads when it starts
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions work only in functions
        // returning void.
        EXPECT_TRUE(Settle());
        return list;
    }
    // A null list opens the details on their own; tests of searching by author or of deleting pass
    // a real one.
    GalleryEntry& Open(GalleryList* list, const SaveInfo& info) {
        auto& entry = world->Add<GalleryEntry>("Details");
        entry.Show(list, info);
        EXPECT_TRUE(Settle());
        return entry;
    }
    static std::vector<std::string> Titles(const GalleryList& list) {
        std::vector<std::string> out;
        for (const auto& r : list.rows) out.push_back(r.title);
        return out;
    }
    // Builds the row from the store, so details can be opened without loading a list. An entry
    // without an author keeps an empty authorId and does not turn into user 0.
    SaveInfo Info(std::int64_t id) {
        auto d = service->store().Details(id, std::nullopt);
        EXPECT_TRUE(d);
        return SaveInfo{static_cast<std::int32_t>(id), d->summary.title, static_cast<std::int32_t>(d->summary.downloads),
                        d->summary.authorId ? std::optional<std::int32_t>(static_cast<std::int32_t>(*d->summary.authorId))
                                            : std::nullopt,
                        d->summary.authorName};
    }
    // Shares a save through the upload page's logic, as a signed-in player does.
    static DataLoader Loaded(const std::string& path) {
        DataLoader loader(path);
        loader.LoadFromPath();
        return loader;
    }
    // Needs a signed-in user, since Upload() sends nothing otherwise. The id is not taken from the
    // reply: the store is listed by date and the first entry is the one just shared. An empty
    // store gives 0.
    std::int32_t Share(const std::string& path, const std::string& title, const std::string& description = "") {
        auto& up = world->Add<GalleryUpload>("Uploader");
        up.defaultThumbnail = Texture2D::Create(8, 8);
        up.Show(Loaded(path));
        up.titleText = title;
        up.agree = true;
        up.descriptionText = description;
        Messages messages(up.MessageShown);
        up.Upload();
        EXPECT_TRUE(Settle());
        EXPECT_EQ(messages.lines, std::vector<std::string>{GalleryUpload::kUploaded});
        // The uploader is gone before the next call, so repeated shares do not pile up pages in
        // the world.
        Destroy(&up.gameObject());
        world->Frame();
        auto page = service->store().List("", qx::server::ListOrder::Date, 0, 10);
        return page.entries.empty() ? 0 : static_cast<std::int32_t>(page.entries.front().id);
    }
};

}  // namespace

TEST_F(Gallery, ListsPagesSortsAndSearches) {
    SignIn("Ada");
    const auto ada = service->store().FindUser("Ada")->id;
    const auto bob = service->AddUser("Bob", "correct horse");
    SignOut();
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 25; ++i) {
        // Pads the day to two digits: i = 8 gives "09" and i = 9 gives "10". The dates stay valid
        // and rise with the room number.
        std::string day = i < 9 ? "0" : "";
        day += std::to_string(i + 1);
        // Rooms 0, 5, 10, 15 and 20 are Bob's, the other twenty Ada's.
        ids.push_back(AddEntry(i % 5 == 0 ? bob : ada, "Room " + std::to_string(i), "0.1.0", "2024-05-" + day + "T10:00:00Z"));
    }
    auto& list = List();
    EXPECT_EQ(list.rows.size(), 10u);
    EXPECT_EQ(list.rows[0].title, "Room 24");
    // Pages count from 0: 25 entries at 10 a page fill pages 0, 1 and 2.
    EXPECT_EQ(list.maxPage, 2);
    EXPECT_EQ(list.totalPagesText, "/2");
    EXPECT_FALSE(list.previousInteractable);
    EXPECT_TRUE(list.nextInteractable);

    list.NextPage();
    EXPECT_TRUE(list.loading);
    EXPECT_TRUE(list.rows.empty());  // a reload empties the list first
    ASSERT_TRUE(Settle());
    EXPECT_EQ(list.page, 1);
    // Newest first, page 0 holds rooms 24 to 15, so page 1 starts with 14.
    EXPECT_EQ(list.rows[0].title, "Room 14");
    // Too high a number is clamped to the last page, 2, where rooms 4 to 0 are left; -5 below is
    // clamped to 0.
    list.OnSubmitPage("99");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(list.pageText, "2");
    EXPECT_EQ(list.rows.size(), 5u);
    EXPECT_FALSE(list.nextInteractable);
    EXPECT_TRUE(list.previousInteractable);
    list.OnSubmitPage("-5");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(list.page, 0);
    list.OnSubmitPage("two");
    EXPECT_FALSE(list.loading);  // not a number: nothing happens

    // One download is enough to put Room 3 ahead of the others, which have none.
    service->store().Download(ids[3]);
    // Leaves page 0 first, so the return to it by the sort can be seen.
    list.NextPage();
    ASSERT_TRUE(Settle());
    list.SortByDownloads();  // back to page 0
    ASSERT_TRUE(Settle());
    EXPECT_EQ(list.page, 0);
    EXPECT_EQ(list.rows[0].title, "Room 3");
    list.SortByDate();
    ASSERT_TRUE(Settle());
    list.Search("author:Bob");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"Room 20", "Room 15", "Room 10", "Room 5", "Room 0"}));
    // Five matches fit on page 0, so the last page is 0 and there is no next one.
    EXPECT_EQ(list.totalPagesText, "/0");
    EXPECT_FALSE(list.nextInteractable);
    // Case does not matter. Eleven titles contain the text, Room 1 and Rooms 10 to 19, so the
    // first page is full with ten.
    list.searchText = "room 1";
    list.Search();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(list.rows.size(), 10u);  // 1, 10 … 19

    // The list shrinks under the page: the page number drops without a new request.
    list.Search("");
    ASSERT_TRUE(Settle());
    list.OnSubmitPage("2");
    ASSERT_TRUE(Settle());
    ASSERT_EQ(list.page, 2);
    // Removes rooms 0 to 19, each in its owner's name, by the same rule that created them. Five
    // entries remain, which is a single page.
    for (int i = 0; i < 20; ++i) service->store().Remove(i % 5 == 0 ? bob : ada, ids[static_cast<std::size_t>(i)]);
    list.RefreshPage();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(list.maxPage, 0);
    EXPECT_EQ(list.page, 0);
    EXPECT_TRUE(list.rows.empty());  // the reply for page 2
}

TEST_F(Gallery, FavouritesAndOwnListsNeedAnAccount) {
    auto& account = world->Add<AccountManager>("Account");
    std::vector<std::string> menus;
    auto sub = account.MenuRequested.Subscribe([&](const std::string& s) { menus.push_back(s); });
    const auto bob = service->AddUser("Bob", "correct horse");
    const auto mine = AddEntry(bob, "Bob's room");
    const auto theirs = AddEntry(service->AddUser("Cy", "correct horse"), "Cy's room");
    auto& list = List();
    // Without a user the list asks for the login page through the account manager and keeps its
    // type.
    list.ListFav();
    EXPECT_EQ(menus, std::vector<std::string>{"Login"});
    EXPECT_EQ(list.listType, ListType::All);

    SignIn("Bob");
    // Written straight to the store, so the favourites list is tested apart from the heart button.
    service->store().SetFavourite(bob, theirs, true);
    list.ListFav();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(list.listType, ListType::Fav);
    EXPECT_FALSE(list.sortAndSearchVisible);
    EXPECT_EQ(Titles(list), std::vector<std::string>{"Cy's room"});
    list.ListMyOwn();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Titles(list), std::vector<std::string>{"Bob's room"});
    // An author search from the details view keeps the list type; the text waits for "All".
    list.Search("author:Cy");
    ASSERT_TRUE(Settle());
    // The search text would match only Cy's room, so seeing Bob's shows that the own list ignores
    // it.
    EXPECT_EQ(Titles(list), std::vector<std::string>{"Bob's room"});
    list.ListAll();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Titles(list), std::vector<std::string>{"Cy's room"});
    (void)mine;
}

TEST_F(Gallery, AFailedListStaysEmptyAndKeepsTheButtons) {
    const auto ada = service->AddUser("Ada", "correct horse");
    // Fifteen entries make two pages, so the next button is enabled before the failure.
    for (int i = 0; i < 15; ++i) AddEntry(ada, "Room " + std::to_string(i));
    auto& list = List();
    ASSERT_EQ(list.rows.size(), 10u);
    ASSERT_TRUE(list.nextInteractable);
    // Changed only after a good load: the failing reload clears the rows but must leave the
    // buttons as the last good reply set them.
    SettingsStore::SetString(GameApi::kBaseUrlKey, "http://127.0.0.1:" + std::to_string(qx::test::UnusedPort()));
    LogRecorder log;
    list.RefreshPage();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(list.rows.empty());
    EXPECT_FALSE(list.loading);
    EXPECT_TRUE(list.nextInteractable);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(Gallery, SizesReadAsBytesKilobytesAndMegabytes) {
    struct Case {
        std::int64_t bytes;
        const char* text;
    } cases[] = {{0, "0 bytes"}, {999, "999 bytes"}, {1000, "1 KB"}, {1550, "1.6 KB"}, {999999, "1000 KB"}, {1000000, "1 MB"}, {2345678, "2.3 MB"}};
    for (const Case& c : cases) EXPECT_EQ(GalleryList::Size(c.bytes), c.text) << c.bytes;
}

TEST_F(Gallery, TheVersionRuleComparesMajorThenMinor) {
    struct Case {
        const char* game;
        const char* save;
        bool fits;
    } cases[] = {{"1.10", "1.9", true},   {"2.0", "1.15", true},   {"1.4.9", "1.5.0", false}, {"1.4", "1.4.9.9", true},
                 {"0.1.0", "0.1.7", true}, {"0.1.0", "0.2", false}, {"1.0", "", false},        {"1.0", "1.x", false},
                 {"1.0", "-1.0", false},  {"1.0", "1..0", false}};
    for (const Case& c : cases) EXPECT_EQ(GalleryEntry::VersionFits(c.game, c.save), c.fits) << c.game << " / " << c.save;
}

TEST_F(Gallery, DetailsShowTheEntryAndHideTheDownloadOfNewerSaves) {
    const User ada = SignIn("Ada");
    const std::string fits = WriteSave("a.qx", GalleryEntry::GameVersion(), "Desk");
    // A version far above the game's own, so this save must count as too new.
    const std::string newer = WriteSave("b.qx", "99.0", "Future");
    const auto fitsId = Share(fits, "Desk", "With a lamp");
    const auto newerId = Share(newer, "Future");
    // Set before the details are opened, since the heart and the "1 favs" line come from that one
    // request.
    service->store().SetFavourite(ada.userId, fitsId, true);

    auto& own = Open(nullptr, Info(fitsId));
    EXPECT_TRUE(own.manageVisible);
    ASSERT_TRUE(own.details);
    EXPECT_FALSE(own.loading);
    EXPECT_TRUE(own.favourite);
    EXPECT_TRUE(own.downloadVisible);
    EXPECT_EQ(own.descriptionText, "With a lamp");
    EXPECT_EQ(own.versionLine, "Version " + GalleryEntry::GameVersion());
    const std::string created = DateTime::Parse(own.details->createdAt)->ToShortDateString();
    EXPECT_EQ(own.infoText, "Created: " + created + "\n0 downloads\n1 favs\n" + GalleryList::Size(own.details->fileSize) + "\nVersion " +
                                GalleryEntry::GameVersion());
    ASSERT_TRUE(own.icon);
    EXPECT_EQ(own.icon->width(), 8);  // the default picture went up with the save
    ASSERT_TRUE(own.authorAvatar);

    SignOut();
    // The same author's entry, now opened with nobody signed in: managing and the favourite
    // disappear, while the hidden download is due to the version.
    auto& other = Open(nullptr, Info(newerId));
    EXPECT_FALSE(other.manageVisible);
    EXPECT_FALSE(other.favourite);
    EXPECT_FALSE(other.downloadVisible);
    EXPECT_EQ(other.descriptionText, GalleryEntry::kNoDescription);
    EXPECT_EQ(other.versionLine, "<color=red>Version 99.0</color>");
}

TEST_F(Gallery, AnEntryWithoutAuthorAsksForTheBareAvatarAndCannotSearchByIt) {
    const auto cy = service->AddUser("Cy", "correct horse");
    const auto id = AddEntry(cy, "Orphan");
    // The entry outlives its author and is listed without an authorId.
    service->store().RemoveUser("Cy");
    auto& list = List();
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_FALSE(list.rows[0].authorId);
    LogRecorder log;
    auto& entry = Open(&list, list.rows[0]);
    EXPECT_FALSE(entry.authorAvatar);
    // The colon right after the slash shows that no id was added to the address.
    EXPECT_TRUE(log.Contains("/user/avatars/:"));  // the bare prefix, refused
    entry.SearchUser();
    world->Frame();
    // A Ref turns false once its object is destroyed, so this checks that the view did not close.
    EXPECT_TRUE(Ref<GalleryEntry>(&entry));  // nothing happened
    EXPECT_EQ(list.searchText, "");
    (void)id;
}

TEST_F(Gallery, DownloadsBecomeNewSavesWithSafeUniqueNamesThatOpen) {
    SignIn("Ada");
    const std::string original = WriteSave("source.qx", GalleryEntry::GameVersion(), "Office", "", R"({"items":[{"spawnId":"Desk"}]})");
    // The slash, colon and angle brackets cannot stay in a file name. Dropping them leaves "MyRoom
    // 1", and the second download, finding that name taken, becomes "MyRoom 1 (1)".
    const auto id = Share(original, "My/Room: <1>");
    SignOut();
    const auto stored = FileSystem::ReadBytes(original).value();

    std::vector<std::shared_ptr<DataLoader>> opened;
    // Downloads the same entry twice, each time from a new details view, to force the name clash.
    for (int i = 0; i < 2; ++i) {
        auto& entry = Open(nullptr, Info(id));
        auto sub = entry.Downloaded.Subscribe([&](std::shared_ptr<DataLoader> l) { opened.push_back(l); });
        entry.Download();
        EXPECT_TRUE(entry.downloadBarVisible);
        EXPECT_FALSE(entry.downloadVisible);
        ASSERT_TRUE(Settle());
        // The bar is checked one frame after the request has finished.
        world->Frame();
        EXPECT_FALSE(entry.downloadBarVisible);
        EXPECT_EQ(entry.downloadProgress, 1.0f);
    }
    ASSERT_EQ(opened.size(), 2u);
    const std::string folder = qx::save_management::SaveUtility::GetFolderPath();
    EXPECT_EQ(opened[0]->Path, folder + "MyRoom 1.qx");
    EXPECT_EQ(opened[1]->Path, folder + "MyRoom 1 (1).qx");
    for (const auto& loader : opened) {
        EXPECT_EQ(FileSystem::ReadBytes(loader->Path).value(), stored);  // byte for byte what was shared
        ASSERT_TRUE(loader->GameData);
        EXPECT_EQ(loader->GameData->roomName, "Office");
        EXPECT_EQ(loader->Content.value_or(""), R"({"items":[{"spawnId":"Desk"}]})");
    }
    EXPECT_EQ(service->store().Details(id, std::nullopt)->summary.downloads, 2);
}

TEST_F(Gallery, AFailedDownloadShowsTheReplyAndWritesNothing) {
    const User ada = SignIn("Ada");
    const auto id = Share(WriteSave("s.qx", GalleryEntry::GameVersion(), "Gone"), "Gone");
    auto& entry = Open(nullptr, Info(id));
    Messages messages(entry.MessageShown);
    // Removed behind the open view, which still offers the download, so the server answers with an
    // error.
    service->store().Remove(ada.userId, id);
    // Listed before the attempt and compared afterwards, so even a partly written file would be
    // noticed.
    const auto before = FileSystem::ListFiles(Paths::SaveFolder());
    entry.Download();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(messages.lines, std::vector<std::string>{"Not found."});
    EXPECT_TRUE(entry.downloadVisible);
    EXPECT_FALSE(entry.downloadBarVisible);
    EXPECT_EQ(FileSystem::ListFiles(Paths::SaveFolder()), before);
}

TEST_F(Gallery, UploadsWithAndWithoutDescriptionAndPicture) {
    SignIn("Ada");
    const std::string png = PngText(16, 200);
    // A save carries its picture as Base64 text; the service must end up with the decoded PNG
    // bytes.
    const std::string icon = Base64::Encode(png);
    const auto withAll = Share(WriteSave("a.qx", "0.1.0", "Lab", icon), "Lab", "Two desks");
    auto d = service->store().Details(withAll, std::nullopt);
    EXPECT_EQ(d->description.value_or(""), "Two desks");
    EXPECT_EQ(d->version, "0.1.0");
    EXPECT_EQ(service->store().Thumbnail(withAll), png);  // the save's own picture, as it is

    const auto plain = Share(WriteSave("b.qx", "0.1.0", "Cellar"), "Cellar");
    // The empty description text is stored as no description at all, not as an empty string.
    EXPECT_FALSE(service->store().Details(plain, std::nullopt)->description);
    // This save has no picture, so the 8x8 default that Share() sets is sent instead.
    auto thumb = service->store().Thumbnail(plain).value();
    auto image = Image::Decode(reinterpret_cast<const std::uint8_t*>(thumb.data()), thumb.size());
    EXPECT_EQ(image.width, 8);  // the default picture, as PNG
}

TEST_F(Gallery, UploadChecksTheAgreementFirstThenTheTitle) {
    SignIn("Ada");
    const std::string path = WriteSave("a.qx", "0.1.0", "Lab");
    auto& up = world->Add<GalleryUpload>("Uploader");
    up.defaultThumbnail = Texture2D::Create(4, 4);
    std::vector<std::string> menus;
    auto sub = up.MenuRequested.Subscribe([&](const std::string& s) { menus.push_back(s); });
    up.Show(Loaded(path));
    EXPECT_EQ(menus, std::vector<std::string>{"FileUploader"});
    EXPECT_EQ(up.titleText, "Lab");
    EXPECT_EQ(up.thumbnail, up.defaultThumbnail);
    Messages messages(up.MessageShown);
    // Now both conditions fail, yet the first attempt reports only the agreement. The title
    // message appears once the box is ticked.
    up.titleText.clear();
    up.Upload();
    up.agree = true;
    up.Upload();
    EXPECT_EQ(messages.lines, (std::vector<std::string>{GalleryUpload::kMustAgree, GalleryUpload::kTitleEmpty}));
    // Only an empty title is refused; spaces pass and are stored untrimmed.
    up.titleText = "   ";
    up.Upload();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(messages.lines.back(), GalleryUpload::kUploaded);
    EXPECT_EQ(service->store().List("", qx::server::ListOrder::Date, 0, 10).entries.at(0).title, "   ");

    SignOut();
    up.Upload();  // nobody signed in: nothing is sent
    world->Frame();
    // Counts the client's open requests after a frame, which would have shown one had Upload()
    // started it.
    EXPECT_EQ(world->engine().GetOrAddModule<HttpClient>().activeCount(), 0u);
}

TEST_F(Gallery, AFailedUploadShowsTheStatusAndKeepsThePage) {
    const User ada = SignIn("Ada");
    auto& up = world->Add<GalleryUpload>("Uploader");
    up.defaultThumbnail = Texture2D::Create(4, 4);
    up.Show(Loaded(WriteSave("a.qx", "0.1.0", "Lab")));
    up.agree = true;
    up.descriptionText = "kept";
    int backs = 0;
    auto sub = up.BackRequested.Subscribe([&] { ++backs; });
    Messages messages(up.MessageShown);
    // The client still holds its user and token, so the upload is sent and it is the server that
    // turns it down.
    service->store().RevokeTokens(ada.userId);
    up.Upload();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(messages.lines, std::vector<std::string>{"401: Please log in again."});
    // After a failure the page neither asks to be closed nor loses its text, so the player can try
    // again.
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(up.descriptionText, "kept");
    EXPECT_FALSE(up.loading);
}

TEST_F(Gallery, TheAuthorEditsAndDeletesAndOthersAreRefused) {
    const User bob = SignIn("Bob");
    const auto id = Share(WriteSave("a.qx", "0.1.0", "Den"), "Den");
    auto& list = List();
    auto& entry = Open(&list, Info(id));
    ASSERT_TRUE(entry.manageVisible);
    entry.Edit();
    EXPECT_TRUE(entry.editing);
    // With the fields as they were loaded, applying ends the edit without a request, so loading is
    // false right away.
    entry.ApplyEdit();  // nothing changed: nothing sent
    EXPECT_FALSE(entry.loading);
    entry.Edit();
    entry.titleText = "Bob's den";
    entry.ApplyEdit();
    ASSERT_TRUE(Settle());
    auto d = service->store().Details(id, std::nullopt);
    EXPECT_EQ(d->summary.title, "Bob's den");
    // The description field was left alone; a stored description here would mean that its
    // placeholder had been sent along with the title.
    EXPECT_FALSE(d->description);  // the placeholder text is not sent as a description

    SignIn("Eve");
    auto& theirs = Open(&list, Info(id));
    EXPECT_FALSE(theirs.manageVisible);
    Messages messages(theirs.MessageShown);
    // The buttons are hidden from Eve, but the methods are called directly to show that the server
    // enforces ownership by itself.
    theirs.Edit();
    theirs.titleText = "Eve's now";
    theirs.ApplyEdit();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(messages.lines, std::vector<std::string>{"403: You can only edit your own uploads."});
    EXPECT_EQ(theirs.titleText, "Eve's now");  // the field keeps the new text
    theirs.Delete();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(messages.lines.size(), 2u);
    EXPECT_NE(messages.lines[1].find("403"), std::string::npos);
    EXPECT_FALSE(theirs.loading);
    EXPECT_TRUE(service->store().Details(id, std::nullopt));

    // Puts Bob back with the token from his first sign-in, which the service still accepts.
    AccountManager::SetUser(bob);
    list.NextPage();
    // Taken before the delete, because the entry reference is no longer valid once the view has
    // destroyed itself.
    Ref<GalleryEntry> alive(&entry);
    entry.Delete();
    ASSERT_TRUE(Settle());
    world->Frame();
    EXPECT_FALSE(alive);  // the view closed
    EXPECT_EQ(list.page, 0);
    // Den was the only upload, so the reloaded list is empty.
    EXPECT_TRUE(list.rows.empty());
    EXPECT_FALSE(service->store().Details(id, std::nullopt));
}

TEST_F(Gallery, TheHeartFlipsEvenWhenTheRequestFails) {
    auto& account = world->Add<AccountManager>("Account");
    std::vector<std::string> menus;
    auto sub = account.MenuRequested.Subscribe([&](const std::string& s) { menus.push_back(s); });
    const auto ada = service->AddUser("Ada", "correct horse");
    const auto id = AddEntry(ada, "Room");
    auto& entry = Open(nullptr, Info(id));
    // Nobody is signed in, so this opens the login page instead of changing the heart.
    entry.Fav();
    EXPECT_EQ(menus, std::vector<std::string>{"Login"});

    const User user = SignIn("Ada");
    entry.Fav();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(entry.favourite);
    EXPECT_EQ(service->store().Details(id, user.userId)->favourites, 1);
    Messages messages(entry.MessageShown);
    // From here requests go to a port where nothing answers. The heart still flips to off and one
    // message appears, while the store keeps its count of 1: view and server now differ.
    SettingsStore::SetString(GameApi::kBaseUrlKey, "http://127.0.0.1:" + std::to_string(qx::test::UnusedPort()));
    entry.Fav();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(entry.favourite);
    EXPECT_EQ(messages.lines.size(), 1u);
    EXPECT_EQ(service->store().Details(id, user.userId)->favourites, 1);
}

TEST_F(Gallery, ReportsNeedTenCharactersAndCloseTheFormWhenSent) {
    const User ada = SignIn("Ada");
    const auto id = AddEntry(ada.userId, "Room");
    auto& form = world->Add<GalleryReport>("Report");
    form.Show(static_cast<std::int32_t>(id));
    Messages messages(form.MessageShown);
    // Nine characters, one short of the minimum, so no request is made.
    form.Submit("123456789");
    world->Frame();
    EXPECT_EQ(messages.lines, std::vector<std::string>{GalleryReport::kTooShort});
    EXPECT_TRUE(service->store().Reports().empty());

    service->store().RevokeTokens(ada.userId);
    // Exactly ten characters, so it passes the length check and is sent, only to be refused for
    // the revoked token.
    form.Submit("spam spam!");
    // The button is hidden while the request runs and returns after the failure, so the form can
    // be sent again.
    EXPECT_FALSE(form.submitVisible);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(messages.lines.back(), "401: Please log in again.");
    EXPECT_TRUE(form.submitVisible);
    EXPECT_FALSE(form.loading);

    // Signing in again replaces the revoked token.
    SignIn("Ada");
    Ref<GalleryReport> alive(&form);
    // Each emoji takes two UTF-16 units, so 4 * 2 + 2 = 10 just reaches the minimum; counted as
    // code points it would be 6 and too short.
    form.Submit("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80xx");  // 4 emoji: 10 UTF-16 units
    ASSERT_TRUE(Settle());
    world->Frame();
    EXPECT_FALSE(alive);
    // The recorder keeps its own lines, so they can be read after the form is gone.
    EXPECT_EQ(messages.lines.back(), GalleryReport::kSubmitted);
    // Only the accepted report is stored; the short one and the refused one left nothing.
    ASSERT_EQ(service->store().Reports().size(), 1u);
}
