/*
 * Turns one engine's canvases into quads in a Batch2D through two entry points: AfterCamera draws
 * world canvases and those bound to the given camera, and Overlay draws screen canvases that have
 * no camera. Both refresh the per-frame state, gather the canvases, choose and sort some, describe
 * each by a View and pass it to DrawCanvas. DrawCanvas builds the draw list, fetches every label's
 * glyphs, syncs the atlas pictures and only then emits quads item by item. The member vectors are
 * scratch space refilled at each stage, so the entry points must not be nested.
 */
#include "platform/ui/render/UiRenderPass.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/core/Bounds.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/text/FontCollection.h"
#include "platform/render/text/GlyphAtlas.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/render/detail/Caret.h"
#include "platform/ui/render/detail/ImageQuads.h"

namespace qx::platform {
namespace {

// Pixels of a caret's width on a screen canvas.
constexpr float kCaretPixels = 2.0f;
// Behind selected text: a mid blue, half seen through, so that light letters on dark fields and
// dark letters on light ones both stay readable.
const Color kSelectionColor{0.25f, 0.5f, 0.95f, 0.55f};

// A plain rectangle, for the caret and the selection.
detail::UiQuad RectQuad(const Rect& r) {
    // Corners run bottom left, top left, top right, bottom right, with the texture coordinates in
    // the same order; DrawText lists its glyph corners the same way.
    return {{{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}},
            {{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
}

// World-space text is rasterised at scales on this ladder (steps of a quarter octave), so a
// moving camera does not fill the atlas with every size in between.
constexpr float kScaleSteps = 4.0f;

// Layer 5 is seen when bit 5 of the mask is set. The range test comes first because shifting a
// 32-bit value by a negative amount, or by 32 or more, is undefined.
bool SeesLayer(const Camera& camera, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(camera.cullingMask) >> layer) & 1u) != 0;
}

// Insertion sort: stable and in place (these lists are short, and std::stable_sort allocates).
template <class Less>
void StableSort(std::vector<Canvas*>& list, std::vector<float>* keys, Less less) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        Canvas* c = list[i];
        const float k = keys ? (*keys)[i] : 0;
        std::size_t j = i;
        // Entries move right only while the new one is strictly less, so equal ones keep the order
        // they were gathered in. The keys move in step with the list and stay matched by index:
        // orders 0, 2, 1 end as 0, 1, 2 with each distance beside its canvas.
        for (; j > 0 && less(c, k, list[j - 1], keys ? (*keys)[j - 1] : 0); --j) {
            list[j] = list[j - 1];
            if (keys) (*keys)[j] = (*keys)[j - 1];
        }
        list[j] = c;
        if (keys) (*keys)[j] = k;
    }
}

// Length in x and y of the matrix's first column, which is where a unit step along x lands. A turn
// within the plane does not change it: a scale of 2 rotated by 90 degrees still gives 2.
float AxisScale(const Matrix4& m) { return std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]); }

// A point in a graphic's space moved onto the nearest whole pixel of an upright screen canvas.
Vector2 Snap(Vector2 local, const Matrix4& localToPixels) {
    const float sx = localToPixels[0][0], sy = localToPixels[1][1];
    // A scale near zero would blow up the divisions below, so the point is returned as it came.
    // Writing the test as a negated "greater than" also catches NaN.
    if (!(std::fabs(sx) > 1e-6f) || !(std::fabs(sy) > 1e-6f)) return local;
    // Into pixels, rounded, and back again: with scale 2 and offset 0.5, x = 3 lands on pixel 6.5,
    // rounds to 7 and returns as 3.25.
    const float px = std::round(sx * local.x + localToPixels[3][0]);
    const float py = std::round(sy * local.y + localToPixels[3][1]);
    return {(px - localToPixels[3][0]) / sx, (py - localToPixels[3][1]) / sy};
}

