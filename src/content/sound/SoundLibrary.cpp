#include "content/sound/SoundLibrary.h"

#include <cmath>
#include <functional>
#include <map>

#include "content/sound/ClipCache.h"
#include "content/sound/Synth.h"
#include "platform/core/Log.h"

namespace qx::content {

using namespace synth;
using platform::Random;

namespace {

std::uint64_t Seed(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a: a stable seed per name
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// A bright tick with a short ring: buttons and toggles.
Samples Click(Random& r) {
    Samples s = Silence(0.04f);
    AddNoise(s, r, 0, 0.01f, 0.6f, 0.0015f, Biquad::HighPass(2500));
    AddPartial(s, 0, 1900, 0.35f, 0.006f, 0.0005f);
    AddPartial(s, 0, 3700, 0.12f, 0.003f, 0.0005f);
    Normalize(s, 0.6f);
    FadeEnds(s, 0.001f);
    return s;
}

// The board's start-up beep from its small speaker.
Samples Beep(Random&) {
    Samples s = Silence(0.22f);
    AddSquare(s, 0, 0.2f, 1000, 0.3f, 7);
    FadeEnds(s, 0.004f);
    Normalize(s, 0.45f);
    return s;
}

// One key of a keyboard: the press, the bottoming out and the lighter release.
Samples Typing(Random& r) {
    Samples s = Silence(0.07f);
    AddNoise(s, r, 0, 0.012f, 0.5f, 0.002f, Biquad::BandPass(3200, 1.2f));
    AddPartial(s, 0.002f, 190, 0.35f, 0.008f, 0.001f);
    AddNoise(s, r, 0.035f, 0.01f, 0.22f, 0.0015f, Biquad::BandPass(4200, 1.5f));
    Normalize(s, 0.5f);
    FadeEnds(s, 0.001f);
    return s;
}

// Two seconds of a running fan that loop seamlessly: every tone fits the loop a whole number of
// times, and the airflow noise wraps round.
Samples FanHum(Random& r) {
    constexpr float kLength = 2.0f;
    Samples s = Silence(kLength);
    const float tones[][2] = {{50, 0.10f}, {100, 0.22f}, {200, 0.10f}, {300, 0.05f}, {400, 0.025f}};
    for (const auto& t : tones) AddPartial(s, 0, t[0], t[1], 1e9f, 0);
    AddLoopingNoise(s, r, 0.5f, Biquad::LowPass(700, 0.8f));
    AddLoopingNoise(s, r, 0.12f, Biquad::BandPass(2400, 0.9f));
    // A slow swell, once per loop.
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] *= 0.9f + 0.1f * static_cast<float>(std::sin(6.283185307 * static_cast<double>(i) / static_cast<double>(s.size())));
    }
    Normalize(s, 0.35f);
    return s;
}

// One stroke of a bell: a few inharmonic partials, the higher ones dying first.
void AddBell(Samples& s, float at, float frequency, float amplitude, float decay) {
    const float partials[][3] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.45f, 0.55f}, {2.76f, 0.3f, 0.4f}, {5.4f, 0.12f, 0.2f}, {0.5f, 0.15f, 1.3f}};
    for (const auto& p : partials) AddPartial(s, at, frequency * p[0], amplitude * p[1], decay * p[2], 0.002f);
}

// Ding-dong at the front door.
Samples DoorBell(Random&) {
    Samples s = Silence(2.4f);
    AddBell(s, 0, 659.25f, 0.5f, 1.1f);
    AddBell(s, 0.6f, 523.25f, 0.5f, 1.3f);
    Normalize(s, 0.7f);
    FadeEnds(s, 0.002f);
    return s;
}

// The drawer's clunk and rattle, then the bell.
Samples CashRegister(Random& r) {
    Samples s = Silence(1.3f);
    AddNoise(s, r, 0, 0.05f, 0.6f, 0.012f, Biquad::LowPass(900));
    AddPartial(s, 0, 120, 0.5f, 0.03f, 0.001f);
    for (int i = 0; i < 8; ++i) {
        AddNoise(s, r, 0.06f + 0.03f * i + r.RangeFloat(0, 0.008f), 0.015f, 0.25f * std::exp(-0.3f * i), 0.004f,
                 Biquad::BandPass(1600 + r.RangeFloat(-200, 200), 2.0f));
    }
    AddBell(s, 0.14f, 2093.0f, 0.45f, 0.7f);
    AddBell(s, 0.14f, 2637.0f, 0.2f, 0.5f);
    Normalize(s, 0.7f);
    FadeEnds(s, 0.002f);
    return s;
}

