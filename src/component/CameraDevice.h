#pragma once

#include "component/Device.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Camera;
}

namespace qx::component {

// A wireless camera (device kind 3): while an app uses it, it takes pictures into the target the
// app gives its camera, fps times a second, starting two seconds after it was picked.
class CameraDevice : public Device {
public:
    float fps = 10;
    platform::Ref<platform::Camera> cam;

    platform::Camera* Cam() const { return cam.get(); }
    void OnDeviceStart() override;
    void OnDeviceStop() override;
    bool Capturing() const { return static_cast<bool>(capture_); }

private:
    platform::Sequence Capture();
    platform::SequenceHandle capture_;
};

}  // namespace qx::component