// Pixel rectangle of a camera's rect on its target.
Vector4 ViewportPixels(const Camera& camera, int targetWidth, int targetHeight) {
    const float w = static_cast<float>(targetWidth), h = static_cast<float>(targetHeight);
    // The corner is clamped to the target first and the size then to what is left of it. On a
    // target 800 wide, x 0.75 with width 0.5 gives x = 600 and a width of 200, not 400.
    const float x = std::clamp(std::round(camera.rect.x * w), 0.0f, w);
    const float y = std::clamp(std::round(camera.rect.y * h), 0.0f, h);
    return {x, y, std::clamp(std::round(camera.rect.z * w), 0.0f, w - x), std::clamp(std::round(camera.rect.w * h), 0.0f, h - y)};
}

}  // namespace

UiRenderPass::UiRenderPass(Engine& engine) : UiRenderPass(engine, FontCollection::Default(), GlyphAtlas::Default()) {}

UiRenderPass::UiRenderPass(Engine& engine, FontCollection& fonts, GlyphAtlas& atlas)
    : engine_(engine), fonts_(fonts), atlas_(atlas) {
    // Starting capacities, not limits. The lists are cleared rather than freed between uses, so
    // they keep whatever size they have grown to.
    canvases_.reserve(64);
    chosen_.reserve(64);
    distances_.reserve(64);
    items_.reserve(1024);
    quads_.reserve(256);
    runColors_.reserve(16);
    selection_.reserve(8);
    focused_.reserve(4);
}

void UiRenderPass::BeginFrame() {
    const std::uint64_t frame = engine_.time().frameCount;
    // Only the first entry in an engine frame gets past this line, so the stats add up over every
    // camera and the overlay. preparedFrame_ starts at the largest value, which lets frame 0
    // through as well.
    if (frame == preparedFrame_) return;
    preparedFrame_ = frame;
    stats_ = {};
    // Nothing in the pass marks the last draw of a frame, so the previous frame's glyphs are
    // closed when a new frame number first appears.
    glyphs_.EndFrame();
    focused_.clear();
    for (Selectable* s : Selectable::allSelectables()) {
        auto* field = dynamic_cast<InputField*>(s);
        // Fields without a text component are left out because FocusedFieldOf finds a field by its
        // label; the last test keeps out fields that belong to another engine.
        if (field && field->isFocused() && field->textComponent() && &field->engine() == &engine_) focused_.push_back(field);
    }
}

// For screen canvases only. World canvases are laid out and added in AfterCamera itself, where a
// distance has to be pushed along with each.
void UiRenderPass::Choose(Canvas& canvas) {
    // Laid out before its pose is read: a canvas made this frame has not been yet.
    canvas.rectTransform().EnsureLayout();
    chosen_.push_back(&canvas);
}

void UiRenderPass::Overlay(Batch2D& batch) {
    // Returning before BeginFrame leaves the stats of the last drawn frame as they were.
    if (hidden) return;
    BeginFrame();
    Canvas::Gather(engine_, canvases_);
    chosen_.clear();
    for (Canvas* c : canvases_) {
        const Canvas& root = c->rootCanvas();
        // The root decides the mode, while the canvas's own sortingOrder decides its place. A
        // camera canvas whose root has no camera lands here and can't match the camera test in
        // AfterCamera, so it isn't drawn twice.
        const bool overlay = root.renderMode() == RenderMode::ScreenSpaceOverlay ||
                             (root.renderMode() == RenderMode::ScreenSpaceCamera && !root.worldCamera());
        if (overlay && c->gameObject().activeInHierarchy()) Choose(*c);
    }
    StableSort(chosen_, nullptr, [](Canvas* a, float, Canvas* b, float) { return a->sortingOrder() < b->sortingOrder(); });
    // Pixels count from the lower left: on an 800 by 600 target, (0, 0) becomes clip (-1, -1) and
    // (400, 300) becomes the centre.
    const Matrix4 ortho = glm::ortho(0.0f, static_cast<float>(batch.width()), 0.0f, static_cast<float>(batch.height()), -1.0f, 1.0f);
    for (Canvas* c : chosen_) {
        View view;
        view.canvasToPixels = c->rectTransform().localToWorldMatrix();
        view.canvasToClip = ortho * view.canvasToPixels;
        DrawCanvas(*c, view, batch);
    }
    batch.ResetMatrix();
}

