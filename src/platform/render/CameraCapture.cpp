/*
 * Renders a camera into a temporary target by swapping its targetTexture for the call, then reads
 * the pixels back through the active render texture, putting both settings back afterwards.
 */
#include "platform/render/CameraCapture.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace qx::platform {

std::shared_ptr<Texture2D> CaptureCamera(Camera& camera, int width, int height) {
    auto target = RenderTexture::Create(width, height, 24);
    // This copy keeps the camera's own target alive while the field points elsewhere.
    auto ownTarget = camera.targetTexture;
    camera.targetTexture = target;
    camera.Render();
    camera.targetTexture = ownTarget;

    auto picture = Texture2D::Create(target->width(), target->height(), TextureFormat::RGB24);
    RenderTexture* wasActive = RenderTexture::active();
    RenderTexture::SetActive(target.get());
    picture->ReadPixels(0, 0, target->width(), target->height(), 0, 0);
    RenderTexture::SetActive(wasActive);
    target->Release();
    return picture;
}

}  // namespace qx::platform
