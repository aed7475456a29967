#pragma once

// A computer's whole 1024 × 768 screen drawn by a display camera, holding one system's template,
// with the English texts: for pictures of the firmware, the installer and the operating system.

#include <memory>
#include <string>

#include "content/ui/UiBuilder.h"
#include "gl/UiFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/SystemScreens.h"

namespace qx::test {

class ScreenTest : public UiDrawTest {
protected:
    void SetUp() override {
        UiDrawTest::SetUp();
        if (IsSkipped()) return;
        UseSystemScreensInEnglish();
    }
    platform::GameObject& Show(const char* templateName) {
        using namespace platform;
        Camera& camera = MakeCamera({500, 0, 0}, {500, 0, 1}, Color(0, 0, 0), "Display Camera");
        camera.cullingMask = 1 << Layers::kUI;
        camera.depth = -1;
        camera.targetTexture = RenderTexture::Create(1024, 768, 24);
        target_ = camera.targetTexture;
        GameObject* root = GameObject::Attach(content::UiBuilder::MakeCanvas(content::UiStyle::Desktop, "Screen"));
        Canvas& canvas = *root->GetComponent<Canvas>();
        canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas.SetWorldCamera(&camera);
        GameObject* system = world().engine().Instantiate(*Resources::Load(templateName), &root->transform());
        static_cast<RectTransform&>(system->transform()).SetSizeDelta({0, 0});
        return *system;
    }
    // The screen after `seconds` more of the game, saved under `name`.
    std::shared_ptr<platform::Texture2D> Picture(const std::string& name, double seconds) {
        world().Advance(seconds);
        return Read(target_.get(), target_->width(), target_->height(), name);
    }

    std::shared_ptr<platform::RenderTexture> target_;
};

}  // namespace qx::test
