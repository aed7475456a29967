/*
 * Supplies character widths for text layout from one process-wide measurer, falling back to fixed
 * proportions of the font size while none is installed. Each installation also advances a counter,
 * which a cached layout can compare with the value it was built under.
 */
#include "platform/ui/TextMetrics.h"

namespace qx::platform {
namespace {
struct State {
    std::shared_ptr<const ITextMeasurer> measurer;
    std::uint32_t generation = 1;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

float ApproximateTextMeasurer::Advance(char32_t c, float size, bool bold, bool italic) const {
    (void)italic;
    // Tab is itself below 0x20, so it has to be tested before the control characters, which get no
    // width.
    if (c == ' ') return size * 0.3f;
    if (c == '\t') return size * 1.2f;
    if (c < 0x20) return 0;
    // CJK, kana, hangul and full-width forms take a square each.
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60)) {
        return size;
    }
    return size * (bold ? 0.6f : 0.55f);
}

const ITextMeasurer& TextMetrics::measurer() {
    static const ApproximateTextMeasurer approximate;
    const auto& m = S().measurer;
    return m ? *m : static_cast<const ITextMeasurer&>(approximate);
}

void TextMetrics::SetMeasurer(std::shared_ptr<const ITextMeasurer> measurer) {
    S().measurer = std::move(measurer);
    ++S().generation;
}

std::uint32_t TextMetrics::generation() { return S().generation; }

}  // namespace qx::platform
