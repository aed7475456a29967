#pragma once

#include <cstdint>
#include <memory>

namespace qx::platform {

// Measures characters for text layout. The headless measure is an approximation (fixed
// proportions of the font size); the window back end installs one with its font's real metrics.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Horizontal advance of one character, in the text's units.
    virtual float Advance(char32_t c, float size, bool bold, bool italic) const = 0;
    // Distance from one line to the next at line spacing 1.
    virtual float LineHeight(float size) const = 0;
};

// Latin letters 0.55 of the size wide (0.6 bold), spaces 0.3, wide scripts a whole size; lines 1.2.
class ApproximateTextMeasurer final : public ITextMeasurer {
public:
    float Advance(char32_t c, float size, bool bold, bool italic) const override;
    float LineHeight(float size) const override { return size * 1.2f; }
};

class TextMetrics {
public:
    static const ITextMeasurer& measurer();
    // Null puts the approximation back. Every text measures again.
    static void SetMeasurer(std::shared_ptr<const ITextMeasurer> measurer);
    // Counts changes of measurer, so cached layouts know they are stale.
    static std::uint32_t generation();
};

}  // namespace qx::platform
