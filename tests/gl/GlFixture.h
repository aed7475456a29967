#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/CameraCapture.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/window/Window.h"
#include "support/World.h"

namespace qx::test {

// One off-screen window for the whole program (a context costs tens of milliseconds), a fresh
// world per test. Tests skip when no OpenGL context can be made on this machine.
class GlTest : public ::testing::Test {
public:
    // Closes the shared window at the end of the program (a global test environment calls it).
    static void CloseWindow() {
        delete window_;
        window_ = nullptr;
    }

protected:
    static void SetUpTestSuite() {
        if (window_ || failed_) return;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::WindowOptions options;
        options.width = 320;
        options.height = 240;
        options.vsync = false;
        std::string error;
        window_ = platform::Window::Open(options, error).release();
        if (!window_) {
            failed_ = true;
            reason_ = error;
        }
    }
    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no OpenGL context: " << reason_;
        world_ = std::make_unique<World>();
        // Neutral light unless a test says otherwise.
        platform::RenderSettings::Current().ambientMode = platform::AmbientMode::Flat;
        platform::RenderSettings::Current().ambientSkyColor = platform::Color(0.2f, 0.2f, 0.2f, 1);
    }

    World& world() { return *world_; }
    platform::Window& window() { return *window_; }

    // A camera at position looking at target, clearing to colour.
    platform::Camera& MakeCamera(platform::Vector3 position, platform::Vector3 target, platform::Color clear = {0, 0, 0, 1},
                                 const std::string& name = "Camera") {
        platform::GameObject* go = world_->Create(name);
        go->transform().SetPosition(position);
        go->transform().LookAt(target);
        auto& camera = go->AddComponent<platform::Camera>();
        camera.clearFlags = platform::CameraClearFlags::SolidColor;
        camera.backgroundColor = clear;
        return camera;
    }
    static std::shared_ptr<platform::Material> Unlit(platform::Color c) {
        auto m = platform::Material::Create("Unlit");
        m->SetColor(c);
        return m;
    }
    static float Brightness(platform::Color c) { return (c.r + c.g + c.b) / 3.0f; }
    // The average colour of a small square of a picture.
    static platform::Color Average(const platform::Texture2D& t, int cx, int cy, int radius = 2) {
        platform::Color sum(0, 0, 0, 0);
        int n = 0;
        for (int y = cy - radius; y <= cy + radius; ++y) {
            for (int x = cx - radius; x <= cx + radius; ++x) {
                if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) continue;
                sum = sum + t.GetPixel(x, y);
                ++n;
            }
        }
        return n ? sum * (1.0f / static_cast<float>(n)) : sum;
    }
    static bool Near(platform::Color a, platform::Color b, float tolerance = 0.08f) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
    }

private:
    static inline platform::Window* window_ = nullptr;  // lives until the program ends
    static inline bool failed_ = false;
    static inline std::string reason_;
    std::unique_ptr<World> world_;
};

}  // namespace qx::test
