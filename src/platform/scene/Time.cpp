/*
 * Each accessor looks up the current engine's TimeState on every call, so nothing is kept here
 * between calls. Inside a fixed step, deltaTime, time and timeAsDouble switch to the fixed values;
 * the other readings ignore that flag.
 */
#include "platform/scene/Time.h"

#include "platform/scene/Engine.h"

namespace qx::platform {
namespace {
TimeState& T() { return Engine::Current().time(); }
}

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
double Time::timeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
float Time::timeScale() { return T().timeScale; }
// A negative scale is stored as 0, so -1 stops game time just as 0 does.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // A zero or negative step is ignored and the previous one stays.
    if (seconds > 0) T().fixedDeltaTime = seconds;
}
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
std::uint64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

}  // namespace qx::platform
