/*
 * Opens the same face of a font file through FreeType and through HarfBuzz, and holds both handles
 * until destruction. Both use the same path and index, so a glyph index found by shaping can be
 * loaded for rasterising.
 */
#include "platform/render/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

namespace qx::platform {

std::unique_ptr<FontFace> FontFace::Open(FT_LibraryRec_* library, const std::string& path, int index, std::uint32_t id) {
    FT_Face ft = nullptr;
    if (FT_New_Face(library, path.c_str(), index, &ft) != 0 || !ft) return nullptr;
    // Faces with only fixed bitmaps are refused: Metrics divides by units_per_EM, which has
    // meaning only for scalable faces.
    if (!FT_IS_SCALABLE(ft)) {
        FT_Done_Face(ft);
        return nullptr;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) {
        FT_Done_Face(ft);
        return nullptr;
    }
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
    // HarfBuzz objects are reference counted: the face holds the blob and the font holds the face,
    // so after these releases one hb_font_destroy frees all three.
    hb_blob_destroy(blob);
    hb_font_t* font = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    hb_ot_font_set_funcs(font);

    auto face = std::unique_ptr<FontFace>(new FontFace());
    face->ftFace_ = ft;
    face->hbFont_ = font;
    face->path_ = path;
    face->index_ = index;
    face->id_ = id;
    face->family_ = ft->family_name ? ft->family_name : "";
    face->style_ = ft->style_name ? ft->style_name : "";
    face->bold_ = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    face->italic_ = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return face;
}

FontFace::~FontFace() {
    if (hbFont_) hb_font_destroy(hbFont_);
    if (ftFace_) FT_Done_Face(ftFace_);
}

bool FontFace::HasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(ftFace_, codePoint) != 0; }

FontMetrics FontFace::Metrics(float size) const {
    const float perUnit = size / static_cast<float>(ftFace_->units_per_EM);
    FontMetrics m;
    // The OS/2 typographic values where the font has them, as the shaper sees them.
    hb_font_extents_t extents{};
    // With the scale at units per em the extents come back in font units: 1900 of 2048 at size 64
    // gives 59.375. The scale stays on the shared hbFont_ afterwards, although the method is
    // const.
    hb_font_set_scale(hbFont_, static_cast<int>(ftFace_->units_per_EM), static_cast<int>(ftFace_->units_per_EM));
    if (hb_font_get_h_extents(hbFont_, &extents)) {
        m.ascender = static_cast<float>(extents.ascender) * perUnit;
        m.descender = static_cast<float>(extents.descender) * perUnit;
        m.lineGap = static_cast<float>(extents.line_gap) * perUnit;
    } else {
        m.ascender = static_cast<float>(ftFace_->ascender) * perUnit;
        m.descender = static_cast<float>(ftFace_->descender) * perUnit;
        // The descender is negative, so this leaves what height adds beyond both, and lineHeight()
        // returns to the face's height.
        m.lineGap = static_cast<float>(ftFace_->height - ftFace_->ascender + ftFace_->descender) * perUnit;
    }
    return m;
}

}  // namespace qx::platform
