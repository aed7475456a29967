/*
 * Builds sounds by adding layers into a mono float buffer. A timed layer turns its seconds into a
 * frame range with Span and shapes its samples with Envelope, and what falls past the buffer's end
 * is dropped. Normalize, SoftClip and FadeEnds rework the whole buffer, so they come after the
 * layers they should affect. Noise advances the caller's generator one draw per sample, so
 * reordering or resizing noise layers changes the later ones too.
 */
#include "content/sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace qx::content::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kCutFade = 0.005f;  // seconds of fade where a sound is cut off

// Amplitude of a partial `t` seconds after it began.
float Envelope(float t, float attack, float decay, float length) {
    // An attack of 0 skips the division, because t < 0 is then false. With attack 0.002 and decay
    // 0.5 the level is 1 at 0.002 s and about 0.37 at 0.502 s.
    float e = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    // For a length of 0.09 the fade begins at 0.085 s and has halved the level by 0.0875 s.
    if (length > 0 && t > length - kCutFade) e *= std::max(0.0f, (length - t) / kCutFade);
    return e;
}

// The frames a sound starting at `at` and lasting `length` (0: to the end) covers in `out`.
void Span(const Samples& out, float at, float length, std::size_t& first, std::size_t& last) {
    // A negative start is clamped to frame 0 and one past the end gives an empty range, so the
    // callers' loops stay in bounds.
    first = std::min(out.size(), static_cast<std::size_t>(std::max(0, Frames(at))));
    last = length > 0 ? std::min(out.size(), first + static_cast<std::size_t>(Frames(length))) : out.size();
}

float White(platform::Random& random) { return random.RangeFloat(-1.0f, 1.0f); }

}  // namespace

int Frames(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// At least one frame, so the buffer is not empty even for a length of 0.
Samples Silence(float seconds) { return Samples(static_cast<std::size_t>(std::max(1, Frames(seconds))), 0.0f); }

void AddPartial(Samples& out, float at, float frequency, float amplitude, float decay, float attack, float length) {
    std::size_t first, last;
    Span(out, at, length, first, last);
    const double step = kTwoPi * frequency / kRate;
    for (std::size_t i = first; i < last; ++i) {
        float t = static_cast<float>(i - first) / kRate;
        // The phase comes from the frame index in double precision, not from a running sum, so a
        // long tone does not drift and a whole number of cycles meets itself at the loop point.
        out[i] += amplitude * Envelope(t, attack, decay, length) * static_cast<float>(std::sin(step * static_cast<double>(i - first)));
    }
}

// Needs a length above 0 and positive frequencies, since it divides by the length and takes the
// logarithm of their ratio. A glide from 75 to 28 Hz passes about 45.8 Hz halfway, the geometric
// mean.
void AddSweep(Samples& out, float at, float length, float from, float to, float amplitude, float decay) {
    std::size_t first, last;
    Span(out, at, length, first, last);
    double phase = 0;
    const double ratio = std::log(static_cast<double>(to) / from);
    for (std::size_t i = first; i < last; ++i) {
        float t = static_cast<float>(i - first) / kRate;
        double frequency = from * std::exp(ratio * t / length);
        // The frequency changes at each frame, so the phase has to be accumulated; multiplying the
        // current frequency by the time would bend the pitch.
        phase += kTwoPi * frequency / kRate;
        out[i] += amplitude * Envelope(t, 0.003f, decay, length) * static_cast<float>(std::sin(phase));
    }
}

// `harmonics` is the highest harmonic number, not a count: 7 adds the 1st, 3rd, 5th and 7th, each
// at 4/(pi n) of the amplitude. Those above 19845 Hz are left out, as they would come close to
// folding back at half the sample rate.
void AddSquare(Samples& out, float at, float length, float frequency, float amplitude, int harmonics) {
    for (int n = 1; n <= harmonics; n += 2) {
        if (frequency * n > kRate * 0.45f) break;
        AddPartial(out, at, frequency * n, amplitude * 4.0f / (3.14159265f * n), 1e9f, 0.004f, length);
    }
}

// The coefficients are divided by a0 here, so Process needs no division. A constant input passes
// at gain 1.
Biquad Biquad::LowPass(float cutoff, float q) {
    double w = kTwoPi * cutoff / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    Biquad f;
    f.b0 = static_cast<float>((1 - c) / 2 / a0);
    f.b1 = static_cast<float>((1 - c) / a0);
    f.b2 = f.b0;
    f.a1 = static_cast<float>(-2 * c / a0);
    f.a2 = static_cast<float>((1 - alpha) / a0);
    return f;
}

Biquad Biquad::HighPass(float cutoff, float q) {
    double w = kTwoPi * cutoff / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    Biquad f;
    f.b0 = static_cast<float>((1 + c) / 2 / a0);
    f.b1 = static_cast<float>(-(1 + c) / a0);
    f.b2 = f.b0;
    f.a1 = static_cast<float>(-2 * c / a0);
    f.a2 = static_cast<float>((1 - alpha) / a0);
    return f;
}

// The gain is 1 at the centre whatever q is; a higher q only narrows the band.
Biquad Biquad::BandPass(float centre, float q) {
    double w = kTwoPi * centre / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    Biquad f;
    f.b0 = static_cast<float>(alpha / a0);
    f.b1 = 0;
    f.b2 = static_cast<float>(-alpha / a0);
    f.a1 = static_cast<float>(-2 * c / a0);
    f.a2 = static_cast<float>((1 - alpha) / a0);
    return f;
}

float Biquad::Process(float x) {
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older history value must be moved before the newer one is overwritten.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

// The filter is taken by value, so its history starts afresh for each burst and the caller's copy
// is untouched.
void AddNoise(Samples& out, platform::Random& random, float at, float length, float amplitude, float decay,
              Biquad filter, float attack) {
    std::size_t first, last;
    Span(out, at, length, first, last);
    for (std::size_t i = first; i < last; ++i) {
        float t = static_cast<float>(i - first) / kRate;
        out[i] += amplitude * Envelope(t, attack, decay, length) * filter.Process(White(random));
    }
}

void AddLoopingNoise(Samples& out, platform::Random& random, float amplitude, Biquad filter) {
    Samples noise(out.size());
    // The raw noise is stored because both filter passes below must see the same samples.
    for (float& v : noise) v = White(random);
    // The first pass only settles the filter on the buffer's end; the second, starting from that
    // state, comes round to where it began, so the loop point has no seam.
    for (float v : noise) filter.Process(v);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += amplitude * filter.Process(noise[i]);
}

void Normalize(Samples& samples, float peak) {
    float top = 0;
    for (float v : samples) top = std::max(top, std::fabs(v));
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (top <= 0) return;
    float k = peak / top;
    for (float& v : samples) v *= k;
}

void SoftClip(Samples& samples, float drive) {
    // Dividing by tanh(drive) keeps a sample of 1 at 1 while raising quieter ones: with drive 1.8,
    // 0.5 becomes about 0.76. The drive must not be 0.
    const float norm = std::tanh(drive);
    for (float& v : samples) v = std::tanh(v * drive) / norm;
}

void FadeEnds(Samples& samples, float seconds) {
    // Capped at half the buffer so that the two ramps do not overlap in a very short sound.
    std::size_t n = std::min(samples.size() / 2, static_cast<std::size_t>(std::max(1, Frames(seconds))));
    for (std::size_t i = 0; i < n; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(n);
        samples[i] *= k;
        samples[samples.size() - 1 - i] *= k;
    }
}

}  // namespace qx::content::synth