// A crack, the roar of the blast and a falling sub-bass boom.
Samples Explosion(Random& r) {
    Samples s = Silence(2.8f);
    AddNoise(s, r, 0, 0.08f, 0.8f, 0.02f, Biquad::HighPass(1200));
    AddNoise(s, r, 0, 2.7f, 1.0f, 0.45f, Biquad::LowPass(420, 0.9f), 0.004f);
    AddNoise(s, r, 0, 1.2f, 0.35f, 0.2f, Biquad::LowPass(1800), 0.002f);
    AddSweep(s, 0, 1.6f, 75, 28, 0.9f, 0.45f);
    // Debris settling.
    for (int i = 0; i < 14; ++i) {
        AddNoise(s, r, r.RangeFloat(0.25f, 1.8f), 0.03f, r.RangeFloat(0.04f, 0.12f), 0.01f,
                 Biquad::BandPass(r.RangeFloat(800, 3000), 3));
    }
    SoftClip(s, 1.8f);
    Normalize(s, 0.9f);
    FadeEnds(s, 0.003f);
    return s;
}

// Heel and toe on a hard floor: a dull thud and a little grit.
Samples FootstepConcrete(Random& r) {
    Samples s = Silence(0.22f);
    float heel = r.RangeFloat(0.85f, 1.15f);
    AddNoise(s, r, 0, 0.05f, 0.7f, 0.012f, Biquad::LowPass(1100 * heel));
    AddPartial(s, 0, 95 * heel, 0.45f, 0.02f, 0.001f);
    float toe = r.RangeFloat(0.055f, 0.085f);
    AddNoise(s, r, toe, 0.04f, 0.35f, 0.01f, Biquad::LowPass(1500 * heel));
    AddNoise(s, r, 0.005f, 0.08f, 0.08f, 0.03f, Biquad::HighPass(3000));
    Normalize(s, 0.55f);
    FadeEnds(s, 0.001f);
    return s;
}

// Snow giving way underfoot: a muffled push and a crunch of many small grains.
Samples FootstepSnow(Random& r) {
    Samples s = Silence(0.38f);
    AddNoise(s, r, 0, 0.3f, 0.35f, 0.09f, Biquad::LowPass(380), 0.04f);
    const int grains = r.RangeInt(45, 65);
    for (int i = 0; i < grains; ++i) {
        // Grains gather in the middle of the step.
        float t = 0.02f + 0.26f * (r.Value() + r.Value() + r.Value()) / 3.0f;
        AddNoise(s, r, t, r.RangeFloat(0.002f, 0.006f), r.RangeFloat(0.08f, 0.3f), 0.0015f,
                 Biquad::BandPass(r.RangeFloat(1400, 4200), 2.5f), 0.0003f);
    }
    Normalize(s, 0.5f);
    FadeEnds(s, 0.002f);
    return s;
}

void AddChimeNote(Samples& s, float at, float frequency, float amplitude) {
    AddPartial(s, at, frequency, amplitude, 0.5f, 0.004f);
    AddPartial(s, at, frequency * 2, amplitude * 0.3f, 0.25f, 0.004f);
    AddPartial(s, at, frequency * 3, amplitude * 0.08f, 0.12f, 0.004f);
}

// A rising arpeggio as the machine comes on.
Samples PowerOn(Random&) {
    Samples s = Silence(1.4f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) AddChimeNote(s, 0.11f * i, notes[i], 0.3f);
    Normalize(s, 0.6f);
    FadeEnds(s, 0.002f);
    return s;
}

// The same notes falling, as the machine goes off.
Samples Shutdown(Random&) {
    Samples s = Silence(1.2f);
    const float notes[] = {783.99f, 659.25f, 523.25f};
    for (int i = 0; i < 3; ++i) AddChimeNote(s, 0.13f * i, notes[i], 0.3f);
    Normalize(s, 0.55f);
    FadeEnds(s, 0.002f);
    return s;
}

// A low, beating buzz: something went wrong.
Samples ErrorBuzz(Random&) {
    Samples s = Silence(0.45f);
    AddSquare(s, 0, 0.42f, 110, 0.3f, 15);
    AddSquare(s, 0, 0.42f, 116.5f, 0.22f, 15);
    Biquad tone = Biquad::LowPass(1800);
    for (float& v : s) v = tone.Process(v);
    FadeEnds(s, 0.01f);
    Normalize(s, 0.5f);
    return s;
}

