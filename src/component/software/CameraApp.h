#pragma once

#include <array>
#include <memory>

#include "component/software/App.h"

namespace qx::platform {
class Button;
class Image;
class RenderTexture;
class Texture2D;
}  // namespace qx::platform
namespace qx::component {
class CameraDevice;
}

namespace qx::component::software {

// The view of a paired wireless camera, with snapshots saved as ".pic" pictures.
class CameraApp : public App {
public:
    static constexpr std::int32_t kCameraType = 3;

    platform::Ref<platform::Image> display;
    std::array<int, 2> resolution{320, 240};
    platform::Ref<platform::Button> pickCamera, takePicture;
    std::shared_ptr<platform::RenderTexture> rt;
    platform::Ref<component::CameraDevice> camDevice;

    CameraApp();
    ~CameraApp() override;

    void PickCamera();
    void TakePicture();
    void Close() override;
    // Shows each new picture of the camera.
    void Update() override;

    // What the display shows: the target's last picture, read back.
    const std::shared_ptr<platform::Texture2D>& View() const { return view_; }

private:
    void UseCamera(component::CameraDevice& camera);
    std::shared_ptr<platform::Texture2D> view_;
    std::uint64_t shown_ = 0;
};

}  // namespace qx::component::software
