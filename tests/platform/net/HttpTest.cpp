/*
 * Sends HttpRequests to a small server in the same process and checks status, body, headers,
 * progress, limits and cancellation. A test registers its handlers, starts the server, creates a
 * World and sends; the reply then arrives as FrameUntil runs the world's frames, because the
 * HttpClient is a module of the world's engine. Handlers run on the server's side, in parallel
 * with the test. Locals are destroyed in reverse order, so a gate, or data noted as outliving the
 * server thread, is declared before the server.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/codec/Image.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/render/Texture2D.h"
#include "support/HttpServer.h"
#include "support/World.h"

using namespace qx::platform;
using qx::test::FrameUntil;
using qx::test::TestHttpServer;
using qx::test::World;

namespace {

// A gate the test opens: a handler that waits on it holds its reply back until then.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by mutex. Once true it stays true, so later waiters pass straight through.
    bool open = false;
    void Open() {
        std::lock_guard lock(mutex);
        // Set under the lock, so a waiter cannot miss the change between testing the flag and
        // going to sleep.
        open = true;
        changed.notify_all();
    }
    void WaitOpen() {
        std::unique_lock lock(mutex);
        // The predicate covers both a gate opened before the wait began and wakeups without cause.
        changed.wait(lock, [this] { return open; });
    }
};

// Sends a request from a sequence and notes what it saw when it resumed.
struct Caller : Component {
    std::vector<std::string> log;
    bool finished = false;
    // The url is taken by value because a coroutine outlives the call that starts it; a reference
    // to the caller's temporary string would dangle after the first suspension. The request lives
    // in the coroutine too, so destroying the sequence destroys the request.
    Sequence Fetch(std::string url) {
        HttpRequest request = HttpRequest::Get(url);
        // Awaiting the request is enough to start it, so there is no call to Send. The sequence
        // resumes when the reply is complete.
        co_await request;
        log.push_back(std::to_string(request.responseCode()) + " " + request.text());
        finished = true;
    }
};

// Encodes a picture 3 wide and 2 high from 24 bytes of RGBA. The top row is red, green and blue,
// and the different colours reveal swapped rows or columns.
std::vector<std::uint8_t> TinyPng() {
    std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
                                      1, 2, 3, 255, 4, 5, 6, 255};
    return Image::EncodePng(rgba.data(), 3, 2, false);
}

}  // namespace

TEST(Http, GetCarriesTheHeaderAndReportsStatusBodyAndHeaders) {
    std::string seenAuth;  // outlives the server thread that uses it
    TestHttpServer http;
    http.server.Get("/hello", [&](const httplib::Request& req, httplib::Response& res) {
        seenAuth = req.get_header_value("Authorization");
        res.set_header("X-Answer", "42");
        res.set_content("hi there", "text/plain");
    });
    http.Start();
    World world;
    HttpRequest request = HttpRequest::Get(http.Url("/hello"));
    request.SetRequestHeader("Authorization", "secret-token");
    request.Send();
    // Send returns at once; nothing can be finished before a frame has run.
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(request.downloadProgress(), 0.0f);
    ASSERT_TRUE(FrameUntil(world, [&] { return request.isDone(); }));
    EXPECT_TRUE(request.succeeded());
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.text(), "hi there");
    // Header names are matched without regard to case: the server set "X-Answer".
    EXPECT_EQ(request.GetResponseHeader("x-answer"), "42");
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.downloadProgress(), 1.0f);
    EXPECT_EQ(seenAuth, "secret-token");
}

TEST(Http, StatusesFromFourHundredUpAreFailuresThatKeepTheReply) {
    TestHttpServer http;
    http.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("No such entry.", "text/plain");
    });
    http.server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
        // The client follows the redirect, so this path ends with the same 404 and body as
        // /missing itself.
        res.set_redirect("/missing");
    });
    http.Start();
    World world;
    for (const char* path : {"/missing", "/moved"}) {
        HttpRequest request = HttpRequest::Get(http.Url(path));
        request.Send();
        ASSERT_TRUE(FrameUntil(world, [&] { return request.isDone(); }));
        EXPECT_EQ(request.result(), HttpResult::ProtocolError) << path;
        EXPECT_EQ(request.responseCode(), 404) << path;
        EXPECT_EQ(request.text(), "No such entry.") << path;
        EXPECT_NE(request.error().find("404"), std::string::npos) << request.error();
    }
}

TEST(Http, PostsJsonFormsAndDeletes) {
    std::vector<std::string> seen;  // outlives the server thread that uses it
    TestHttpServer http;
    http.server.Post("/json", [&](const httplib::Request& req, httplib::Response& res) {
        seen.push_back(req.get_header_value("Content-Type") + " " + req.body);
        res.set_content("ok", "text/plain");
    });
    http.server.Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        // Looks the parts up by name, which makes the order in seen independent of their order in
        // the body. No "description" is sent, so it is skipped and the form adds two entries.
        for (const char* name : {"title", "file", "description"}) {
            if (!req.has_file(name)) continue;
            auto f = req.get_file_value(name);
            seen.push_back(std::string(name) + "=" + f.content + "|" + f.filename + "|" + f.content_type);
        }
        res.set_content("ok", "text/plain");
    });
    http.server.Delete(R"(/thing/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        seen.push_back("deleted " + req.matches[1].str());
        // A reply of 204 has no body and still counts as success.
        res.status = 204;
    });
    http.Start();
    World world;

    HttpRequest json = HttpRequest::PostJson(http.Url("/json"), R"({"id":7})");
    HttpForm form;
    form.AddField("title", "My room");
    // The length is given because the third byte is zero; without it the string would end after
    // two bytes.
    std::string binary("\x1f\x8b\0\xff", 4);
    form.AddFile("file", binary, "file.dat", "application/octet-stream");
    HttpRequest post = HttpRequest::PostForm(http.Url("/form"), std::move(form));
    HttpRequest del = HttpRequest::Delete(http.Url("/thing/12"));
    // Each request is finished before the next is sent, so the entries in seen have a fixed order
    // and the handlers do not write to it at the same time.
    json.Send();
    ASSERT_TRUE(FrameUntil(world, [&] { return json.isDone(); }));
    post.Send();
    ASSERT_TRUE(FrameUntil(world, [&] { return post.isDone(); }));
    del.Send();
    ASSERT_TRUE(FrameUntil(world, [&] { return del.isDone(); }));
    EXPECT_TRUE(json.succeeded() && post.succeeded() && del.succeeded());
    EXPECT_EQ(del.responseCode(), 204);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], R"(application/json {"id":7})");
    // A plain field has neither a file name nor a content type, hence the two empty places.
    EXPECT_EQ(seen[1], "title=My room||");
    EXPECT_EQ(seen[2], "file=" + binary + "|file.dat|application/octet-stream");
    EXPECT_EQ(seen[3], "deleted 12");
}

TEST(Http, AnUnreachableServerIsAConnectionErrorWithoutStatus) {
    World world;
    // Nothing listens on this port, so the connection fails before any HTTP status exists and the
    // code stays 0.
    HttpRequest request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(qx::test::UnusedPort()) + "/");
    request.Send();
    ASSERT_TRUE(FrameUntil(world, [&] { return request.isDone(); }));
    EXPECT_EQ(request.result(), HttpResult::ConnectionError);
    EXPECT_EQ(request.responseCode(), 0);
    EXPECT_FALSE(request.error().empty());
}

TEST(Http, RepliesBeyondTheCapAreRefusedWithOrWithoutALength) {
    // Three times the cap of 100000 set below, yet small enough to be sent whole in the last part
    // of the test.
    const std::string big(300000, 'x');  // outlives the server thread that uses it
    TestHttpServer http;
    http.server.Get("/sized", [&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "text/plain"); });
    http.server.Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
            // The offset counts the bytes already sent. For 300000 bytes that means 18 pieces of
            // 16384 and a last one of 5088, after which done ends the reply.
            if (offset >= big.size()) {
                sink.done();
                return true;
            }
            sink.write(big.data() + offset, std::min<size_t>(16384, big.size() - offset));
            return true;
        });
    });
    http.Start();
    World world;
    // The first path announces its length up front. The second does not, so the cap can only be
    // applied to bytes as they arrive.
    for (const char* path : {"/sized", "/chunked"}) {
        HttpRequest request = HttpRequest::Get(http.Url(path));
        request.SetMaxResponseBytes(100000);
        request.Send();
        ASSERT_TRUE(FrameUntil(world, [&] { return request.isDone(); }));
        EXPECT_EQ(request.result(), HttpResult::DataError) << path;
        // What is kept of a refused reply must not exceed the cap either.
        EXPECT_LE(request.text().size(), 100000u) << path;
        EXPECT_NE(request.error().find("larger"), std::string::npos) << request.error();
    }
    HttpRequest fits = HttpRequest::Get(http.Url("/chunked"));
    // The cap is inclusive: a reply of exactly this size is accepted.
    fits.SetMaxResponseBytes(big.size());
    fits.Send();
    ASSERT_TRUE(FrameUntil(world, [&] { return fits.isDone(); }));
    EXPECT_TRUE(fits.succeeded());
    EXPECT_EQ(fits.text().size(), big.size());
}

TEST(Http, ProgressFollowsTheBytesOfAReplyOfKnownSize) {
    Gate gate;  // before the server, which must stop first
    const std::string half(50000, 'a');  // so is what its handler sends from
    TestHttpServer http;
    http.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(half.size() * 2, "application/octet-stream",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The first call has offset 0 and sends 50000 bytes. The next
                                     // starts at 50000 and waits here, which holds the download at
                                     // half of the announced 100000.
                                     if (offset >= half.size()) gate.WaitOpen();
                                     sink.write(half.data(), half.size());
                                     return true;
                                 });
    });
    http.Start();
    World world;
    HttpRequest request = HttpRequest::Get(http.Url("/slow"));
    request.Send();
    // Waits for all of the first half. The closed gate keeps more from coming, so the progress
    // checked below is steady at 0.5.
    ASSERT_TRUE(FrameUntil(world, [&] { return request.downloadedBytes() >= half.size(); }));
    world.Frame();  // curl reports progress on its next turn
    EXPECT_FALSE(request.isDone());
    EXPECT_NEAR(request.downloadProgress(), 0.5f, 0.01f);
    gate.Open();
    ASSERT_TRUE(FrameUntil(world, [&] { return request.isDone(); }));
    EXPECT_EQ(request.downloadProgress(), 1.0f);
    EXPECT_EQ(request.text().size(), half.size() * 2);
}

TEST(Http, ASequenceResumesWithTheReplyAndItsRequestEndsWithItsOwner) {
    Gate gate;  // before the server, which must stop first
    // Atomic because the handler raises it on the server's side while the test polls it.
    std::atomic<int> held{0};
    TestHttpServer http;
    http.server.Get("/now", [](const httplib::Request&, httplib::Response& res) { res.set_content("fast", "text/plain"); });
    http.server.Get("/held", [&](const httplib::Request&, httplib::Response& res) {
        ++held;
        gate.WaitOpen();
        res.set_content("late", "text/plain");
    });
    http.Start();
    World world;
    auto& fast = world.Add<Caller>("fast");
    fast.StartSequence(fast.Fetch(http.Url("/now")));
    ASSERT_TRUE(FrameUntil(world, [&] { return fast.finished; }));
    EXPECT_EQ(fast.log, std::vector<std::string>{"200 fast"});

    auto& slow = world.Add<Caller>("slow");
    // A weak look at the component: it turns false when the object is gone, which the plain
    // reference could not show.
    Ref<Caller> alive(&slow);
    slow.StartSequence(slow.Fetch(http.Url("/held")));
    auto& client = world.engine().GetOrAddModule<HttpClient>();
    // Waits until the handler has the request, so that the owner is destroyed in the middle of a
    // transfer.
    ASSERT_TRUE(FrameUntil(world, [&] { return held.load() == 1; }));
    EXPECT_EQ(client.activeCount(), 1u);
    Destroy(&slow.gameObject());
    // The destruction is complete after this frame, and with it the sequence and its request.
    world.Frame();
    EXPECT_FALSE(alive);
    EXPECT_EQ(client.activeCount(), 0u);  // the transfer went with its sequence
    // Lets the handler return; otherwise the server could not finish its work and stop.
    gate.Open();
    world.Frame();
}

TEST(Http, PicturesDecodeIntoTexturesAndBadOnesAreReported) {
    TestHttpServer http;
    const auto png = TinyPng();
    http.server.Get("/ok.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    http.server.Get("/bad.png", [](const httplib::Request&, httplib::Response& res) {
        // Starts with a proper PNG signature, so the failure has to come from decoding what
        // follows it.
        res.set_content("\x89PNG\r\n\x1a\nnot really", "image/png");
    });
    http.Start();
    World world;
    HttpRequest ok = HttpRequest::GetTexture(http.Url("/ok.png"));
    HttpRequest bad = HttpRequest::GetTexture(http.Url("/bad.png"));
    // No handler is registered for this path, so the server answers 404.
    HttpRequest none = HttpRequest::GetTexture(http.Url("/none.png"));
    ok.Send();
    bad.Send();
    none.Send();
    ASSERT_TRUE(FrameUntil(world, [&] { return ok.isDone() && bad.isDone() && none.isDone(); }));
    std::string error;
    auto texture = ok.Texture(&error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    // Texture rows count from the bottom, so in a picture 2 high the top row is y = 1, and its
    // first pixel is the red one.
    EXPECT_EQ(texture->GetPixel32(0, 1), Color32(255, 0, 0, 255));  // the top row comes first in a PNG
    EXPECT_EQ(bad.Texture(&error), nullptr);
    EXPECT_FALSE(error.empty());
    // Cleared so that the 404 found below cannot be text left over from the picture before.
    error.clear();
    EXPECT_EQ(none.Texture(&error), nullptr);
    EXPECT_NE(error.find("404"), std::string::npos);
}

TEST(Http, HeadersThatWouldSplitTheRequestAreRefused) {
    World world;
    HttpRequest request = HttpRequest::Get("http://127.0.0.1:1/");
    // The line break inside the value would end this header and begin another one.
    request.SetRequestHeader("Authorization", "token\r\nX-Injected: 1");
    request.Send();
    // Refused within Send: it is done without a frame, and no transfer reaches the client.
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), HttpResult::ConnectionError);
    EXPECT_EQ(world.engine().GetOrAddModule<HttpClient>().activeCount(), 0u);
}

TEST(Http, ARequestThatOutlivesItsEngineEndsCancelled) {
    Gate gate;  // before the server, which must stop first
    TestHttpServer http;
    http.server.Get("/held", [&](const httplib::Request&, httplib::Response& res) {
        gate.WaitOpen();
        res.set_content("late", "text/plain");
    });
    http.Start();
    // Held by pointer so that the world, and the engine in it, can be destroyed while the request
    // still exists.
    auto world = std::make_unique<World>();
    HttpRequest request = HttpRequest::Get(http.Url("/held"));
    request.Send();
    world->Frame();
    // With the engine gone no further frame could finish the request, so it must be brought to an
    // end here, as a connection error.
    world.reset();
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), HttpResult::ConnectionError);
    gate.Open();
}
