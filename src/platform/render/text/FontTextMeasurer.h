#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/render/text/FontCollection.h"
#include "platform/ui/TextMetrics.h"

namespace qx::platform {

// The interface's text measure with the real fonts: each character's advance as HarfBuzz shapes it
// in the face that draws it (fallback fonts included), lines as tall as the primary face's.
// Without installed fonts it answers as the approximation does. Install it with
// TextMetrics::SetMeasurer wherever text is drawn for real.
class FontTextMeasurer final : public ITextMeasurer {
public:
    explicit FontTextMeasurer(FontCollection& fonts = FontCollection::Default());

    float Advance(char32_t c, float size, bool bold, bool italic) const override;
    float LineHeight(float size) const override;

private:
    FontCollection& fonts_;
    ApproximateTextMeasurer approximate_;
    float lineHeightPerSize_ = 0;
    mutable std::unordered_map<std::uint64_t, float> advancePerSize_;  // character × style
};

}  // namespace qx::platform
