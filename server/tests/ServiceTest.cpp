/*
 * Exercises the web service end to end: each test runs once per database kind, against a
 * LocalService on a fresh scratch database, with real HTTP calls to 127.0.0.1. The fixture builds
 * database, service and client in that order and takes them down in reverse; its helpers log users
 * in, upload entries and parse lists. Tests mostly act over HTTP and check status and body, but
 * reach into service->store() where they need a state HTTP does not offer, such as chosen creation
 * dates, or want to see what was stored.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "LocalService.h"
#include "ScratchDatabase.h"
#include "Secrets.h"
#include "platform/codec/Image.h"
#include "support/SaveFixture.h"

using namespace qx::server;
using nlohmann::json;
using qx::test::Gzipped;
using qx::test::SaveFile;

namespace {

// Every RGBA byte is 200, so the picture is one flat colour; the default side of 8 gives 8 * 8 * 4
// = 256 bytes before encoding.
std::string Png(int side = 8) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side * 4), 200);
    auto png = qx::platform::Image::EncodePng(rgba.data(), side, side, false);
    return std::string(png.begin(), png.end());
}

// The service on a fresh database of the test's kind, and a plain HTTP client to call it.
class Service : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { Start({}); }

    // Can be called again from a test body to swap in other options; the new service then starts
    // on a new, empty database, and accounts and entries made before are gone.
    void Start(ServiceOptions options) {
        client.reset();
        service.reset();
        scratch = std::make_unique<test::ScratchDatabase>(GetParam());
        // GTEST_SKIP returns from Start only. Called through SetUp, it keeps the test body from
        // running; a test that calls Start itself must check that service is set before going on.
        if (!scratch->database) GTEST_SKIP() << scratch->skip;
        // The service takes over the database object, so scratch->database is null from here on.
        // The scratch object must still live on, because it can open the same data again and drops
        // the PostgreSQL schema when destroyed.
        service = std::make_unique<LocalService>(std::move(scratch->database), options);
        client = std::make_unique<httplib::Client>("127.0.0.1", service->port());
    }

    // The service goes before scratch, so that its hold on the database ends before the scratch
    // destructor drops the schema.
    void TearDown() override {
        client.reset();
        service.reset();
        scratch.reset();
    }

    // The reply body is the bare token, not JSON. A failed login is recorded without stopping the
    // test, and the result is then the error text, or empty when no reply came.
    std::string Login(const std::string& name, const std::string& password = "correct horse") {
        auto res = client->Post("/user/login", json{{"username", name}, {"password", password}}.dump(), "application/json");
        EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no reply");
        return res ? res->body : "";
    }
    std::string NewUser(const std::string& name) {
        // The password must equal Login's default, since Login(name) is called without one.
        service->AddUser(name, "correct horse");
        return Login(name);
    }
    static httplib::Headers Auth(const std::string& token) { return {{"Authorization", token}}; }

    httplib::Result Upload(const std::string& token, const std::string& title, const std::string& file,
                           const std::string& thumbnail, const std::string& description = "") {
        httplib::MultipartFormDataItems items = {{"title", title, "", ""},
                                                 {"file", file, "file.dat", "application/octet-stream"},
                                                 {"thumbnail", thumbnail, "file.dat", "application/octet-stream"}};
        // An empty description is sent as no part at all, not as an empty part.
        if (!description.empty()) items.push_back({"description", description, "", ""});
        return client->Post("/gallery/upload", Auth(token), items);
    }
    // For tests that just need an entry to work with. It gives 0 when no reply came; a reply that
    // is not JSON or has no id throws and ends the test.
    std::int64_t UploadOk(const std::string& token, const std::string& title, const std::string& version = "1.4.2") {
        auto res = Upload(token, title, Gzipped(SaveFile(version)), Png());
        EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no reply");
        return res ? json::parse(res->body).at("id").get<std::int64_t>() : 0;
    }
    httplib::Result PostJson(const std::string& path, const json& body, const std::string& token = "") {
        // An empty token means no Authorization header, the way a visitor calls.
        return client->Post(path, token.empty() ? httplib::Headers{} : Auth(token), body.dump(), "application/json");
    }
    // Calls the public list without a token; pages count from 0.
    json List(const std::string& q, const std::string& sort = "", int page = 0) {
        auto res = PostJson("/gallery/list", {{"q", q}, {"page", page}, {"sort", sort}});
        EXPECT_TRUE(res && res->status == 200);
        return res ? json::parse(res->body) : json();
    }
    static std::vector<std::string> Titles(const json& page) {
        std::vector<std::string> out;
        for (const auto& e : page.at("data")) out.push_back(e.at("title"));
        return out;
    }

    // Declared in the order they depend on each other: members are destroyed in reverse, so even
    // without TearDown the client would go first and the database last.
    std::unique_ptr<test::ScratchDatabase> scratch;
    std::unique_ptr<LocalService> service;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace

TEST_P(Service, LogsInAndAnswersWhoAmIAndAvatars) {
    const auto id = service->AddUser("Ada", "correct horse", "ada@example.org");
    const std::string token = Login("ada");  // names are matched regardless of case
    EXPECT_EQ(token.size(), 64u);

    auto wrong = client->Post("/user/login", json{{"username", "Ada"}, {"password", "wrong"}}.dump(), "application/json");
    auto nobody = client->Post("/user/login", json{{"username", "Nobody"}, {"password", "x"}}.dump(), "application/json");
    // A Result cannot be copied, so the loop runs over pointers to the two.
    for (const httplib::Result* res : {&wrong, &nobody}) {
        ASSERT_TRUE(*res);
        EXPECT_EQ((*res)->status, 401);
        EXPECT_EQ((*res)->body, "Wrong user name or password.");  // the same words: nothing tells which was wrong
    }

    auto me = client->Get("/user/me", Auth(token));
    ASSERT_TRUE(me && me->status == 200);
    json body = json::parse(me->body);
    EXPECT_EQ(body.at("id"), id);
    EXPECT_EQ(body.at("username"), "Ada");
    EXPECT_EQ(body.at("email"), "ada@example.org");
    EXPECT_EQ(body.at("registrationDate").get<std::string>().size(), 20u);  // 2024-05-01T10:20:30Z

    // AddUser was given no picture and the call carries no token, yet a PNG 64 pixels wide comes
    // back.
    auto avatar = client->Get("/user/avatars/" + std::to_string(id));
    ASSERT_TRUE(avatar && avatar->status == 200);
    EXPECT_EQ(avatar->get_header_value("Content-Type"), "image/png");
    auto image = qx::platform::Image::Decode(reinterpret_cast<const std::uint8_t*>(avatar->body.data()), avatar->body.size());
    EXPECT_EQ(image.width, 64);
    // No id, an unknown id, and one of twenty digits that does not fit in 64 bits: each must end
    // as a plain 404, not as a server error.
    for (const char* path : {"/user/avatars/", "/user/avatars/999999", "/user/avatars/99999999999999999999"}) {
        auto res = client->Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404) << path;
    }
}

TEST_P(Service, RegistersAccountsWithSoundNamesOnly) {
    struct Case {
        json body;
        int status;
    } cases[] = {
        {{{"username", "Grace"}, {"email", "grace@example.org"}, {"password", "long enough"}}, 201},
        {{{"username", "grace"}, {"email", "other@example.org"}, {"password", "long enough"}}, 409},
        {{{"username", "x"}, {"email", "x@example.org"}, {"password", "long enough"}}, 400},
        {{{"username", "bad name"}, {"email", "x@example.org"}, {"password", "long enough"}}, 400},
        {{{"username", "Linus"}, {"email", "not-an-address"}, {"password", "long enough"}}, 400},
        {{{"username", "Linus"}, {"email", "l@example.org"}, {"password", "short"}}, 400},
        {{{"username", 5}, {"email", "l@example.org"}, {"password", "long enough"}}, 400},
    };
    // The cases share one database and depend on their order: "grace" gets 409 only because
    // "Grace" was registered just before. The later ones break one rule each, the last with a
    // number where a string is expected.
    for (const Case& c : cases) {
        auto res = PostJson("/user/register", c.body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << c.body.dump() << " → " << res->body;
    }
    EXPECT_EQ(Login("Grace", "long enough").size(), 64u);
}

TEST_P(Service, TokensAreStoredOnlyAsHashesAndCanBeRevoked) {
    const std::string first = NewUser("Ada");
    const std::string second = Login("Ada");
    EXPECT_NE(first, second);
    auto rows = service->store().database().Acquire()->Query("SELECT token_hash FROM tokens");
    ASSERT_EQ(rows.rows.size(), 2u);
    // A set, because the query names no order for the rows.
    std::set<std::string> stored;
    for (const auto& r : rows.rows) stored.insert(r.Text(0));
    EXPECT_EQ(stored, (std::set<std::string>{TokenHash(first), TokenHash(second)}));

    // Logging out ends only the token it is called with; the second login goes on working until
    // RevokeTokens ends what the user has left.
    auto out = client->Post("/user/logout", Auth(first), "", "text/plain");
    ASSERT_TRUE(out && out->status == 200);
    EXPECT_EQ(client->Get("/user/me", Auth(first))->status, 401);
    EXPECT_EQ(client->Get("/user/me", Auth(second))->status, 200);
    service->store().RevokeTokens(service->store().FindUser("Ada")->id);
    EXPECT_EQ(client->Get("/user/me", Auth(second))->status, 401);
}

TEST_P(Service, EveryRowThatNeedsATokenRefusesCallsWithoutOne) {
    const std::string token = NewUser("Ada");
    const auto id = UploadOk(token, "Room");
    const std::string n = std::to_string(id);
    // No header at all, a malformed token, and one with the length of a real token (64), which a
    // mere check of the length would let through.
    for (const std::string& auth : {std::string(), std::string("not-a-token"), std::string(64, '0')}) {
        httplib::Headers headers;
        if (!auth.empty()) headers = Auth(auth);
        std::vector<std::pair<std::string, httplib::Result>> calls;
        calls.emplace_back("me", client->Get("/user/me", headers));
        calls.emplace_back("fav list", client->Post("/gallery/fav/list", headers, R"({"page":0})", "application/json"));
        calls.emplace_back("own list", client->Post("/gallery/me/list", headers, R"({"page":0})", "application/json"));
        calls.emplace_back("my info", client->Get("/gallery/me/info/" + n, headers));
        calls.emplace_back("download", client->Get("/gallery/download/" + n, headers));
        calls.emplace_back("fav", client->Post("/gallery/fav", headers, R"({"id":)" + n + "}", "application/json"));
        calls.emplace_back("unfav", client->Post("/gallery/unfav", headers, R"({"id":)" + n + "}", "application/json"));
        calls.emplace_back("edit", client->Post("/gallery/edit", headers, json{{"id", id}, {"title", "Mine"}, {"description", ""}}.dump(), "application/json"));
        calls.emplace_back("delete", client->Delete("/gallery/" + n, headers));
        calls.emplace_back("report", client->Post("/gallery/report", headers, json{{"id", id}, {"reason", "long enough reason"}}.dump(), "application/json"));
        // The upload is complete and well formed, so the 401 can come only from the token and not
        // from a bad request.
        httplib::MultipartFormDataItems items = {{"title", "T", "", ""}, {"file", Gzipped(SaveFile("1.0")), "file.dat", ""},
                                                 {"thumbnail", Png(), "file.dat", ""}};
        calls.emplace_back("upload", client->Post("/gallery/upload", headers, items));
        for (const auto& [what, res] : calls) {
            ASSERT_TRUE(res) << what;
            EXPECT_EQ(res->status, 401) << what << " with '" << auth << "'";
        }
    }
    // Nothing changed.
    json list = List("");
    // An edit let through would show as "Mine", a delete would empty the list and an upload would
    // add "T", so this one comparison covers all three.
    EXPECT_EQ(Titles(list), std::vector<std::string>{"Room"});
    EXPECT_TRUE(service->store().Reports().empty());
}

TEST_P(Service, OnlyTheAuthorEditsOrDeletesAnEntry) {
    const std::string bob = NewUser("Bob");
    const std::string eve = NewUser("Eve");
    const auto id = UploadOk(bob, "Bob's room");
    const std::string n = std::to_string(id);

    auto edit = PostJson("/gallery/edit", {{"id", id}, {"title", "Eve's now"}, {"description", "mine"}}, eve);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->status, 403);
    auto del = client->Delete("/gallery/" + n, Auth(eve));
    ASSERT_TRUE(del);
    EXPECT_EQ(del->status, 403);
    // A 403 alone does not prove that nothing happened; the list shows that the entry survived
    // both calls with its title.
    EXPECT_EQ(Titles(List("")), std::vector<std::string>{"Bob's room"});

    // An entry that does not exist gives 404, apart from the 403 for someone else's.
    EXPECT_EQ(PostJson("/gallery/edit", {{"id", 999999}, {"title", "x"}, {"description", ""}}, bob)->status, 404);
    auto own = PostJson("/gallery/edit", {{"id", id}, {"title", "Bob's best"}, {"description", "With a desk"}}, bob);
    ASSERT_TRUE(own && own->status == 200);
    json info = json::parse(client->Get("/gallery/info/" + n)->body);
    EXPECT_EQ(info.at("title"), "Bob's best");
    EXPECT_EQ(info.at("description"), "With a desk");
    // Saving an empty description clears it, and the details then give null instead of an empty
    // string.
    PostJson("/gallery/edit", {{"id", id}, {"title", "Bob's best"}, {"description", ""}}, bob);
    EXPECT_TRUE(json::parse(client->Get("/gallery/info/" + n)->body).at("description").is_null());

    EXPECT_EQ(client->Delete("/gallery/" + n, Auth(bob))->status, 200);
    EXPECT_EQ(client->Get("/gallery/info/" + n)->status, 404);
    EXPECT_EQ(client->Get("/gallery/thumbnail/" + n)->status, 404);
    // The first delete really removed the entry, so its own author now gets 404.
    EXPECT_EQ(client->Delete("/gallery/" + n, Auth(bob))->status, 404);
}

TEST_P(Service, ListsPagesOfTenInThreeOrdersAndSearches) {
    const std::string ada = NewUser("Ada");
    const std::string bob = NewUser("Bob");
    const auto adaId = service->store().FindUser("Ada")->id;
    const auto bobId = service->store().FindUser("Bob")->id;
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 25; ++i) {
        // Entries go straight into the store because an upload request has no field for the
        // creation date. Room i is dated January i + 1, so Room 0 is the oldest and Room 24 the
        // newest, and Bob owns the five whose number divides by 5.
        NewEntry e;
        e.authorId = i % 5 == 0 ? bobId : adaId;
        e.title = "Room " + std::to_string(i) + (i == 7 ? " with a Lamp" : "");
        e.version = "1.0";
        // Pads the day to two digits so that dates also sort as text: i = 8 gives "09" and i = 9
        // gives "10".
        e.createdAt = "2024-01-" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + "T00:00:00Z";
        e.file = "x";
        e.thumbnail = Png();
        ids.push_back(service->store().AddEntry(e));
    }
    json first = List("");
    EXPECT_EQ(first.at("total"), 25);
    ASSERT_EQ(first.at("data").size(), 10u);
    EXPECT_EQ(first.at("data")[0].at("title"), "Room 24");  // newest first
    EXPECT_EQ(first.at("data")[0].at("authorName"), "Ada");
    EXPECT_EQ(first.at("data")[0].at("authorId"), adaId);
    // Later pages name their authors as the first does.
    json second = List("", "", 1);
    EXPECT_EQ(second.at("data")[0].at("authorName"), "Ada");
    // Page 1 holds Room 14 down to Room 5, so index 4 is Room 10, one of Bob's.
    EXPECT_EQ(second.at("data")[4].at("title"), "Room 10");
    EXPECT_EQ(second.at("data")[4].at("authorName"), "Bob");
    EXPECT_EQ(second.at("data")[4].at("authorId"), bobId);
    // 25 entries make two full pages and one of five; a page past the end is empty, and a negative
    // one counts as the first.
    EXPECT_EQ(List("", "", 2).at("data").size(), 5u);
    EXPECT_EQ(List("", "", 3).at("data").size(), 0u);
    EXPECT_EQ(List("", "", -4).at("data")[0].at("title"), "Room 24");

    // Room 3 gets three downloads and Room 11 one, so neither order by date nor by id would put
    // them first and second.
    for (int i = 0; i < 3; ++i) service->store().Download(ids[3]);
    service->store().Download(ids[11]);
    EXPECT_EQ(Titles(List("", "downloads"))[0], "Room 3");
    EXPECT_EQ(Titles(List("", "downloads"))[1], "Room 11");
    // Two users favour Room 5 and one favours Room 9, which fixes the first two places of the
    // "fav" order.
    PostJson("/gallery/fav", {{"id", ids[5]}}, ada);
    PostJson("/gallery/fav", {{"id", ids[5]}}, bob);
    PostJson("/gallery/fav", {{"id", ids[9]}}, bob);
    EXPECT_EQ(Titles(List("", "fav"))[0], "Room 5");
    EXPECT_EQ(Titles(List("", "fav"))[1], "Room 9");

    EXPECT_EQ(Titles(List("LAMP")), std::vector<std::string>{"Room 7 with a Lamp"});
    // The "author:" prefix searches by author name instead of title, regardless of case.
    json byBob = List("author:bob");
    EXPECT_EQ(byBob.at("total"), 5);
    EXPECT_EQ(Titles(byBob)[0], "Room 20");
    // An empty author name matches nothing; it must not fall back to listing everything.
    EXPECT_EQ(List("author:").at("total"), 0);
    EXPECT_EQ(List("author:Nobody").at("total"), 0);

    auto favs = PostJson("/gallery/fav/list", {{"page", 0}}, bob);
    // Only Bob's own favourites are listed, and Ada's mark on Room 5 does not make it appear
    // twice.
    EXPECT_EQ(Titles(json::parse(favs->body)), (std::vector<std::string>{"Room 9", "Room 5"}));
    auto own = json::parse(PostJson("/gallery/me/list", {{"page", 0}}, bob)->body);
    EXPECT_EQ(own.at("total"), 5);
    EXPECT_EQ(Titles(own), (std::vector<std::string>{"Room 20", "Room 15", "Room 10", "Room 5", "Room 0"}));

    // Entries outlive their author's account, on every page, without a name.
    ASSERT_TRUE(service->store().RemoveUser("Bob"));
    // These two pages hold Room 24 down to Room 5, among them Bob's 20, 15, 10 and 5.
    for (int page : {0, 1}) {
        const json rows = List("", "", page).at("data");
        ASSERT_EQ(rows.size(), 10u);
        for (const json& row : rows) {
            // Skips the five characters of "Room "; stoi stops at the first non-digit, so "7 with
            // a Lamp" still gives 7.
            const int room = std::stoi(row.at("title").get<std::string>().substr(5));
            const bool bobs = room % 5 == 0;
            EXPECT_EQ(row.at("authorName"), bobs ? "" : "Ada") << row;
            EXPECT_EQ(row.at("authorId").is_null(), bobs) << row;
        }
    }
}

TEST_P(Service, SqlMetacharactersInTitlesAndSearchesAreData) {
    const std::string ada = NewUser("Ada");
    const std::vector<std::string> titles = {"'; DROP TABLE entries; --", "100% _done_", "back\\slash", "Plain", "O'Brien's \"den\""};
    for (const auto& t : titles) UploadOk(ada, t);
    EXPECT_EQ(List("").at("total"), 5);
    // % and _ are wildcards in SQL LIKE. Unescaped, either would match all five titles; taken
    // literally, they match only the one that contains them.
    EXPECT_EQ(Titles(List("%")), std::vector<std::string>{"100% _done_"});
    EXPECT_EQ(Titles(List("_")), std::vector<std::string>{"100% _done_"});
    EXPECT_EQ(Titles(List("\\")), std::vector<std::string>{"back\\slash"});
    EXPECT_EQ(Titles(List("'; DROP")), std::vector<std::string>{"'; DROP TABLE entries; --"});
    EXPECT_EQ(Titles(List("o'brien")), std::vector<std::string>{"O'Brien's \"den\""});
    // No title contains this text, so the right answer is 0. Run as part of the query, it would be
    // a condition that is true for each row.
    EXPECT_EQ(List("' OR '1'='1").at("total"), 0);
    EXPECT_EQ(List("author:' OR '1'='1").at("total"), 0);
    auto edited = PostJson("/gallery/edit", {{"id", 1}, {"title", "x'); DELETE FROM users; --"}, {"description", "';--"}}, ada);
    ASSERT_TRUE(edited);
    EXPECT_EQ(List("").at("total"), 5);
    EXPECT_EQ(Login("Ada").size(), 64u);  // the users are all still there
}

TEST_P(Service, FavouritesCountOncePerUserAndShowInDetails) {
    const std::string ada = NewUser("Ada");
    const std::string bob = NewUser("Bob");
    const auto id = UploadOk(ada, "Room");
    const std::string path = "/gallery/me/info/" + std::to_string(id);
    // Favouring the same entry again still answers 200 but adds nothing, so the count below is 1,
    // not 2.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(PostJson("/gallery/fav", {{"id", id}}, bob)->status, 200);
    json info = json::parse(client->Get(path, Auth(bob))->body);
    EXPECT_EQ(info.at("fav"), 1);
    EXPECT_EQ(info.at("isFav"), true);
    // isFav tells about the caller, not the entry: Ada and a visitor without a token get false
    // while the count is 1.
    EXPECT_EQ(json::parse(client->Get(path, Auth(ada))->body).at("isFav"), false);
    EXPECT_EQ(json::parse(client->Get("/gallery/info/" + std::to_string(id))->body).at("isFav"), false);
    // The second removal finds nothing to remove, and the count stays at 0 instead of going below.
    for (int i = 0; i < 2; ++i) PostJson("/gallery/unfav", {{"id", id}}, bob);
    EXPECT_EQ(json::parse(client->Get(path, Auth(bob))->body).at("fav"), 0);
    EXPECT_EQ(PostJson("/gallery/fav", {{"id", 424242}}, bob)->status, 404);
    // The id must be a JSON number; the string "1" is a bad request, not an unknown entry.
    EXPECT_EQ(PostJson("/gallery/fav", {{"id", "1"}}, bob)->status, 400);
}

// Downloads change their entry outside a transaction, favourites inside one: many request threads
// doing both at once lose no count and never wait on each other for good.
TEST_P(Service, ConcurrentWritersLoseNoCounts) {
    const std::string ada = NewUser("Ada");
    const std::int64_t id = UploadOk(ada, "Busy room");
    std::vector<std::int64_t> fans;
    for (int i = 0; i < 4; ++i) fans.push_back(service->AddUser("Fan" + std::to_string(i), "correct horse"));
    // Must stay odd: even rounds set the favourite and odd ones clear it, so with 25 rounds the
    // last (i = 24) sets it, while an even count would leave no favourites.
    constexpr int kDownloads = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run; each
        // thread needs its own fan.
        threads.emplace_back([&, t] {
            Store& store = service->store();
            for (int i = 0; i < kDownloads; ++i) {
                store.Download(id);
                store.SetFavourite(fans[static_cast<std::size_t>(t)], id, i % 2 == 0);
            }
        });
    }
    // The counts are final only after all threads have ended, so the join comes before reading
    // them.
    for (std::thread& t : threads) t.join();
    auto details = service->store().Details(id, std::nullopt);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->summary.downloads, 4 * kDownloads);
    EXPECT_EQ(details->favourites, 4);  // each fan's last call (i = 24) was a favourite
}

TEST_P(Service, DownloadsGiveBackTheUploadedBytesAndCount) {
    const std::string ada = NewUser("Ada");
    const std::string file = Gzipped(SaveFile("1.4.2", "Desk", R"({"items":[1,2,3]})"));
    const std::string png = Png(16);
    auto up = Upload(ada, "Desk", file, png, "A desk\nand a chair");
    ASSERT_TRUE(up && up->status == 200) << up->body;
    const std::string n = std::to_string(json::parse(up->body).at("id").get<int>());

    json info = json::parse(client->Get("/gallery/info/" + n)->body);
    EXPECT_EQ(info.at("version"), "1.4.2");  // read from the save's own header
    // The size given is that of the compressed file as uploaded, not of the inflated save.
    EXPECT_EQ(info.at("fileSize"), file.size());
    EXPECT_EQ(info.at("description"), "A desk\nand a chair");
    EXPECT_EQ(info.at("createdAt").get<std::string>().back(), 'Z');

    // The same file over two routes, one open to visitors and one that needs a token; both add to
    // the count, hence the 2 downloads below.
    auto visitor = client->Get("/gallery/visitor/download/" + n);
    auto member = client->Get("/gallery/download/" + n, Auth(ada));
    ASSERT_TRUE(visitor && member);
    EXPECT_EQ(visitor->body, file);
    EXPECT_EQ(member->body, file);
    // The thumbnail also comes back byte for byte, not encoded anew.
    EXPECT_EQ(client->Get("/gallery/thumbnail/" + n)->body, png);
    EXPECT_EQ(Titles(List("")), std::vector<std::string>{"Desk"});
    EXPECT_EQ(List("").at("data")[0].at("downloads"), 2);
    EXPECT_EQ(client->Get("/gallery/visitor/download/77777")->status, 404);
}

TEST_P(Service, UploadsThatBreakALimitAreRefused) {
    ServiceOptions options;
    // Limits well below the defaults let small inputs break them: 64 KB packed, 256 KB inflated
    // and 256 pixels a side.
    options.maxFileBytes = 64 * 1024;
    options.maxInflatedBytes = 256 * 1024;
    options.maxThumbnailBytes = 16 * 1024;
    options.maxThumbnailSide = 256;
    Start(options);
    if (!service) return;
    const std::string ada = NewUser("Ada");
    const std::string good = Gzipped(SaveFile("1.0"));
    std::string noise = qx::server::RandomBytes(100 * 1024);  // does not compress
    std::string bomb = Gzipped(SaveFile("1.0", "Room", std::string(1 << 20, ' ')));  // 1 MB of blanks, ~1 kB packed
    // Cuts into the eight-byte trailer that ends a gzip stream, so the compressed data is whole
    // but the stream is not.
    std::string truncated = good.substr(0, good.size() - 4);
    // Data over a size limit gives 413 and bad content 400. The 200 KB of plain x are not gzip
    // either, so their 413 shows that size is judged before format. The title of 101 characters is
    // one over the default limit of 100, which these options leave alone.
    struct Case {
        const char* what;
        std::string title, file, thumbnail;
        int status;
    } cases[] = {
        {"compressed file too large", "T", Gzipped(noise), Png(), 413},
        {"whole request too large", "T", std::string(200 * 1024, 'x'), Png(), 413},
        {"inflates too large", "T", bomb, Png(), 413},
        {"not gzip", "T", "plain text", Png(), 400},
        {"truncated gzip", "T", truncated, Png(), 400},
        {"gzip of no save", "T", Gzipped("hello\nworld"), Png(), 400},
        {"save without a version", "T", Gzipped(qx::test::ScrambleAscii("{\"roomName\":\"x\"}\n", 0x21)), Png(), 400},
        {"no file", "T", "", Png(), 400},
        {"picture not an image", "T", good, "GIF89a", 400},
        {"picture too many pixels", "T", good, Png(300), 400},
        {"empty title", "", good, Png(), 400},
        {"title too long", std::string(101, 'a'), good, Png(), 400},
        {"title with a control character", "a\x01", good, Png(), 400},
        {"title not UTF-8", "\xff\xfe", good, Png(), 400},
    };
    for (const Case& c : cases) {
        auto res = Upload(ada, c.title, c.file, c.thumbnail);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
    }
    // A refused upload leaves no entry behind.
    EXPECT_EQ(List("").at("total"), 0);
    // This also proves that the save and the picture used in the cases are acceptable, so the
    // refusals above came from the part each row changed.
    auto ok = Upload(ada, "   ", good, Png());  // blanks are a title
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200) << ok->body;
}

TEST_P(Service, ReportsNeedTenCharactersAndAreKeptForReview) {
    const std::string ada = NewUser("Ada");
    const auto id = UploadOk(ada, "Room");
    // Nine characters are one too few and the ten below are just enough, which pins the limit from
    // both sides.
    auto short9 = PostJson("/gallery/report", {{"id", id}, {"reason", "123456789"}}, ada);
    ASSERT_TRUE(short9);
    EXPECT_EQ(short9->status, 400);
    EXPECT_EQ(short9->body, "The length of the reason must be no less than 10.");
    EXPECT_EQ(PostJson("/gallery/report", {{"id", id}, {"reason", "1234567890"}}, ada)->status, 200);
    EXPECT_EQ(PostJson("/gallery/report", {{"id", 999}, {"reason", "1234567890"}}, ada)->status, 404);
    auto reports = service->store().Reports();
    // Of the three reports sent, the one that was too short and the one on an unknown entry are
    // not kept.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].reason, "1234567890");
    EXPECT_EQ(reports[0].entryTitle, "Room");
    EXPECT_EQ(reports[0].reporterId, service->store().FindUser("Ada")->id);
}

TEST_P(Service, GiveawayCodesPayTheirRewardUntilUsedUp) {
    // The last argument is how many times the code pays: SPRING24 pays twice and then answers 410,
    // unlike an unknown code's 404. The 0 of the second code does not mean used up, as it still
    // pays below.
    service->store().AddCode("SPRING24", 500, 0.5, 2);
    service->store().AddCode("odd code/1", 0, 1.25, 0);
    for (int i = 0; i < 2; ++i) {
        auto res = client->Get("/giveaway/SPRING24");
        ASSERT_TRUE(res && res->status == 200);
        json reward = json::parse(res->body);
        EXPECT_EQ(reward.at("cash"), 500);
        EXPECT_EQ(reward.at("btc"), 0.5);
    }
    EXPECT_EQ(client->Get("/giveaway/SPRING24")->status, 410);
    EXPECT_EQ(client->Get("/giveaway/spring24")->status, 404);  // codes are as typed
    // The code holds a space and a slash, sent as %20 and %2F; the decoded slash must count as
    // part of the code and not split the path.
    auto odd = client->Get("/giveaway/odd%20code%2F1");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->status, 200);
    EXPECT_EQ(client->Get("/giveaway/")->status, 404);
}

TEST_P(Service, TwoServersOnOneDatabaseSeeEachOthersChanges) {
    // The second service is a local, so it is gone before TearDown drops the schema that both use.
    auto second = std::make_unique<LocalService>(scratch->OpenAgain());
    httplib::Client other("127.0.0.1", second->port());
    const std::string token = NewUser("Ada");  // signed in through the first server
    const auto id = UploadOk(token, "Shared room");
    // The second server never saw the login; it can accept the token only by finding it in the
    // shared database.
    auto me = other.Get("/user/me", Auth(token));
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 200);
    auto fav = other.Post("/gallery/fav", Auth(token), json{{"id", id}}.dump(), "application/json");
    ASSERT_TRUE(fav && fav->status == 200);
    json info = json::parse(client->Get("/gallery/me/info/" + std::to_string(id), Auth(token))->body);
    EXPECT_EQ(info.at("fav"), 1);
    EXPECT_EQ(info.at("isFav"), true);
}

// Each value serves twice: as the kind handed to ScratchDatabase, which takes anything but
// "sqlite" for PostgreSQL, and as the suffix of the test's name, where GoogleTest allows only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Databases, Service, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });
