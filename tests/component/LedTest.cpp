/*
 * Checks how a part's light follows its power and plays a list of colour points, by reading the
 * emission colour and keyword of the light's material. LitPart builds the part and runs the first
 * frame; the tests then switch the power, advance the world's time and compare colours. The last
 * test takes the points through saving and loading, including data that must be refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "component/Hardware.h"
#include "component/Led.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "support/World.h"

using namespace qx;
using namespace qx::platform;
using component::Led;

namespace {

using Point = Led::AnimationPoint;
using Fade = Led::FadeType;

// A memory module with a light, as the catalogue builds one.
struct LitPart {
    component::Hardware* part;
    Led* led;

    // The renderer must be set before the frame runs, because the tests read led->mat as soon as
    // this constructor returns.
    explicit LitPart(test::World& world) {
        GameObject* go = GameObject::Create("RAM");
        part = &go->AddComponent<component::Hardware>();
        GameObject* light = CreatePrimitive(PrimitiveType::Cube, "Light", &go->transform());
        led = &go->AddComponent<Led>();
        led->lightRenderer = light->GetComponent<Renderer>();
        world.Frame();
    }
    Color color() const { return led->mat->GetColor("_EmissionColor"); }
    bool glowing() const { return led->mat->IsKeywordEnabled("_EMISSION"); }
};

::testing::AssertionResult Near(const Color& got, const Color& want, float tolerance = 0.03f) {
    // Alpha is not compared. The default tolerance leaves room for a blend sampled a frame early
    // or late; steady colours are checked with 1e-6 instead.
    if (std::fabs(got.r - want.r) <= tolerance && std::fabs(got.g - want.g) <= tolerance &&
        std::fabs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << got.r << ", " << got.g << ", " << got.b << ") wanted ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

}  // namespace

TEST(Led, ThePoweredPartCyclesRedGreenBlueOneSecondPerBlendAndGoesDarkWithoutPower) {
    test::World world;
    LitPart ram(world);
    EXPECT_FALSE(ram.glowing());
    EXPECT_EQ(ram.led->lightRenderer->material(), ram.led->mat) << "the light's own material instance";

    ram.part->Switch(true, false);
    EXPECT_TRUE(ram.glowing());
    EXPECT_TRUE(Near(ram.color(), Color::red()));
    world.Advance(0.5);
    // Halfway through the one-second blend from red to green, both channels stand at 0.5.
    EXPECT_TRUE(Near(ram.color(), Color(0.5f, 0.5f, 0)));
    world.Advance(0.5);
    EXPECT_TRUE(Near(ram.color(), Color::green()));
    world.Advance(1.0);
    EXPECT_TRUE(Near(ram.color(), Color::blue()));
    world.Advance(1.0);
    // The start shows red at once, but the later return from blue to red takes the first point's
    // own second, so a full pass lasts 3 s.
    EXPECT_TRUE(Near(ram.color(), Color::red())) << "the first point takes part in every later pass";

    ram.part->Switch(false, false);
    EXPECT_FALSE(ram.glowing());
    world.Advance(0.5);
    ram.part->Switch(true, false);
    EXPECT_TRUE(Near(ram.color(), Color::red())) << "powering again restarts from the first point";
}

TEST(Led, OnePointIsSteadyAndAHoldPointJumpsAfterItsTime) {
    test::World world;
    LitPart ram(world);
    ram.led->ChangedAnimation({{Fade::Fade, Color(0.2f, 0.4f, 0.6f), 1}});
    ram.part->Switch(true, false);
    for (int i = 0; i < 3; ++i) {
        // The three reads fall at 0.7, 1.4 and 2.1 s, so they cross the point's one-second time
        // twice.
        world.Advance(0.7);
        EXPECT_TRUE(Near(ram.color(), Color(0.2f, 0.4f, 0.6f), 1e-6f));
    }

    // Replacing the animation while lit starts the new one at once.
    ram.led->ChangedAnimation({{Fade::None, Color::red(), 1}, {Fade::None, Color::blue(), 0.2f}});
    EXPECT_TRUE(Near(ram.color(), Color::red(), 1e-6f));
    world.Advance(0.15);
    EXPECT_TRUE(Near(ram.color(), Color::red(), 1e-6f)) << "a hold point keeps the previous colour for its time";
    world.Advance(0.1);
    EXPECT_TRUE(Near(ram.color(), Color::blue(), 1e-6f));
    world.Advance(0.9);
    EXPECT_TRUE(Near(ram.color(), Color::blue(), 1e-6f));
    world.Advance(0.2);
    EXPECT_TRUE(Near(ram.color(), Color::red(), 1e-6f));
}

TEST(Led, TheAnimationIsSavedAsPointsAndRequiredOnLoading) {
    test::World world;
    LitPart ram(world);
    ram.led->ChangedAnimation({{Fade::None, Color(1, 0.5f, 0, 1), 0.2f}, {Fade::Fade, Color(0, 0, 1, 0.5f), 2}});
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    ram.led->ToData(data);
    // The time must print as 0.2; the float 0.2f widened to double would print as
    // 0.20000000298023224.
    EXPECT_EQ(data.dump(), R"({"animations":{"points":[{"type":0,"color":{"r":1.0,"g":0.5,"b":0.0,"a":1.0},"time":0.2},)"
                           R"({"type":1,"color":{"r":0.0,"g":0.0,"b":1.0,"a":0.5},"time":2.0}]}})");

    LitPart other(world);
    other.led->FromData(data);
    EXPECT_EQ(other.led->animations, ram.led->animations);
    EXPECT_THROW(other.led->FromData(nlohmann::ordered_json::object()), std::exception);
    EXPECT_THROW(other.led->FromData(nlohmann::ordered_json::parse(R"({"animations":{"points":[{"type":7}]}})")),
                 std::exception);
    // The comparison holds only if loading replaces the old points after the new ones have been
    // read without error.
    EXPECT_EQ(other.led->animations, ram.led->animations) << "a refused animation changes nothing";
}
