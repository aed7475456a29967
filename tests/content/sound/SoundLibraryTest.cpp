/*
 * Judges the synthesized sounds by measuring their samples: peak, energy, zero crossings and
 * brightness. The measuring helpers that take a window expect seconds and convert them with the
 * library's sample rate. Synthesize hands out raw samples and Get a finished clip, so tests of a
 * sound's shape mostly use the first and tests of naming and sharing the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/sound/SoundLibrary.h"
#include "platform/core/Log.h"

using qx::content::SoundLibrary;

namespace {

constexpr int kRate = SoundLibrary::kSampleRate;

float Peak(const std::vector<float>& s) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    return top;
}

// The window includes its start, excludes its end and is cut at the end of the data. The sum is
// not divided by the length, so only windows of equal length compare fairly.
double Energy(const std::vector<float>& s, float from, float to) {
    double sum = 0;
    for (auto i = static_cast<std::size_t>(from * kRate); i < std::min(s.size(), static_cast<std::size_t>(to * kRate)); ++i) {
        sum += s[i] * s[i];
    }
    return sum;
}

// A tone crosses zero twice per cycle: 1 kHz between 0.02 and 0.18 s gives about 320 crossings,
// and 320 / 2 / 0.16 = 1000. The division uses the full window asked for, so a sound that ends
// earlier reads too low.
double ZeroCrossingHz(const std::vector<float>& s, float from, float to) {
    int n = 0;
    auto a = static_cast<std::size_t>(from * kRate), b = std::min(s.size(), static_cast<std::size_t>(to * kRate));
    for (std::size_t i = a + 1; i < b; ++i) n += (s[i] >= 0) != (s[i - 1] >= 0);
    return n / 2.0 / (to - from);
}

// Energy of the slope against energy of the signal: grows with the square of the frequency.
double Brightness(const std::vector<float>& s) {
    double slope = 0, level = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        slope += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        level += s[i] * s[i];
    }
    // Needs a signal that is not silent; all-zero samples would give 0 / 0.
    return slope / level;
}

TEST(SoundLibrary, EverySoundIsMadeAudibleAndInRange) {
    const auto names = SoundLibrary::Names();
    for (const char* wanted : {"Click", "Beep", "Typing", "FanHum", "DoorBell", "CashRegister", "Explosion",
                               "FootstepConcrete1", "FootstepSnow1", "PowerOn", "ErrorBuzz"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto clip = SoundLibrary::Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->frequency(), kRate);
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LT(clip->length(), 3.0f);
        const auto& s = clip->data();
        // Checked separately because Peak passes over NaN: the comparison inside std::max is false
        // for it, so the old maximum stays.
        EXPECT_TRUE(std::none_of(s.begin(), s.end(), [](float v) { return std::isnan(v); }));
        EXPECT_GT(Peak(s), 0.2f);
        EXPECT_LE(Peak(s), 0.95f);
        // Sounds that do not loop start and end in silence: no click at either end.
        if (!SoundLibrary::IsLoop(name)) {
            EXPECT_LT(std::fabs(s.front()), 1e-3f);
            EXPECT_LT(std::fabs(s.back()), 1e-3f);
        }
    }
}

TEST(SoundLibrary, SoundsAreTheSameEveryTimeAndMadeOnce) {
    for (const char* name : {"Explosion", "FootstepSnow2", "FanHum"}) {
        // The first check compares samples from two separate runs, so any noise in them must
        // repeat exactly. The second compares the pointers, so the clip must be the same object.
        EXPECT_EQ(SoundLibrary::Synthesize(name), SoundLibrary::Synthesize(name)) << name;
        EXPECT_EQ(SoundLibrary::Get(name), SoundLibrary::Get(name)) << name;
    }
}

TEST(SoundLibrary, FanHumLoopsWithoutASeam) {
    ASSERT_TRUE(SoundLibrary::IsLoop("FanHum"));
    const auto& s = SoundLibrary::Get("FanHum")->data();
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The step that 99 percent of neighbouring samples stay below or at: of 1000 sorted steps, the
    // one at index 990. The jump from the last sample back to the first may not exceed it.
    const float typical = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(s.front() - s.back()), typical);
}

TEST(SoundLibrary, FootstepVariantsDifferFromEachOther) {
    for (const auto& set : {SoundLibrary::ConcreteFootsteps(), SoundLibrary::SnowFootsteps()}) {
        ASSERT_GE(set.size(), 2u);
        for (std::size_t i = 0; i < set.size(); ++i) {
            ASSERT_NE(set[i], nullptr);
            for (std::size_t j = i + 1; j < set.size(); ++j) EXPECT_NE(set[i]->data(), set[j]->data()) << i << " " << j;
        }
    }
}

TEST(SoundLibrary, SoundsHaveTheirCharacter) {
    // The beep is a 1 kHz tone; the error buzz is low.
    EXPECT_NEAR(ZeroCrossingHz(SoundLibrary::Synthesize("Beep"), 0.02f, 0.18f), 1000, 30);
    EXPECT_LT(ZeroCrossingHz(SoundLibrary::Synthesize("ErrorBuzz"), 0.05f, 0.4f), 400);
    // The door bell strikes twice: the second stroke is louder than the first's tail just before it.
    auto bell = SoundLibrary::Synthesize("DoorBell");
    EXPECT_GT(Energy(bell, 0.6f, 0.7f), 1.5 * Energy(bell, 0.5f, 0.6f));
    // Snow crunches: far brighter than the dull thud of concrete.
    auto snow = SoundLibrary::Synthesize("FootstepSnow1");
    auto concrete = SoundLibrary::Synthesize("FootstepConcrete1");
    EXPECT_GT(Brightness(snow), 2 * Brightness(concrete));
}

TEST(SoundLibrary, UnknownNameGivesNoClip) {
    // Has to exist before the lookup to catch the message it logs.
    qx::platform::LogRecorder log;
    EXPECT_EQ(SoundLibrary::Get("Kazoo"), nullptr);
    EXPECT_TRUE(log.Contains("Kazoo"));
    EXPECT_TRUE(SoundLibrary::Synthesize("Kazoo").empty());
}

}  // namespace
