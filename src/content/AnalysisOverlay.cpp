/*
 * Registers under "Analysis" a function that makes a fresh object with a FrameTimeGraph on each
 * call and hands its ownership to the caller.
 */
#include "content/AnalysisOverlay.h"

#include "platform/render/FrameTimeGraph.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"

namespace qx::content {

void RegisterAnalysisOverlay() {
    platform::Resources::Register("Analysis", [] {
        auto overlay = platform::GameObject::Make("Analysis");
        overlay->AddComponent<platform::FrameTimeGraph>();
        return overlay;
    });
}

}  // namespace qx::content
