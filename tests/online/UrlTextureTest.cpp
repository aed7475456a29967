/*
 * Serves a comma-separated list of addresses and the pictures it names from a loopback web server,
 * then checks which screens of a UrlTexture end up with a new texture. Billboard builds the
 * server, the world and the screens. Settle runs frames until the downloads are over, and Changed
 * compares each screen's texture with the one it started with. The server has to be started before
 * the list address is given to the component.
 */
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "online/UrlTexture.h"
#include "platform/codec/Image.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

using namespace qx::online;
using namespace qx::platform;

namespace {

// A picture list and its pictures served on loopback, and an object with `screens` screens.
struct Billboard {
    // Declared before the world, so it is destroyed after it and the server outlives the
    // components that fetch from it.
    qx::test::TestHttpServer http;
    qx::test::World world;
    std::vector<MeshRenderer*> renderers;
    std::shared_ptr<Texture> before = Texture2D::Create(2, 2);

    // The list names these paths on the same server.
    Billboard(const std::vector<std::string>& paths, int screenCount) {
        std::vector<std::uint8_t> rgba(3 * 3 * 4, 200);
        const auto bytes = Image::EncodePng(rgba.data(), 3, 3, false);
        const std::string png(bytes.begin(), bytes.end());
        // The addresses are put together when the request arrives, which is after Start. The
        // handler keeps a pointer to this Billboard, so the object must stay at one address while
        // the server runs.
        http.server.Get("/list", [this, paths](const httplib::Request&, httplib::Response& res) {
            std::string list;
            for (std::size_t i = 0; i < paths.size(); ++i) {
                if (i) list += ',';
                list += http.Url(paths[i]);
            }
            res.set_content(list, "text/plain");
        });
        http.server.Get("/a.png", [png](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
        http.server.Get("/bad.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("not a picture", "image/png"); });
        http.Start();
        auto& board = world.Add<UrlTexture>("Billboard");
        board.imageSource = Url("/list");
        for (int i = 0; i < screenCount; ++i) {
            auto& r = world.Create("Screen " + std::to_string(i))->AddComponent<MeshRenderer>();
            r.material()->SetMainTexture(before);
            renderers.push_back(&r);
            board.screens.emplace_back(&r);
        }
    }
    std::string Url(const std::string& path) const { return http.Url(path); }
    void Settle() {
        auto& client = world.engine().GetOrAddModule<HttpClient>();
        // The list and its pictures are fetched one after the other, so a single idle moment is
        // not the end. Each round runs a frame in which new requests can start, then waits until
        // none is active.
        for (int round = 0; round < 4; ++round) {
            world.Frame();
            ASSERT_TRUE(qx::test::FrameUntil(world, [&] { return client.activeCount() == 0; }));
        }
    }
    // Compares texture objects, not pixels.
    bool Changed(int i) const { return renderers[static_cast<std::size_t>(i)]->material()->mainTexture() != before; }
};

}  // namespace

TEST(UrlTexture, TheTextSplitsAtEveryCommaWithEmptyPiecesKept) {
    EXPECT_EQ(UrlTexture::Split(""), (std::vector<std::string>{""}));
    EXPECT_EQ(UrlTexture::Split("a,,b,"), (std::vector<std::string>{"a", "", "b", ""}));
}

TEST(UrlTexture, EachScreenTakesItsPictureAndKeepsItsOwnWhenThereIsNone) {
    struct Case {
        const char* what;
        std::vector<std::string> paths;  // of the list, in order
        int screens;
        std::vector<bool> changed;
    } cases[] = {
        {"more addresses than screens", {"/a.png", "/a.png", "/a.png"}, 2, {true, true}},
        {"fewer addresses than screens", {"/a.png"}, 3, {true, false, false}},
        {"a picture that fails or does not decode", {"/missing.png", "/bad.png", "/a.png"}, 3, {false, false, true}},
    };
    // A new Billboard for each case gives it its own server, world and starting texture.
    for (const Case& c : cases) {
        auto holder = std::make_unique<Billboard>(c.paths, c.screens);
        holder->Settle();
        for (int i = 0; i < c.screens; ++i) EXPECT_EQ(holder->Changed(i), c.changed[static_cast<std::size_t>(i)]) << c.what << ", screen " << i;
    }
}
