/*
 * Slides the texture by an offset taken from the total time, so the frame rate does not affect the
 * speed: at 4 seconds and scrollSpeed 0.5 it is 2.
 */
#include "ui/ScrollLine.h"

#include "platform/scene/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Time.h"

namespace qx::ui {

using namespace qx::platform;

void ScrollLine::Awake() {
    if (!rend) rend = GetComponent<Renderer>();
}

void ScrollLine::Update() {
    if (Renderer* r = rend.get()) r->material()->SetTextureOffset("_MainTex", Vector2(Time::time() * scrollSpeed, 0));
}

}  // namespace qx::ui
