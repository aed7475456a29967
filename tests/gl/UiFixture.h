#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "gl/GlFixture.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/render/UiRenderPass.h"
#include "platform/ui/render/UiRendering.h"

namespace qx::test {

// The interface drawn for real: the pass installed, text measured with the fonts it is drawn in,
// and helpers to read the frame back. Set VEXLOR_TEST_PICTURES to a folder to keep every picture
// a test looks at as a PNG.
class UiDrawTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        platform::EventSystem::Install(world().engine());
        pass_ = &platform::InstallUiRendering(world().engine());
        platform::UseFontTextMetrics(true);
    }
    void TearDown() override { platform::UseFontTextMetrics(false); }

    platform::UiRenderPass& pass() { return *pass_; }

    // A screen-overlay canvas at scale 1 (canvas units are screen pixels).
    platform::Canvas& OverlayCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        platform::GameObject* go = platform::GameObject::Create<platform::RectTransform>(name);
        go->SetLayer(5);
        auto& canvas = go->AddComponent<platform::Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }
    // A child rectangle at `position` (from the parent's bottom-left corner) of `size`.
    static platform::GameObject* Box(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                                     platform::Vector2 size) {
        platform::GameObject* go = parent.CreateChild<platform::RectTransform>(name);
        go->SetLayer(parent.layer());
        auto& rt = static_cast<platform::RectTransform&>(go->transform());
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return go;
    }
    static platform::Image& Fill(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                                 platform::Vector2 size, platform::Color color) {
        auto& image = Box(parent, name, position, size)->AddComponent<platform::Image>();
        image.SetColor(color);
        return image;
    }

    // One frame drawn, and the screen's picture.
    std::shared_ptr<platform::Texture2D> Frame(const std::string& name) {
        world().Frame();
        return Read(nullptr, platform::Screen::width(), platform::Screen::height(), name);
    }
    // A target's (null: the screen's) picture as it is now.
    static std::shared_ptr<platform::Texture2D> Read(platform::RenderTexture* target, int width, int height,
                                                     const std::string& name) {
        auto picture = platform::Texture2D::Create(width, height, platform::TextureFormat::RGB24);
        platform::RenderTexture* was = platform::RenderTexture::active();
        platform::RenderTexture::SetActive(target);
        picture->ReadPixels(0, 0, width, height, 0, 0);
        platform::RenderTexture::SetActive(was);
        Keep(*picture, name);
        return picture;
    }
    static void Keep(const platform::Texture2D& picture, const std::string& name) {
        const char* folder = std::getenv("VEXLOR_TEST_PICTURES");
        if (!folder || !*folder) return;
        const auto png = picture.EncodeToPNG();
        platform::FileSystem::WritePlain(std::string(folder) + "/" + name + ".png",
                                         std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    }

    // The bounding box of the pixels inside `area` (x, y, width, height) that match, or an empty
    // rectangle; count gets how many matched.
    static platform::Rect Where(const platform::Texture2D& t, const std::function<bool(platform::Color)>& match,
                                platform::Rect area, int* count = nullptr) {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, n = 0;
        for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y) {
            for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x) {
                if (x < 0 || y < 0 || x >= t.width() || y >= t.height() || !match(t.GetPixel(x, y))) continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
                ++n;
            }
        }
        if (count) *count = n;
        if (n == 0) return {};
        return platform::Rect::MinMax(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 + 1),
                                      static_cast<float>(y1 + 1));
    }
    static platform::Rect Whole(const platform::Texture2D& t) {
        return {0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())};
    }
    // Mostly this hue: the strongest channel well above the others.
    static bool Reddish(platform::Color c) { return c.r > 0.45f && c.r > c.g * 2.5f && c.r > c.b * 2.5f; }
    static bool Greenish(platform::Color c) { return c.g > 0.45f && c.g > c.r * 2.5f && c.g > c.b * 2.5f; }
    static bool Bluish(platform::Color c) { return c.b > 0.45f && c.b > c.r * 2.5f && c.b > c.g * 2.5f; }

private:
    platform::UiRenderPass* pass_ = nullptr;
};

}  // namespace qx::test
