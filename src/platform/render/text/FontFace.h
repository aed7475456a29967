#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

namespace qx::platform {

// Vertical measures of a face at one size, in the same units as the size (y up from the baseline).
struct FontMetrics {
    float ascender = 0;   // above the baseline, positive
    float descender = 0;  // below the baseline, negative
    float lineGap = 0;
    float lineHeight() const { return ascender - descender + lineGap; }
};

// One font file's face, opened for shaping (HarfBuzz) and rasterising (FreeType). Owned by a
// FontCollection; main thread only.
class FontFace {
public:
    // Null when the file cannot be read as a font.
    static std::unique_ptr<FontFace> Open(FT_LibraryRec_* library, const std::string& path, int index, std::uint32_t id);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& family() const { return family_; }
    const std::string& style() const { return style_; }
    const std::string& path() const { return path_; }
    int index() const { return index_; }
    std::uint32_t id() const { return id_; }
    // The face itself is bold or italic (rather than drawn so).
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }

    bool HasGlyph(char32_t codePoint) const;
    FontMetrics Metrics(float size) const;

    // For the shaper and the rasteriser.
    hb_font_t* hbFont() const { return hbFont_; }
    FT_FaceRec_* ftFace() const { return ftFace_; }

private:
    FontFace() = default;

    std::string family_, style_, path_;
    int index_ = 0;
    std::uint32_t id_ = 0;
    bool bold_ = false, italic_ = false;
    FT_FaceRec_* ftFace_ = nullptr;
    hb_font_t* hbFont_ = nullptr;
};

}  // namespace qx::platform