void UiRenderPass::AfterCamera(Camera& camera, Batch2D& batch) {
    if (hidden) return;
    BeginFrame();
    Canvas::Gather(engine_, canvases_);
    const Vector4 viewport = ViewportPixels(camera, batch.width(), batch.height());
    // An empty or NaN viewport ends here, which also keeps a zero-sized target away from the
    // divisions by its width and height below.
    if (!(viewport.z > 0) || !(viewport.w > 0)) return;
    const Matrix4 viewProjection = camera.viewProjectionMatrix();
    const Vector3 eye = camera.transform().position(), forward = camera.transform().forward();

    // World canvases, far to near within a sorting order.
    chosen_.clear();
    distances_.clear();
    for (Canvas* c : canvases_) {
        const Canvas& root = c->rootCanvas();
        if (root.renderMode() != RenderMode::WorldSpace || !c->gameObject().activeInHierarchy()) continue;
        if (!SeesLayer(camera, root.gameObject().layer())) continue;
        c->rectTransform().EnsureLayout();
        Vector3 corners[4];
        c->rectTransform().GetWorldCorners(corners);
        Bounds bounds = Bounds::FromMinMax(corners[0], corners[0]);
        for (const Vector3& p : corners) bounds.Encapsulate(p);
        if (!RenderWorld::InFrustum(viewProjection, bounds)) continue;
        chosen_.push_back(c);
        // Depth along the view direction, not straight-line distance: looking down +z from the
        // origin, a centre at (3, 0, 4) counts as 4, not 5. It must be pushed together with the
        // canvas, since the sort and the drawing loop pair the two lists by index.
        distances_.push_back(glm::dot(bounds.center - eye, forward));
    }
    StableSort(chosen_, &distances_, [](Canvas* a, float da, Canvas* b, float db) {
        // The sorting order outranks depth, so a far canvas of order 1 is drawn after a near one
        // of order 0.
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return da > db;
    });
    // The camera's clip space squeezed into its rect, as the batch draws over the whole target.
    Matrix4 toViewport(1.0f);
    const float tw = static_cast<float>(batch.width()), th = static_cast<float>(batch.height());
    // On a target 800 wide, a viewport at x = 400 with width 400 gives scale 0.5 and shift 0.5, so
    // clip -1..1 becomes 0..1, the right half. The shift sits in the last column, is multiplied by
    // w, and so survives the perspective divide.
    toViewport[0][0] = viewport.z / tw;
    toViewport[1][1] = viewport.w / th;
    toViewport[3][0] = (2 * viewport.x + viewport.z) / tw - 1;
    toViewport[3][1] = (2 * viewport.y + viewport.w) / th - 1;
    // The viewport's height divided by the world height it shows, for perspective at distance one.
    // With 600 pixels, an orthographic size of 5 gives 60 and a 90 degree field of view gives 300.
    const float pixelsPerWorldUnitAtOne =
        camera.orthographic ? viewport.w / (2 * camera.orthographicSize) : viewport.w / (2 * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    for (std::size_t i = 0; i < chosen_.size(); ++i) {
        Canvas& c = *chosen_[i];
        View view;
        const Matrix4 canvasToWorld = c.rectTransform().localToWorldMatrix();
        view.canvasToClip = toViewport * viewProjection * canvasToWorld;
        view.screen = false;
        view.depthTest = true;
        // Orthographic size doesn't depend on distance. In perspective, the near plane is the
        // floor, because the centre of a large visible canvas can lie beside or behind the eye and
        // give zero or less.
        const float distance = camera.orthographic ? 1.0f : std::max(distances_[i], camera.nearClipPlane);
        const float raw = pixelsPerWorldUnitAtOne / distance * AxisScale(canvasToWorld);
        // Rounds to the nearest quarter power of two: 100 has log2 of about 6.64, which becomes
        // 6.75, so about 107.6 is used. The lower bound keeps the logarithm finite.
        view.pixelsPerUnit = std::exp2(std::round(std::log2(std::max(raw, 1e-4f)) * kScaleSteps) / kScaleSteps);
        DrawCanvas(c, view, batch);
    }

    // Canvases this camera draws, over its scene.
    chosen_.clear();
    for (Canvas* c : canvases_) {
        const Canvas& root = c->rootCanvas();
        if (root.renderMode() != RenderMode::ScreenSpaceCamera || root.worldCamera() != &camera) continue;
        if (!c->gameObject().activeInHierarchy() || !SeesLayer(camera, root.gameObject().layer())) continue;
        Choose(*c);
    }
    // Without keys the comparison sees only sortingOrder, so the world distances still held in
    // distances_ don't matter.
    StableSort(chosen_, nullptr, [](Canvas* a, float, Canvas* b, float) { return a->sortingOrder() < b->sortingOrder(); });
    const Matrix4 ortho = glm::ortho(0.0f, tw, 0.0f, th, -1.0f, 1.0f);
    // Moves the canvas's pixels to the viewport's corner: x = 10 in a viewport starting at 400 is
    // drawn at 410, since the projection covers the whole target.
    const Matrix4 offset = glm::translate(Matrix4(1.0f), Vector3(viewport.x, viewport.y, 0));
    for (Canvas* c : chosen_) {
        View view;
        view.canvasToPixels = offset * c->rectTransform().localToWorldMatrix();
        view.canvasToClip = ortho * view.canvasToPixels;
        DrawCanvas(*c, view, batch);
    }
    batch.ResetMatrix();
}

void UiRenderPass::DrawCanvas(Canvas& canvas, const View& view, Batch2D& batch) {
    BuildDrawList(canvas, items_);
    if (items_.empty()) return;
    ++stats_.canvases;
    stats_.graphics += static_cast<int>(items_.size());
    // Every label's glyphs first, so the atlas pictures are brought up to date once for the canvas.
    for (const UiDrawItem& item : items_) {
        if (const auto* text = dynamic_cast<const Text*>(item.graphic)) glyphs_.Get(*text, PixelsPerUnit(item, view), atlas_, fonts_);
    }
    // Must stand between the loop above and the quads. DrawText asks for the same labels at the
    // same scale, and a glyph rasterised after this line would be absent from its picture until
    // the next Sync.
    atlasTextures_.Sync(atlas_);

    batch.SetMatrix(view.canvasToClip, view.depthTest);
    bool clipping = false;
    Rect clip;
    for (const UiDrawItem& item : items_) {
        // At most one clip rectangle is pushed at a time, and neighbours with an equal one share
        // it. Items clipped to A, A, B cause push A, pop, push B, and the pop after the loop
        // balances the last push.
        if (item.clipped != clipping || (clipping && !(item.clip == clip))) {
            if (clipping) batch.PopClipRect();
            clipping = item.clipped;
            clip = item.clip;
            if (clipping) batch.PushClipRect(Vector4(clip.x, clip.y, clip.width, clip.height));
        }
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            DrawImage(item, *image, batch);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            InputField* field = FocusedFieldOf(*text);
            // The selection goes under the letters and the caret over them, so the order of these
            // three calls matters.
            if (field) DrawSelection(item, *field, *text, batch);
            DrawText(item, *text, view, batch);
            if (field) DrawCaret(item, *field, *text, view, batch);
        }
    }
    if (clipping) batch.PopClipRect();
}