// Two short high beeps: a message for the player.
Samples Alert(Random&) {
    Samples s = Silence(0.3f);
    for (float at : {0.0f, 0.14f}) {
        AddPartial(s, at, 880, 0.4f, 1e9f, 0.004f, 0.09f);
        AddPartial(s, at, 1760, 0.1f, 1e9f, 0.004f, 0.09f);
    }
    Normalize(s, 0.5f);
    return s;
}

// A part seating in its slot: a snap and the body's knock.
Samples Plug(Random& r) {
    Samples s = Silence(0.12f);
    AddNoise(s, r, 0, 0.01f, 0.6f, 0.002f, Biquad::HighPass(2000));
    AddNoise(s, r, 0.012f, 0.05f, 0.5f, 0.01f, Biquad::LowPass(800));
    AddPartial(s, 0.012f, 150, 0.3f, 0.02f, 0.001f);
    Normalize(s, 0.6f);
    FadeEnds(s, 0.001f);
    return s;
}

// A part pulled free: a lighter, higher release.
Samples Unplug(Random& r) {
    Samples s = Silence(0.1f);
    AddNoise(s, r, 0, 0.03f, 0.4f, 0.006f, Biquad::BandPass(1200, 1.5f));
    AddNoise(s, r, 0.02f, 0.01f, 0.5f, 0.002f, Biquad::HighPass(3000));
    AddPartial(s, 0.02f, 240, 0.2f, 0.012f, 0.001f);
    Normalize(s, 0.55f);
    FadeEnds(s, 0.001f);
    return s;
}

// Glass or china breaking: a sharp crack, a spray of bright shards and the pieces tinkling down.
Samples Shatter(Random& r) {
    Samples s = Silence(1.1f);
    AddNoise(s, r, 0, 0.04f, 0.9f, 0.01f, Biquad::HighPass(2500));
    AddNoise(s, r, 0, 0.25f, 0.4f, 0.08f, Biquad::BandPass(5200, 0.8f));
    for (int i = 0; i < 22; ++i) {
        const float at = 0.02f + 0.9f * r.Value() * r.Value();
        AddPartial(s, at, r.RangeFloat(2800, 7200), r.RangeFloat(0.05f, 0.2f), r.RangeFloat(0.02f, 0.09f), 0.0005f);
        AddNoise(s, r, at, 0.01f, r.RangeFloat(0.05f, 0.15f), 0.003f, Biquad::HighPass(3500));
    }
    Normalize(s, 0.75f);
    FadeEnds(s, 0.002f);
    return s;
}

// The lift's motor, two seconds that loop seamlessly (every tone fits the loop whole).
Samples LiftHum(Random& r) {
    Samples s = Silence(2.0f);
    const float tones[][2] = {{60, 0.2f}, {120, 0.25f}, {180, 0.08f}, {240, 0.05f}};
    for (const auto& t : tones) AddPartial(s, 0, t[0], t[1], 1e9f, 0);
    AddLoopingNoise(s, r, 0.12f, Biquad::LowPass(500, 0.7f));
    Normalize(s, 0.3f);
    return s;
}

// The lift's brake letting go and the motor winding up.
Samples LiftStart(Random& r) {
    Samples s = Silence(0.7f);
    AddNoise(s, r, 0, 0.06f, 0.6f, 0.015f, Biquad::LowPass(700));
    AddPartial(s, 0, 85, 0.4f, 0.05f, 0.001f);
    AddSweep(s, 0.05f, 0.6f, 50, 120, 0.3f, 0.4f);
    Normalize(s, 0.55f);
    FadeEnds(s, 0.003f);
    return s;
}

// The lift arriving: the motor winding down and the brake's clunk.
Samples LiftStop(Random& r) {
    Samples s = Silence(0.8f);
    AddSweep(s, 0, 0.5f, 120, 45, 0.3f, 0.3f);
    AddNoise(s, r, 0.45f, 0.08f, 0.7f, 0.02f, Biquad::LowPass(600));
    AddPartial(s, 0.45f, 70, 0.5f, 0.08f, 0.001f);
    Normalize(s, 0.6f);
    FadeEnds(s, 0.003f);
    return s;
}

// The portal opening: a rising shimmer.
Samples Portal(Random& r) {
    Samples s = Silence(1.2f);
    AddSweep(s, 0, 1.1f, 220, 880, 0.25f, 0.5f);
    AddSweep(s, 0, 1.1f, 330, 1320, 0.15f, 0.45f);
    AddNoise(s, r, 0, 1.0f, 0.2f, 0.35f, Biquad::BandPass(3000, 0.7f), 0.15f);
    Normalize(s, 0.6f);
    FadeEnds(s, 0.01f);
    return s;
}

