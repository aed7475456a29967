/*
 * Connects a camera device to a render target and shows that target in the window. PickCamera asks
 * for a device and passes it to UseCamera, which creates the target and the display texture and
 * starts the device. From then on Update copies each newly rendered picture into the display
 * texture, and TakePicture reads the same target for a snapshot. Close stops the device and
 * detaches the target.
 */
#include "component/software/CameraApp.h"

#include "component/CameraDevice.h"
#include "component/software/os/DevicePicker.h"
#include "component/software/os/OperatingSystem.h"
#include "component/software/os/SaveDialog.h"
#include "platform/codec/Base64.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace qx::component::software {

using namespace qx::platform;

CameraApp::CameraApp() = default;
CameraApp::~CameraApp() = default;

void CameraApp::PickCamera() {
    os::OperatingSystem* os = system.get();
    os::DevicePicker* picker = os ? os->DevicePicker() : nullptr;
    if (!picker) return;
    Ref<CameraApp> self(this);
    picker->PickDevice(
        *os,
        [self](component::Device& device) {
            // The picker hands over a general device, so anything that is not a camera is ignored,
            // as is an answer that arrives after this window is gone.
            auto* camera = dynamic_cast<component::CameraDevice*>(&device);
            if (self && camera) self->UseCamera(*camera);
        },
        kCameraType);
}

void CameraApp::UseCamera(component::CameraDevice& camera) {
    // Only a different camera is stopped; picking the same one again just gives it a new target.
    if (component::CameraDevice* old = camDevice.get(); old && old != &camera) old->OnDeviceStop();
    // A resolution of zero or less becomes one pixel, so the textures always have a size.
    const int width = std::max(1, resolution[0]), height = std::max(1, resolution[1]);
    rt = RenderTexture::Create(width, height, 24, RenderTextureFormat::RGB565);
    rt->filterMode = FilterMode::Point;
    view_ = Texture2D::Create(width, height, TextureFormat::RGB24);
    view_->filterMode = FilterMode::Point;
    // Starting from the new target's own count makes Update wait until the camera has rendered
    // into it.
    shown_ = rt->renderCount();
    if (Image* image = display.get()) {
        image->SetSprite(nullptr);
        image->SetTexture(view_);
        image->SetColor(Color::white());
    }
    if (Camera* cam = camera.Cam()) cam->targetTexture = rt;
    camDevice = &camera;
    camera.OnDeviceStart();
    if (Button* take = takePicture.get()) take->gameObject().SetActive(true);
    if (Button* pick = pickCamera.get()) pick->gameObject().SetActive(false);
}

void CameraApp::Update() {
    // Reading pixels back is costly, so it is done only when the render count has moved on.
    if (!rt || !view_ || rt->renderCount() == shown_) return;
    shown_ = rt->renderCount();
    // ReadPixels takes its data from the active target. The previous one is put back so that other
    // rendering code does not find its target changed.
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(rt.get());
    view_->ReadPixels(0, 0, rt->width(), rt->height(), 0, 0);
    RenderTexture::SetActive(previous);
}

void CameraApp::TakePicture() {
    os::OperatingSystem* os = system.get();
    if (!rt || !os) return;
    Texture2D picture(rt->width(), rt->height(), TextureFormat::RGB24);
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(rt.get());
    // The snapshot reads the target itself, not view_, so it does not depend on Update having
    // copied the newest picture.
    picture.ReadPixels(0, 0, rt->width(), rt->height(), 0, 0);
    RenderTexture::SetActive(previous);
    // The PNG bytes are encoded as Base64 so that they fit into the file's text content.
    const std::string content = Base64::Encode(picture.EncodeToPNG());
    if (os::SaveDialog* dialog = os->SaveDialog()) dialog->ShowDialog("Untitled", content, {".pic"});
}

void CameraApp::Close() {
    if (component::CameraDevice* camera = camDevice.get()) {
        camera->OnDeviceStop();
        // The target is removed only if it is still this window's; a target set by someone else
        // since then stays in place.
        if (Camera* cam = camera->Cam(); cam && cam->targetTexture == rt) cam->targetTexture = nullptr;
    }
    App::Close();
}

}  // namespace qx::component::software