void UiRenderPass::Emit(const detail::UiQuad& quad, const Matrix4& localToCanvas, const Color& color, const Texture* texture,
                        Batch2D& batch) {
    Vector2 corners[4];
    // The corner is taken as a point at z = 0 and the resulting z is dropped, so graphics lie flat
    // in the canvas plane. The matrix set in DrawCanvas does the rest.
    for (int k = 0; k < 4; ++k) corners[k] = Vector2(localToCanvas * Vector4(quad.corners[k], 0.0f, 1.0f));
    batch.DrawQuad(corners, quad.uv, color, texture);
    ++stats_.quads;
}

void UiRenderPass::DrawImage(const UiDrawItem& item, const Image& image, Batch2D& batch) {
    quads_.clear();
    const Texture* texture = detail::BuildImageQuads(image, image.rectTransform().rect(), quads_);
    for (const detail::UiQuad& q : quads_) Emit(q, item.localToCanvas, item.color, texture, batch);
}

float UiRenderPass::PixelsPerUnit(const UiDrawItem& item, const View& view) const {
    if (view.screen) {
        // Rounded so the glyphs' cache does not miss on float noise.
        const float exact = AxisScale(view.canvasToPixels * item.localToCanvas);
        return std::round(exact * 256.0f) / 256.0f;
    }
    // The camera's part is already on the scale ladder, and localToCanvas doesn't depend on the
    // camera, so no further rounding is needed.
    return view.pixelsPerUnit * AxisScale(item.localToCanvas);
}

