#pragma once

#include <cstdint>

namespace qx::platform {

// The engine's clock, read through the current engine. Game time runs at timeScale; unscaled and
// real time do not. Inside FixedUpdate and physics notices, deltaTime is the fixed step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static std::uint64_t frameCount();
    static bool inFixedTimeStep();
};

struct TimeState {
    double time = 0;              // game time at the start of this frame
    double unscaledTime = 0;
    double realtime = 0;          // seconds since the engine started, advanced by each frame
    double fixedTime = 0;         // game time of the last fixed step
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    bool inFixedStep = false;
    std::uint64_t frameCount = 0;
};

}  // namespace qx::platform
