#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderPass.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/render/detail/AtlasTextures.h"
#include "platform/ui/render/detail/TextGlyphs.h"
#include "platform/ui/render/detail/UiQuad.h"

namespace qx::platform {

class Canvas;
class Engine;
class FontCollection;
class GlyphAtlas;
class Image;
class InputField;
class Text;

// Draws the interface of one engine's canvases into the frame:
// - screen-overlay canvases (and camera canvases without a camera) over the whole screen after
//   every camera, lowest sortingOrder first (ties in the order the canvases were enabled);
// - camera canvases after their camera's scene, into its target (the screen or a RenderTexture:
//   a monitor's display camera draws its screen this way), within the camera's rect;
// - world-space canvases as flat quads in the scene of every camera whose culling mask has the
//   canvas's layer, tested against the scene's depth, far ones first.
// Camera and world canvases are culled by their root object's layer.
//
// Images and texts are drawn as the toolkit's draw list gives them (BuildDrawList): colour ×
// tint × canvas-group alpha, clipped to their masks' rectangle. Texts are the toolkit's layout
// turned into glyphs of the shared atlas; a focused input field also shows its blinking caret.
// Graphics of other kinds draw nothing.
//
// Steady state costs no heap allocation: the lists are kept, labels are shaped only when they
// change, and atlas pictures are copied only when new glyphs were rasterised.
class UiRenderPass final : public RenderPass {
public:
    explicit UiRenderPass(Engine& engine);
    UiRenderPass(Engine& engine, FontCollection& fonts, GlyphAtlas& atlas);

    void AfterCamera(Camera& camera, Batch2D& batch) override;
    void Overlay(Batch2D& batch) override;

    // Nothing is drawn while hidden (the canvases keep working).
    bool hidden = false;

    // How the current (or last drawn) frame went, for tests and the benchmark.
    struct Stats {
        int canvases = 0;
        int graphics = 0;
        int glyphs = 0;
        int quads = 0;
    };
    const Stats& lastStats() const { return stats_; }

private:
    // How one canvas is seen in the batch: its space into clip space, and into pixels.
    struct View {
        Matrix4 canvasToClip{1.0f};
        Matrix4 canvasToPixels{1.0f};  // screen canvases: the target's pixels
        bool screen = true;            // pixel-exact: glyphs are snapped to whole pixels
        bool depthTest = false;
        float pixelsPerUnit = 1;       // world canvases: pixels per canvas unit, roughly
    };

    void BeginFrame();
    void Choose(Canvas& canvas);
    void DrawCanvas(Canvas& canvas, const View& view, Batch2D& batch);
    void DrawImage(const UiDrawItem& item, const Image& image, Batch2D& batch);
    void DrawText(const UiDrawItem& item, const Text& text, const View& view, Batch2D& batch);
    void DrawCaret(const UiDrawItem& item, const InputField& field, const Text& text, const View& view, Batch2D& batch);
    void DrawSelection(const UiDrawItem& item, const InputField& field, const Text& text, Batch2D& batch);
    float PixelsPerUnit(const UiDrawItem& item, const View& view) const;
    void Emit(const detail::UiQuad& quad, const Matrix4& localToCanvas, const Color& color, const Texture* texture, Batch2D& batch);
    InputField* FocusedFieldOf(const Text& text) const;

    Engine& engine_;
    FontCollection& fonts_;
    GlyphAtlas& atlas_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> chosen_;
    std::vector<float> distances_;
    std::vector<UiDrawItem> items_;
    std::vector<detail::UiQuad> quads_;
    std::vector<Color> runColors_;
    std::vector<Rect> selection_;
    std::vector<InputField*> focused_;
    detail::TextGlyphs glyphs_;
    detail::AtlasTextures atlasTextures_;
    std::uint64_t preparedFrame_ = ~0ull;  // the engine frame the per-frame state was made for
    Stats stats_;
};

}  // namespace qx::platform