void UiRenderPass::DrawText(const UiDrawItem& item, const Text& text, const View& view, Batch2D& batch) {
    const std::vector<detail::PlacedGlyph>& glyphs = glyphs_.Get(text, PixelsPerUnit(item, view), atlas_, fonts_);
    if (glyphs.empty()) return;
    // A run's own colour replaces the label's, but the tint and the fading still apply.
    const std::vector<TextRun>& runs = text.runs();
    runColors_.clear();
    const Color& tint = text.tint();
    for (const TextRun& run : runs) {
        if (!run.hasColor) {
            runColors_.push_back(item.color);
        } else {
            // One entry per run, since glyphs index this list by run. Alpha comes from item.color,
            // which already includes the tint and group fading; using the tint's alpha would lose
            // the group's.
            runColors_.push_back({run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * item.color.a});
        }
    }
    const Matrix4 localToPixels = view.canvasToPixels * item.localToCanvas;
    // Whole pixels only where the label is upright and unrotated on the screen.
    const bool snap = view.screen && std::fabs(localToPixels[0][1]) < 1e-4f && std::fabs(localToPixels[1][0]) < 1e-4f;
    for (const detail::PlacedGlyph& g : glyphs) {
        Vector2 lo = g.rect.min(), hi = g.rect.max();
        if (snap) {
            // Only the top left corner is snapped and the glyph's size is kept, so rounding can't
            // stretch or squash it.
            const Vector2 topLeft = Snap(Vector2(lo.x, hi.y), localToPixels);
            lo = Vector2(topLeft.x, topLeft.y - g.rect.height);
            hi = Vector2(topLeft.x + g.rect.width, topLeft.y);
        }
        // v0 goes with the upper edge because the atlas pictures store their top row first.
        const detail::UiQuad q{{{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}},
                               {{g.u0, g.v1}, {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}}};
        const Color& color = g.run < runColors_.size() ? runColors_[g.run] : item.color;
        Emit(q, item.localToCanvas, color, atlasTextures_.page(g.page), batch);
    }
    stats_.glyphs += static_cast<int>(glyphs.size());
}

void UiRenderPass::DrawCaret(const UiDrawItem& item, const InputField& field, const Text& text, const View& view,
                             Batch2D& batch) {
    if (!detail::CaretShows(engine_.time().unscaledTime)) return;
    const float ppu = PixelsPerUnit(item, view);
    // At 2 pixels per unit the caret is 1 unit wide. The lower bound keeps the width finite when
    // the label is scaled to almost nothing.
    Rect r = detail::CaretRect(field, text, kCaretPixels / std::max(ppu, 1e-3f));
    if (view.screen) {
        const Vector2 moved = Snap(r.min(), view.canvasToPixels * item.localToCanvas);
        r.x = moved.x;
        r.y = moved.y;
    }
    Emit(RectQuad(r), item.localToCanvas, item.color, nullptr, batch);
}

void UiRenderPass::DrawSelection(const UiDrawItem& item, const InputField& field, const Text& text, Batch2D& batch) {
    detail::SelectionRects(field, text, selection_);
    // The highlight fades with its label: at alpha 0.5 it is drawn with 0.275.
    const Color color{kSelectionColor.r, kSelectionColor.g, kSelectionColor.b, kSelectionColor.a * item.color.a};
    for (const Rect& r : selection_) {
        Emit(RectQuad(r), item.localToCanvas, color, nullptr, batch);
    }
}

InputField* UiRenderPass::FocusedFieldOf(const Text& text) const {
    for (InputField* field : focused_) {
        if (field->textComponent() == &text) return field;
    }
    return nullptr;
}

}  // namespace qx::platform
