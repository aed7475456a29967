/*
 * Keeps the drawable glyphs of labels and redoes only the stage that is stale. Get finds the
 * label's entry, has Refresh compare its settings, calls Shape when they differ, and Place when
 * the shapes, the scale or the atlas generation changed. Shape turns layout spans into glyphs at
 * pen positions in label space; Place turns those into atlas rectangles. EndFrame advances the
 * frame counter by which unused entries age.
 */
#include "platform/ui/render/detail/TextGlyphs.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/render/text/GlyphAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMetrics.h"

namespace qx::platform::detail {
namespace {

// Frames a label may go undrawn before its glyphs are forgotten, and how often that is checked.
constexpr std::uint64_t kForgetAfterFrames = 300;
constexpr std::uint64_t kSweepEveryFrames = 60;

// Asks for the plain face whatever the runs use, so bold or italic does not move a baseline.
// Without a face, 0.8 of the size stands in: 32 for size 40.
float Ascender(FontCollection& fonts, float size) {
    if (StyledFace primary = fonts.Primary(false, false)) return primary.face->Metrics(size).ascender;
    return size * 0.8f;
}

}  // namespace

bool TextGlyphs::Refresh(const Text& text, Source& to) {
    const std::uint32_t generation = TextMetrics::generation();
    const Rect rect = text.rectTransform().rect();
    bool changed = to.text != text.text() || to.fontSize != text.fontSize() || to.style != text.fontStyle() ||
                   to.alignment != text.alignment() || to.richText != text.supportRichText() ||
                   to.lineSpacing != text.lineSpacing() || to.horizontal != text.horizontalOverflow() ||
                   to.vertical != text.verticalOverflow() || !(to.rect == rect) || to.generation != generation;
    if (!changed) return false;
    to.text = text.text();
    to.fontSize = text.fontSize();
    to.style = text.fontStyle();
    to.alignment = text.alignment();
    to.richText = text.supportRichText();
    to.lineSpacing = text.lineSpacing();
    to.horizontal = text.horizontalOverflow();
    to.vertical = text.verticalOverflow();
    to.rect = rect;
    to.generation = generation;
    return true;
}

// The returned reference points into the label's entry: it holds until that label is placed again
// or EndFrame drops the entry. Calls for other labels leave it alone.
const std::vector<PlacedGlyph>& TextGlyphs::Get(const Text& text, float pixelsPerUnit, GlyphAtlas& atlas,
                                                FontCollection& fonts) {
    Entry& entry = entries_[&text];
    if (entry.text.get() != &text) {
        // New, or another label now lives where a destroyed one was.
        entry.text = const_cast<Text*>(&text);
        entry.shapedOnce = false;
    }
    entry.lastUsed = frame_;
    bool placeAgain = false;
    // Refresh has to come first, as it also fills the source of a new entry. shapedOnce covers a
    // new label whose settings happen to equal Source's defaults.
    if (Refresh(text, entry.source) || !entry.shapedOnce) {
        Shape(text, entry, fonts);
        entry.shapedOnce = true;
        placeAgain = true;
    }
    if (placeAgain || entry.pixelsPerUnit != pixelsPerUnit || entry.atlasGeneration != atlas.generation()) {
        Place(entry, pixelsPerUnit, atlas);
    }
    return entry.placed;
}

void TextGlyphs::Shape(const Text& text, Entry& entry, FontCollection& fonts) {
    entry.shaped.clear();
    const TextLayout& layout = text.layout();
    const std::vector<TextRun>& runs = text.runs();
    const float baseSize = static_cast<float>(text.fontSize());
    const bool baseBold = text.fontStyle() == FontStyle::Bold || text.fontStyle() == FontStyle::BoldAndItalic;
    const bool baseItalic = text.fontStyle() == FontStyle::Italic || text.fontStyle() == FontStyle::BoldAndItalic;
    const auto& spans = layout.spans();
    for (const TextLine& line : layout.lines()) {
        if (line.truncated || line.spanCount == 0) continue;
        float lineSize = 0;
        // The largest span sets the baseline, so runs of mixed sizes stand on one line.
        for (std::uint32_t s = line.firstSpan; s < line.firstSpan + line.spanCount; ++s) {
            const TextRun& run = runs[spans[s].run];
            lineSize = std::max(lineSize, run.size > 0 ? run.size : baseSize);
        }
        const float baseline = line.y - Ascender(fonts, lineSize);
        for (std::uint32_t s = line.firstSpan; s < line.firstSpan + line.spanCount; ++s) {
            const TextSpan& span = spans[s];
            const TextRun& run = runs[span.run];
            const std::string_view part = std::string_view(run.text).substr(span.begin, span.end - span.begin);
            const float size = run.size > 0 ? run.size : baseSize;
            // The colour given here is not stored; the run index kept with each glyph leads to the
            // real one, so recolouring needs no new shaping.
            ShapeRun(part, size, run.bold || baseBold, run.italic || baseItalic, Color::white(), scratch_, fonts);
            for (const LaidOutGlyph& g : scratch_) {
                entry.shaped.push_back({g.face, g.glyph, g.size, line.x + span.x + g.x, baseline - g.y, span.run});
            }
        }
    }
}

void TextGlyphs::Place(Entry& entry, float pixelsPerUnit, GlyphAtlas& atlas) {
    entry.pixelsPerUnit = pixelsPerUnit;
    // Noted before the lookups: should they raise the generation themselves, the next Get sees a
    // difference and places again.
    entry.atlasGeneration = atlas.generation();
    entry.placed.clear();
    for (const Shaped& s : entry.shaped) {
        if (!s.face) continue;
        const int pixels = std::clamp(static_cast<int>(std::lround(s.size * pixelsPerUnit)), 1, kMaxGlyphPixels);
        const AtlasGlyph& a = atlas.Get(s.face, s.glyph, pixels);
        if (a.page < 0) continue;
        // Label units per atlas pixel. Size 20 at scale 2 asks for 40 pixels; a glyph rasterised
        // at 40 gives 0.5, so a bitmap 24 pixels wide covers 12 units.
        const float unit = s.size / static_cast<float>(a.pixelSize);
        const float left = s.x + static_cast<float>(a.bearingX) * unit;
        const float top = s.baseline + static_cast<float>(a.bearingY) * unit;
        const float w = static_cast<float>(a.width) * unit, h = static_cast<float>(a.height) * unit;
        entry.placed.push_back({a.page, Rect(left, top - h, w, h), a.u0, a.v0, a.u1, a.v1, s.run});
    }
}

// Sweeps on every 60th frame: a label last drawn in frame 10 is too old from frame 311 and goes at
// 360.
void TextGlyphs::EndFrame() {
    ++frame_;
    if (frame_ % kSweepEveryFrames != 0) return;
    std::erase_if(entries_, [this](const auto& item) {
        const Entry& e = item.second;
        return !e.text || e.text.get() != item.first || frame_ - e.lastUsed > kForgetAfterFrames;
    });
}

}  // namespace qx::platform::detail
