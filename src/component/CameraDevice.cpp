/*
 * Renders the device's camera at a fixed pace while an app uses it.
 */
#include "component/CameraDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"

namespace qx::component {

using namespace qx::platform;

void CameraDevice::OnDeviceStart() {
    // Stopping first keeps a second start from leaving two capture loops running.
    capture_.Stop();
    capture_ = StartSequence(Capture());
}

void CameraDevice::OnDeviceStop() { capture_.Stop(); }

Sequence CameraDevice::Capture() {
    co_await Wait(2);
    // Read once per start: 10 fps waits 0.1 s, zero or NaN waits 1 s.
    const float interval = std::isfinite(fps) && fps > 0 ? 1.0f / std::min(fps, 120.0f) : 1.0f;
    for (;;) {
        if (Camera* c = cam.get()) c->Render();
        co_await Wait(interval);
    }
}

}  // namespace qx::component
