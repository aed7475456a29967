/*
 * Gives the game's online components replies that are malformed, oversized or misleading, and
 * checks that they finish loading and neither keep nor credit anything from a bad one. The fixture
 * starts a second HTTP server and points the game's base address at it. A test fills `replies` by
 * path, adds a component, starts its request and calls Settle() before looking at the result. The
 * server's handlers read that table while the test thread writes it, so both sides take the mutex.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <mutex>

#include "OnlineFixture.h"
#include "online/GalleryEntry.h"
#include "online/GalleryList.h"
#include "online/GiveawayCodes.h"
#include "save/SaveUtility.h"

using namespace qx::online;
using namespace qx::platform;
using qx::save_management::SaveUtility;
using qx::test::Messages;
using qx::test::TestHttpServer;

namespace {

// gzip of `size` zero bytes, made a chunk at a time: a small body that inflates enormously.
std::string GzipBomb(std::size_t size) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // wrapper.
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> zeros(1 << 20, 0), out(1 << 16);
    std::string packed;
    std::size_t left = size;
    int flush = Z_NO_FLUSH;
    do {
        const std::size_t n = std::min(left, zeros.size());
        left -= n;
        // Z_FINISH goes with the last chunk only, since it ends the stream. A size of 0 finishes
        // in the first pass and gives a valid gzip of nothing.
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(n);
        // A completely filled output buffer may mean that deflate holds more, so it is called
        // again until it leaves room. Moving to the next input before that would lose data.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            packed.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return packed;
}

// A service that answers with whatever the test puts in `replies` (path → status and body).
class Hostile : public qx::test::OnlineTest {
protected:
    // Answer() tests for this path before it looks in the table, so it needs no Reply().
    static constexpr const char* kEndless = "/gallery/visitor/download/6";
    void SetUp() override {
        // The base must run first: it stores its own service's address under kBaseUrlKey, which is
        // replaced below with the fake server's.
        OnlineTest::SetUp();
        fake.server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        fake.server.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        fake.Start();
        SettingsStore::SetString(GameApi::kBaseUrlKey, fake.Url());
        // Gives the entries used by these tests a readable info reply. A test that needs a bad one
        // overwrites it.
        for (const char* id : {"5", "6", "7"}) Reply(std::string("/gallery/info/") + id, R"({"version":"0.1","fav":0})");
    }
    void TearDown() override {
        world.reset();  // closes the client's kept-alive connections, so the server stops at once
        fake.Stop();
        OnlineTest::TearDown();
    }
    // Looks up the path alone, without method or query, so one reply serves a list request
    // whatever its parameters. A path with no entry gets 404, which the giveaway test uses for its
    // "MISSING" code.
    void Answer(const httplib::Request& req, httplib::Response& res) {
        if (req.path == kEndless) {
            // Streams without a length, for as long as the client reads.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                static const std::string chunk(1 << 20, 'x');
                // A backstop: past twice the cap the provider returns false and the response is
                // broken off, so a client that kept reading could not hold the test for ever.
                if (offset > 2 * GameApi::kMaxDownloadBytes) return false;
                sink.write(chunk.data(), chunk.size());
                return true;
            });
            return;
        }
        std::lock_guard lock(mutex);
        auto it = replies.find(req.path);
        if (it == replies.end()) {
            res.status = 404;
            return;
        }
        res.status = it->second.first;
        res.set_content(it->second.second, "application/octet-stream");
    }
    // A second call for the same path replaces the first reply, which lets a loop of cases reuse
    // one address.
    void Reply(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex);
        replies[path] = {status, std::move(body)};
    }
    // Makes the body of a genuine download: a save written by the game's own code, read back and
    // compressed. The source file is deleted because tests compare or check the contents of the
    // save folder, and the counter gives each source its own name.
    std::string SaveBytes(const std::string& roomName) {
        const std::string path = WriteSave("source-" + std::to_string(++saves) + ".qx", GalleryEntry::GameVersion(), roomName);
        auto bytes = FileSystem::ReadBytes(path).value();
        FileSystem::Delete(path);
        auto packed = GameApi::Compress(bytes);
        return std::string(packed.begin(), packed.end());
    }
    std::vector<std::string> SaveFiles() { return FileSystem::ListFiles(Paths::SaveFolder()); }

    TestHttpServer fake;
    std::mutex mutex;
    std::map<std::string, std::pair<int, std::string>> replies;
    int saves = 0;
};

}  // namespace

TEST_F(Hostile, AnAccountReplyOfWrongTypesEndsTheSignIn) {
    Reply("/user/me", R"({"id":"seven","username":3})");
    // The token has to be stored before the component is added, so that there is a sign-in to
    // check.
    CredentialStore::Set(AccountManager::kTokenKey, "token");
    LogRecorder log;
    auto& m = world->Add<AccountManager>("Account");
    ASSERT_TRUE(Settle());
    // Runs past kCheckDelay, so that anything held back by that delay has happened before the
    // state is read.
    world->Advance(AccountManager::kCheckDelay + 0.1);
    EXPECT_FALSE(AccountManager::User());
    EXPECT_FALSE(CredentialStore::Get(AccountManager::kTokenKey));
    EXPECT_FALSE(m.isLoading);
    EXPECT_TRUE(log.Contains("could not be read"));
}

TEST_F(Hostile, ListRepliesThatDoNotReadLeaveAnEmptyList) {
    // Builds a valid reply with 1000 rows, a hundred times what a page shows. The comma goes
    // before each row but the first.
    std::string many = R"({"total":5000,"data":[)";
    for (int i = 0; i < 1000; ++i) many += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i) + R"(,"title":"t"})";
    many += "]}";
    // The valid reply stays last, because maxPage is checked after the loop and comes from its
    // total.
    struct Case {
        const char* what;
        std::string body;
        std::size_t rows;
    } cases[] = {
        {"not JSON", "<html>", 0},
        {"a list, not an object", "[1,2]", 0},
        {"text for a number", R"({"total":"12","data":[]})", 0},
        {"data not a list", R"({"total":1,"data":{"id":1}})", 0},
        {"an entry of wrong types", R"({"total":1,"data":[{"id":"1","title":7}]})", 0},
        {"a number too large", R"({"total":99999999999,"data":[]})", 0},
        {"no data at all", R"({"total":3})", 0},
        {"more rows than a page", many, 10},
    };
    // One list takes all the replies in turn, so it must also recover from the failed ones to show
    // the last.
    auto& list = world->Add<GalleryList>("Gallery");
    for (const Case& c : cases) {
        Reply("/gallery/list", c.body);
        list.RefreshPage();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(list.rows.size(), c.rows) << c.what;
        EXPECT_FALSE(list.loading) << c.what;
    }
    // Pages count from zero: 5000 entries at 10 a page make 500 pages, the last of which is 499.
    EXPECT_EQ(list.maxPage, 499);
}

TEST_F(Hostile, DetailsOfWrongTypesShowAnErrorAndNoDownload) {
    Reply("/gallery/info/5", R"({"description":12,"version":"0.1"})");
    // A correct PNG signature followed by junk, so the data passes for a picture until it is
    // decoded.
    Reply("/gallery/thumbnail/5", "\x89PNG\r\n\x1a\nbroken");
    LogRecorder log;
    auto& entry = world->Add<GalleryEntry>("Details");
    // Subscribed before Show(), so that no message raised during loading is missed.
    Messages messages(entry.MessageShown);
    entry.Show(nullptr, SaveInfo{5, "Room", 0, 1, "Ada"});
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(entry.details);
    EXPECT_FALSE(entry.downloadVisible);
    EXPECT_FALSE(entry.loading);
    EXPECT_FALSE(entry.icon);  // a picture that does not decode leaves the placeholder
    ASSERT_EQ(messages.lines.size(), 1u);
    // The single message names the field that could not be read. The broken thumbnail goes to the
    // log and adds no message of its own.
    EXPECT_NE(messages.lines[0].find("description"), std::string::npos);
    EXPECT_TRUE(log.Contains("/gallery/thumbnail/5"));
}

TEST_F(Hostile, DownloadsThatAreNotSavesAreNeverWritten) {
    const std::string valid = SaveBytes("Room");
    // Each body fails at a different point. The first is small on the wire but inflates to 1 MiB
    // more than kMaxSaveBytes, the next two do not unpack, and the last unpacks properly into
    // something that is not a save.
    struct Case {
        const char* what;
        std::string body;
        const char* message;
    } cases[] = {
        {"a decompression bomb", GzipBomb(GameApi::kMaxSaveBytes + (1 << 20)), "The downloaded save is damaged and was not kept."},
        {"not gzip", "PK\x03\x04 a zip file", "The downloaded save is damaged and was not kept."},
        {"cut short", valid.substr(0, valid.size() / 2), "The downloaded save is damaged and was not kept."},
        {"gzip of something else", [] {
             // Two bytes, compressed as the game does it, so only reading the content as a save
             // can reject them.
             auto p = GameApi::Compress(std::vector<std::uint8_t>{'h', 'i'});
             return std::string(p.begin(), p.end());
         }(),
         "The downloaded save is damaged and was not kept."},
    };
    // Taken after SaveBytes() has removed its source file, so any difference later comes from a
    // download.
    const auto before = SaveFiles();
    for (const Case& c : cases) {
        Reply("/gallery/visitor/download/5", c.body);
        auto& entry = world->Add<GalleryEntry>("Details");
        // Filled in by hand instead of through Show(), so that no details are loaded and the
        // messages come from the download alone.
        entry.info = SaveInfo{5, "Room", 0, 1, "Ada"};
        Messages messages(entry.MessageShown);
        int opened = 0;
        auto sub = entry.Downloaded.Subscribe([&](auto) { ++opened; });
        entry.Download();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(messages.lines, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(opened, 0) << c.what;
        EXPECT_TRUE(entry.downloadVisible) << c.what;
        EXPECT_EQ(SaveFiles(), before) << c.what;
        // The entry is removed and a frame run, so the next case starts with an entry of its own.
        Destroy(&entry.gameObject());
        world->Frame();
    }
}

TEST_F(Hostile, AReplyBeyondTheDownloadCapIsRefusedWhileItArrives) {
    auto& entry = world->Add<GalleryEntry>("Details");
    // Entry 6 leads to kEndless, whose reply announces no length, so the cap can only be applied
    // by counting the bytes as they come.
    entry.info = SaveInfo{6, "Huge", 0, 1, "Ada"};
    Messages messages(entry.MessageShown);
    entry.Download();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(messages.lines.size(), 1u);
    // This wording differs from the message for a damaged save, which shows that the size was the
    // reason for the refusal.
    EXPECT_NE(messages.lines[0].find("larger than"), std::string::npos);
    EXPECT_TRUE(SaveFiles().empty());
}

TEST_F(Hostile, TitlesFullOfPathCharactersStayInTheSaveFolder) {
    // Separators are dropped and dots kept, so "../../../etc/passwd" becomes "......etcpasswd", a
    // plain name inside the folder. The second and third titles both lose every character, so the
    // third meets an existing ".qx" and gets " (1)". The last is cut to kMaxNameBytes before the
    // extension is added.
    struct Case {
        std::string title;
        std::string file;
    } cases[] = {
        {"../../../etc/passwd", "......etcpasswd.qx"},
        {"///", ".qx"},
        {"\\\\:*?\"<>|", ".qx"},  // again: numbered
        {std::string(300, 'a'), std::string(GalleryEntry::kMaxNameBytes, 'a') + ".qx"},
    };
    std::vector<std::string> written;
    for (const Case& c : cases) {
        // The content is a valid save each time, so the title alone decides what happens.
        Reply("/gallery/visitor/download/7", SaveBytes("Room"));
        auto& entry = world->Add<GalleryEntry>("Details");
        entry.info = SaveInfo{7, c.title, 0, 1, "Ada"};
        auto sub = entry.Downloaded.Subscribe([&](std::shared_ptr<qx::save_management::DataLoader> l) { written.push_back(l->Path); });
        entry.Download();
        ASSERT_TRUE(Settle());
        Destroy(&entry.gameObject());
        world->Frame();
    }
    const std::string folder = SaveUtility::GetFolderPath();
    // Stops the test here if a download failed, since the checks below index all four paths.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0], folder + "......etcpasswd.qx");
    EXPECT_EQ(written[1], folder + ".qx");
    EXPECT_EQ(written[2], folder + " (1).qx");
    EXPECT_EQ(written[3], folder + std::string(GalleryEntry::kMaxNameBytes, 'a') + ".qx");
    for (const auto& path : written) EXPECT_TRUE(FileSystem::Exists(path)) << path;
}

TEST_F(Hostile, GiveawayRepliesThatSayNothingCreditNothing) {
    // Giveaway codes have an address setting of their own, so changing the base address alone
    // would not bring these requests here.
    SettingsStore::SetString(GameApi::kGiveawayUrlKey, fake.Url("/codes"));
    Reply("/codes/EMPTY", "");
    Reply("/codes/WRONG", R"({"cash":"lots","btc":1})");
    // A cash amount of 0 is still a valid reward, so this reply must raise the event and be
    // remembered.
    Reply("/codes/GOOD", R"({"cash":0,"btc":0.5})");
    int rewards = 0;
    float btc = 0;
    for (const char* code : {"EMPTY", "WRONG", "MISSING", "GOOD"}) {
        auto& page = world->Add<GiveawayCodes>("Giveaway");
        auto sub = page.Rewarded.Subscribe([&](std::int32_t cash, float b) {
            ++rewards;
            EXPECT_EQ(cash, 0);
            btc += b;
        });
        page.Claim(code);
        // Checked before Settle(): the button is locked as soon as the claim is sent, so a second
        // press cannot send it twice.
        EXPECT_FALSE(page.claimInteractable);
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(page.thankYouVisible) << code;
        EXPECT_FALSE(page.homeVisible) << code;
        EXPECT_EQ(page.infoText, "") << code;  // the panel keeps its own text
        Destroy(&page.gameObject());
        world->Frame();
    }
    EXPECT_EQ(rewards, 1);
    // Exact comparison works because 0.5 has an exact binary form and is added once to zero.
    EXPECT_EQ(btc, 0.5f);
    EXPECT_EQ(SettingsStore::GetString(GiveawayCodes::kSettingsKey), ",GOOD");
}
