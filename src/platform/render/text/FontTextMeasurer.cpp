/*
 * Shapes each character once per style, caches its advance per unit of size, and answers later
 * calls with a lookup and a multiplication. Characters are shaped alone, so kerning between
 * neighbours is not counted.
 */
#include "platform/render/text/FontTextMeasurer.h"

#include <string>
#include <vector>

#include "platform/render/text/GlyphLayout.h"
#include "platform/ui/Utf8.h"

namespace qx::platform {
namespace {
// Characters are shaped at this size and scaled: advances grow in proportion to the size.
constexpr float kReferenceSize = 64;
}

FontTextMeasurer::FontTextMeasurer(FontCollection& fonts) : fonts_(fonts) {
    // Without a primary face the value stays 0, which LineHeight takes as the sign to use the
    // approximation.
    if (StyledFace primary = fonts_.Primary(false, false)) lineHeightPerSize_ = primary.face->Metrics(1).lineHeight();
}

float FontTextMeasurer::Advance(char32_t c, float size, bool bold, bool italic) const {
    if (!fonts_.available()) return approximate_.Advance(c, size, bold, italic);
    if (c == '\n') return 0;
    if (c < 0x20) c = ' ';
    // The style fills the low two bits: bold 'A' is 65 * 4 + 1 = 261. Control characters share the
    // space's entry.
    const std::uint64_t key = (static_cast<std::uint64_t>(c) << 2) | (bold ? 1u : 0u) | (italic ? 2u : 0u);
    auto it = advancePerSize_.find(key);
    if (it == advancePerSize_.end()) {
        std::string text;
        utf8::Append(text, c);
        std::vector<LaidOutGlyph> glyphs;
        float advance = ShapeRun(text, kReferenceSize, bold, italic, Color::white(), glyphs, fonts_);
        it = advancePerSize_.emplace(key, advance / kReferenceSize).first;
    }
    return it->second * size;
}

float FontTextMeasurer::LineHeight(float size) const {
    if (lineHeightPerSize_ <= 0) return approximate_.LineHeight(size);
    return lineHeightPerSize_ * size;
}

}  // namespace qx::platform
