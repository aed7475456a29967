#include "platform/ui/render/UiRendering.h"

#include <memory>

#include "platform/render/RenderWorld.h"
#include "platform/render/text/FontTextMeasurer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/render/UiRenderPass.h"

namespace qx::platform {
namespace {

// Owns the pass for its engine. The render world it is added to belongs to the same engine and
// goes with it, so neither outlives the other in use.
class UiRenderingModule final : public EngineModule {
public:
    explicit UiRenderingModule(Engine& engine) : pass(engine) { RenderWorld::Of(engine).AddPass(pass); }
    UiRenderPass pass;
};

bool g_fontMetrics = false;

}  // namespace

UiRenderPass& InstallUiRendering(Engine& engine) {
    if (auto* module = engine.GetModule<UiRenderingModule>()) return module->pass;
    RenderWorld::Of(engine);  // first, so the pass has a world to join
    auto& module = static_cast<UiRenderingModule&>(engine.AddModule(std::make_unique<UiRenderingModule>(engine)));
    return module.pass;
}

void UseFontTextMetrics(bool enable) {
    if (enable == g_fontMetrics) return;
    g_fontMetrics = enable;
    TextMetrics::SetMeasurer(enable ? std::make_shared<FontTextMeasurer>() : nullptr);
}

bool fontTextMetricsInUse() { return g_fontMetrics; }

}  // namespace qx::platform