// A printer at work: a feed roller's clunk, then the head's buzz sweeping to and fro over three
// feed steps (the roller clicks at 0.4, 1.1 and 1.8 s), 2.8 s in all.
Samples Printer(Random& r) {
    Samples s = Silence(2.8f);
    for (float at : {0.0f, 0.4f, 1.1f, 1.8f}) {
        AddNoise(s, r, at, 0.05f, 0.5f, 0.015f, Biquad::LowPass(900));
        AddPartial(s, at, 95, 0.3f, 0.04f, 0.002f);
    }
    for (int pass = 0; pass < 6; ++pass) {
        const float at = 0.45f + pass * 0.38f;
        const bool out = pass % 2 == 0;
        AddSweep(s, at, 0.33f, out ? 420 : 520, out ? 520 : 420, 0.12f, 1.5f);
        AddNoise(s, r, at, 0.33f, 0.1f, 1.0f, Biquad::BandPass(2400, 1.2f), 0.02f);
    }
    Normalize(s, 0.55f);
    FadeEnds(s, 0.01f);
    return s;
}

// An ink cartridge clicking into place.
Samples InkRefill(Random& r) {
    Samples s = Silence(0.2f);
    AddNoise(s, r, 0, 0.02f, 0.5f, 0.004f, Biquad::HighPass(1800));
    AddNoise(s, r, 0.06f, 0.01f, 0.7f, 0.003f, Biquad::HighPass(2600));
    AddPartial(s, 0.06f, 620, 0.25f, 0.015f, 0.001f);
    Normalize(s, 0.6f);
    FadeEnds(s, 0.002f);
    return s;
}

struct Recipe {
    Samples (*make)(Random&);
    bool loop;
};

const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> recipes = [] {
        std::map<std::string, Recipe, std::less<>> m = {
            {"Click", {Click, false}},           {"Beep", {Beep, false}},
            {"Typing", {Typing, false}},         {"FanHum", {FanHum, true}},
            {"DoorBell", {DoorBell, false}},     {"CashRegister", {CashRegister, false}},
            {"Explosion", {Explosion, false}},   {"PowerOn", {PowerOn, false}},
            {"Shutdown", {Shutdown, false}},     {"ErrorBuzz", {ErrorBuzz, false}},
            {"Alert", {Alert, false}},           {"Plug", {Plug, false}},
            {"Unplug", {Unplug, false}},
            {"Shatter", {Shatter, false}},       {"LiftHum", {LiftHum, true}},
            {"LiftStart", {LiftStart, false}},   {"LiftStop", {LiftStop, false}},
            {"Portal", {Portal, false}},
            {"Printer", {Printer, false}},       {"InkRefill", {InkRefill, false}},
        };
        // Variants differ by their seed, which comes from their names.
        for (int i = 1; i <= SoundLibrary::kFootstepVariants; ++i) {
            m["FootstepConcrete" + std::to_string(i)] = {FootstepConcrete, false};
            m["FootstepSnow" + std::to_string(i)] = {FootstepSnow, false};
        }
        return m;
    }();
    return recipes;
}

std::vector<std::shared_ptr<platform::AudioClip>> Variants(const std::string& stem) {
    std::vector<std::shared_ptr<platform::AudioClip>> out;
    for (int i = 1; i <= SoundLibrary::kFootstepVariants; ++i) out.push_back(SoundLibrary::Get(stem + std::to_string(i)));
    return out;
}

}  // namespace

std::vector<float> SoundLibrary::Synthesize(std::string_view name) {
    auto it = Recipes().find(name);
    if (it == Recipes().end()) return {};
    Random random(Seed(name));
    return it->second.make(random);
}

static_assert(SoundLibrary::kSampleRate == synth::kRate, "the library's clips are made at the synthesiser's rate");

std::shared_ptr<platform::AudioClip> SoundLibrary::Get(std::string_view name) {
    static ClipCache cache(&SoundLibrary::Synthesize);
    auto clip = cache.Get(name);
    if (!clip) platform::Log::Warning("SoundLibrary: no sound named \"" + std::string(name) + "\"");
    return clip;
}

std::vector<std::string> SoundLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [name, recipe] : Recipes()) out.push_back(name);
    return out;
}

bool SoundLibrary::IsLoop(std::string_view name) {
    auto it = Recipes().find(name);
    return it != Recipes().end() && it->second.loop;
}

std::vector<std::shared_ptr<platform::AudioClip>> SoundLibrary::ConcreteFootsteps() { return Variants("FootstepConcrete"); }
std::vector<std::shared_ptr<platform::AudioClip>> SoundLibrary::SnowFootsteps() { return Variants("FootstepSnow"); }

}  // namespace qx::content
