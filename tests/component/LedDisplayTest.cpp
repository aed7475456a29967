/*
 * Checks a display's clock, temperature and uploaded sequence by reading back the pixels of the
 * texture on its material. The tests create a world, build a display and run a frame, after which
 * the display has its material and its animation object. They then either call the animation
 * directly or let the world's time pass a refresh, and compare the texture with expected dots or
 * colours.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "component/ICooler.h"
#include "component/LedDisplay.h"
#include "platform/core/DateTime.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "support/World.h"
#include "world/Item.h"

using namespace qx;
using namespace qx::platform;
using component::LedDisplay;

namespace {

// The quad below the display's object supplies the renderer used as the screen. The fields are
// filled in after AddComponent, so a caller must run a frame before it uses anim or mat.
LedDisplay& MakeDisplay(Transform* parent = nullptr, LedDisplay::DisplayType type = LedDisplay::DisplayType::Clock) {
    GameObject* go = GameObject::Create("LED Display", parent);
    go->AddComponent<world::Item>();
    GameObject* matrix = CreatePrimitive(PrimitiveType::Quad, "Matrix", &go->transform());
    auto& display = go->AddComponent<LedDisplay>();
    display.screen = matrix->GetComponent<Renderer>();
    display.type = type;
    display.deviceName = "LED Display";
    display.deviceType = 2;
    return display;
}

// The screen top row first: '.' dark, 'c' cyan, 'r' red, '?' anything else.
std::string Dots(const Texture2D& t) {
    std::string out;
    // Texture row 0 is the bottom one, so y counts down to put the top row first. A 16 by 8 screen
    // gives lines of 17 characters, newline included.
    for (int y = t.height() - 1; y >= 0; --y) {
        for (int x = 0; x < t.width(); ++x) {
            const Color32 c = t.GetPixel32(x, y);
            out += c == Color32(0, 0, 0) ? '.' : c == Color32(0, 255, 255) ? 'c' : c == Color32(255, 0, 0) ? 'r' : '?';
        }
        out += '\n';
    }
    return out;
}

// A cooler that keeps the temperature it is given.
struct FixedCooler : Component, component::ICooler {
    float temperature = 20;
    float Temperature() const override { return temperature; }
    void SetTemperature(float celsius) override { temperature = celsius; }
};

// The display must have started, since mat and its main texture are dereferenced straight away.
const Texture2D& Shown(const LedDisplay& d) { return static_cast<const Texture2D&>(*d.mat->mainTexture()); }

std::shared_ptr<Texture2D> Plain(Color32 c) {
    auto t = Texture2D::Create(16, 8, TextureFormat::RGB24);
    t->Fill(c);
    return t;
}

}  // namespace

TEST(LedDisplay, TheClockShowsMinutesInCyanAndSecondsInRed) {
    test::World world;
    auto& display = MakeDisplay();
    world.Frame();
    auto* clock = dynamic_cast<LedDisplay::ClockAnimation*>(display.anim.get());
    ASSERT_NE(clock, nullptr);
    // A fixed time keeps the picture independent of the real clock. 12:07:09 must show 07 and 09
    // with the hour left out; a digit takes three columns and a dark one, so four digits fill the
    // 16.
    clock->ShowTime(*DateTime::Parse("2026-03-14 12:07:09"));
    EXPECT_EQ(Dots(Shown(display)),
              "................\n"
              "ccc.ccc.rrr.rrr.\n"
              "c.c...c.r.r.r.r.\n"
              "c.c...c.r.r.rrr.\n"
              "c.c...c.r.r...r.\n"
              "c.c...c.r.r...r.\n"
              "ccc...c.rrr.rrr.\n"
              "................\n");
    EXPECT_EQ(Shown(display).filterMode, FilterMode::Point);
}

TEST(LedDisplay, TheTemperatureReadsTheCoolerBelowInWholeDegreesUpToNinetyNine) {
    test::World world;
    GameObject* coolerObject = GameObject::Create("Cooler");
    auto& cooler = coolerObject->AddComponent<FixedCooler>();
    // The parent is the link: the test never assigns the cooler, yet the animation must hold it
    // after the first frame.
    auto& display = MakeDisplay(&coolerObject->transform(), LedDisplay::DisplayType::Temperature);
    world.Frame();
    auto* thermometer = dynamic_cast<LedDisplay::TemperatureAnimation*>(display.anim.get());
    ASSERT_NE(thermometer, nullptr);
    EXPECT_EQ(thermometer->cooler.get(), &cooler);

    // Rows 1 to 6 of the two digits, top first.
    struct Case {
        float celsius;
        // Six rows of eight characters run together. 36.7 reads 36, so the fraction is cut and not
        // rounded; 123.9 is held at 99 and -160 at 00.
        const char* digits;
    } cases[] = {
        {36.7f, "ccc.ccc...c.c...ccc.ccc...c.c.c...c.c.c.ccc.ccc."},
        {123.9f, "ccc.ccc.c.c.c.c.ccc.ccc...c...c...c...c.ccc.ccc."},
        {-160, "ccc.ccc.c.c.c.c.c.c.c.c.c.c.c.c.c.c.c.c.ccc.ccc."},
    };
    for (const Case& c : cases) {
        cooler.temperature = c.celsius;
        world.Advance(display.refreshInterval + 0.05);
        const std::string dots = Dots(Shown(display));
        std::string digits;
        // Row r starts at character 17r, and 8 characters cover the left half of the screen.
        for (std::size_t row = 1; row <= 6; ++row) digits += dots.substr(row * 17, 8);
        EXPECT_EQ(digits, c.digits) << c.celsius << " degrees";
        EXPECT_EQ(dots.find('r'), std::string::npos) << "two cyan digits";
    }
}

TEST(LedDisplay, AnUploadedSequenceStepsAtItsIntervalAndSurvivesSaving) {
    test::World world;
    auto& display = MakeDisplay();
    world.Frame();
    const Color32 colors[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    std::vector<std::shared_ptr<Texture2D>> frames;
    for (const Color32& c : colors) frames.push_back(Plain(c));
    display.UploadPattern(frames, 0.1f);
    EXPECT_EQ(display.type, LedDisplay::DisplayType::Custom);
    ASSERT_EQ(display.customTextures.size(), 3u);
    EXPECT_NE(display.customTextures[0], frames[0]) << "the display keeps copies";
    // If the display shared the caller's pixels, this would turn the red expected below into
    // white.
    frames[0]->Fill(Color::white());

    auto shownColor = [&](const LedDisplay& d) { return Shown(d).GetPixel32(3, 3); };
    EXPECT_EQ(shownColor(display), colors[0]) << "the upload shows its first picture at once";
    // Shifts the reads to mid-interval: the loop samples at 0.15 s, 0.25 s and so on, away from
    // the moments of change.
    world.Advance(0.05, 0.01);
    EXPECT_EQ(shownColor(display), colors[0]);
    std::vector<Color32> seen;
    for (int i = 0; i < 10; ++i) {
        world.Advance(0.1, 0.01);
        seen.push_back(shownColor(display));
    }
    // Read 0 at 0.15 s is green, and read 2 at 0.35 s has wrapped round to red.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], colors[(i + 1) % 3]) << i;

    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    display.customName = "Desk sign";
    display.ToData(data);
    ASSERT_TRUE(data.contains("dat"));
    // ordered_json keeps insertion order, so begin() gives the key that was written first.
    EXPECT_EQ(data.begin().key(), "customName") << "the device's keys come first";

    auto& loaded = MakeDisplay();
    loaded.FromData(data);  // read before it starts, as the loader does
    world.Frame();
    EXPECT_EQ(loaded.DeviceName(), "Desk sign");
    EXPECT_EQ(loaded.type, LedDisplay::DisplayType::Custom);
    EXPECT_FLOAT_EQ(loaded.refreshInterval, 0.1f);
    ASSERT_EQ(loaded.customTextures.size(), 3u);
    EXPECT_EQ(shownColor(loaded), colors[0]);
    world.Advance(0.15, 0.01);
    EXPECT_EQ(shownColor(loaded), colors[1]);

    // A clock saves no sequence; a damaged sequence fails the item's loading.
    nlohmann::ordered_json plain = nlohmann::ordered_json::object();
    MakeDisplay().ToData(plain);
    EXPECT_EQ(plain.dump(), R"({"customName":""})");
    EXPECT_THROW(MakeDisplay().FromData(nlohmann::ordered_json::parse(R"({"dat":"not a sequence"})")), std::exception);
}
