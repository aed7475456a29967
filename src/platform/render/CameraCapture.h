#pragma once

#include <memory>

namespace qx::platform {

class Camera;
class Texture2D;

// Draws the camera once into a fresh off-screen target of width × height with a 24-bit depth
// buffer and returns what it drew as an RGB picture; the target is freed again. The camera keeps
// its own target. Real pixels whenever a drawing back end exists; headless, a plain picture in
// the camera's clear colour.
std::shared_ptr<Texture2D> CaptureCamera(Camera& camera, int width = 128, int height = 128);

}  // namespace qx::platform
