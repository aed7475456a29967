#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Random.h"

namespace qx::content::synth {

// The building blocks the game's sounds are made of: mono samples at kRate, written by adding
// partials and filtered noise into a buffer. Everything random draws from a seeded generator, so a
// recipe makes the same samples on every run.
inline constexpr int kRate = 44100;
using Samples = std::vector<float>;

int Frames(float seconds);
Samples Silence(float seconds);

// A sine partial from `at` seconds: rises over `attack`, then decays by e every `decay` seconds.
// `length` (seconds, 0 for the rest of the buffer) cuts it off with a short fade.
void AddPartial(Samples& out, float at, float frequency, float amplitude, float decay, float attack = 0.002f,
                float length = 0);
// A partial whose frequency glides exponentially from `from` to `to` over its length.
void AddSweep(Samples& out, float at, float length, float from, float to, float amplitude, float decay);
// Odd harmonics of a square wave, band-limited to stay clean, held at `amplitude` for `length`.
void AddSquare(Samples& out, float at, float length, float frequency, float amplitude, int harmonics = 9);

// A two-pole filter (cutoff and centre in Hz), run sample by sample.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad LowPass(float cutoff, float q = 0.707f);
    static Biquad HighPass(float cutoff, float q = 0.707f);
    static Biquad BandPass(float centre, float q);
    float Process(float x);
};

// White noise of `length` seconds through a filter, shaped like a partial, added from `at`.
void AddNoise(Samples& out, platform::Random& random, float at, float length, float amplitude, float decay,
              Biquad filter, float attack = 0.001f);

// Noise through a filter that wraps round the buffer's ends, so the buffer loops without a seam.
void AddLoopingNoise(Samples& out, platform::Random& random, float amplitude, Biquad filter);

void Normalize(Samples& samples, float peak);
// Gentle saturation: louder without hard clipping.
void SoftClip(Samples& samples, float drive);
// Short fades at the ends, so a sound never starts or stops with a click.
void FadeEnds(Samples& samples, float seconds = 0.003f);

}  // namespace qx::content::synth
