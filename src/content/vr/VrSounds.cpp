/*
 * Builds the level's effects in code from sweeps, tones and noise. Each recipe lays its parts over
 * a silent buffer, normalizes the mix and then fades the ends, and a table maps names to recipes.
 * SynthesizeVrSound runs the recipe with a freshly seeded generator; VrSound reaches it through
 * one shared cache.
 */
#include "content/vr/VrSounds.h"

#include <map>
#include <string>

#include "content/sound/ClipCache.h"
#include "content/sound/Synth.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace qx::content {

using namespace synth;
using platform::Random;

namespace {

// A digital zap falling away.
Samples Hit(Random& r) {
    Samples s = Silence(0.16f);
    AddSweep(s, 0, 0.14f, 1800, 260, 0.5f, 0.05f);
    AddSquare(s, 0, 0.03f, 620, 0.15f, 5);
    AddNoise(s, r, 0, 0.02f, 0.25f, 0.006f, Biquad::HighPass(3000));
    Normalize(s, 0.55f);
    FadeEnds(s, 0.002f);
    return s;
}

// Ten beeps over two seconds, high and low in turn, quickening in pitch: the countdown's flashes.
Samples Countdown(Random&) {
    Samples s = Silence(2.05f);
    for (int i = 0; i < 10; ++i) {
        // Even beeps climb from 990 and odd ones from 740, by 4 % of the base per step: beep 0 is
        // 990, beep 1 is 740 * 1.04 = 769.6, beep 9 is 740 * 1.36 = 1006.4.
        const float pitch = (i % 2 == 0 ? 990.0f : 740.0f) * (1 + 0.04f * static_cast<float>(i));
        AddSquare(s, 0.2f * static_cast<float>(i), 0.07f, pitch, 0.25f, 5);
    }
    Normalize(s, 0.5f);
    FadeEnds(s, 0.003f);
    return s;
}

// A crunch that breaks into bits: band-passed noise grains over a falling tone.
Samples Derez(Random& r) {
    Samples s = Silence(0.6f);
    AddSweep(s, 0, 0.5f, 600, 90, 0.5f, 0.2f);
    for (int i = 0; i < 18; ++i) {
        // Starts stop at 0.45 s, so a 0.02 s grain ends inside the 0.6 s buffer.
        AddNoise(s, r, r.RangeFloat(0, 0.45f), 0.02f, r.RangeFloat(0.2f, 0.5f), 0.008f,
                 Biquad::BandPass(r.RangeFloat(900, 5000), 4));
    }
    SoftClip(s, 1.5f);
    Normalize(s, 0.6f);
    FadeEnds(s, 0.003f);
    return s;
}

// A rising, ringing arpeggio.
Samples Pickup(Random&) {
    Samples s = Silence(0.9f);
    const float notes[] = {784, 988, 1175, 1568};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.07f * static_cast<float>(i);
        AddPartial(s, at, notes[i], 0.4f, 0.25f, 0.002f);
        AddPartial(s, at, notes[i] * 2, 0.1f, 0.12f, 0.002f);
    }
    Normalize(s, 0.55f);
    FadeEnds(s, 0.003f);
    return s;
}

using Recipe = Samples (*)(Random&);

const std::map<std::string, Recipe, std::less<>>& Recipes() {
    // The transparent comparator lets find take a string_view without building a string.
    static const std::map<std::string, Recipe, std::less<>> recipes = {
        {"VR Hit", Hit}, {"VR Countdown", Countdown}, {"VR Derez", Derez}, {"VR Pickup", Pickup}};
    return recipes;
}

}  // namespace

std::vector<float> SynthesizeVrSound(std::string_view name) {
    auto it = Recipes().find(name);
    if (it == Recipes().end()) return {};
    // The seed depends on the name's length alone, so a name draws the same numbers on every run:
    // "VR Hit" has 6 characters and gives 6 * 7919 + 17 = 47531.
    Random random(static_cast<std::uint64_t>(name.size()) * 7919u + 17u);
    return it->second(random);
}

std::shared_ptr<platform::AudioClip> VrSound(std::string_view name) {
    static ClipCache cache(&SynthesizeVrSound);
    auto clip = cache.Get(name);
    if (!clip) platform::Log::Warning("no level sound named '" + std::string(name) + "'");
    return clip;
}

}  // namespace qx::content
