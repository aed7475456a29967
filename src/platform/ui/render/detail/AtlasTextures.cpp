/*
 * Mirrors each glyph atlas page in a texture, using version numbers to copy only what changed, so
 * Sync has to run after glyphs are rasterised and before page() is used to draw them.
 */
#include "platform/ui/render/detail/AtlasTextures.h"

#include "platform/render/Texture2D.h"
#include "platform/render/text/GlyphAtlas.h"

namespace qx::platform::detail {

void AtlasTextures::Sync(const GlyphAtlas& atlas) {
    // A new generation makes the old page numbers and versions meaningless, so every picture is
    // rebuilt below.
    if (atlas.generation() != generation_) {
        generation_ = atlas.generation();
        pages_.clear();
    }
    const auto& pages = atlas.pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const GlyphAtlasPage& source = pages[i];
        if (i == pages_.size()) {
            auto picture = Texture2D::Create(source.width, source.height, TextureFormat::RGBA32);
            picture->name = "Glyph Atlas " + std::to_string(i);
            // Glyphs drawn at their own pixel size sample exactly either way; scaled or in the
            // world they stay smooth.
            picture->filterMode = FilterMode::Bilinear;
            picture->wrapMode = TextureWrapMode::Clamp;
            picture->Fill(Color(1, 1, 1, 0));
            // Version 0 matches the blank picture just filled; a page with another version is
            // copied right away.
            pages_.push_back({std::move(picture), 0});
        }
        Page& page = pages_[i];
        if (page.version == source.version) continue;
        page.version = source.version;
        std::vector<std::uint8_t>& rgba = page.picture->data();
        const std::size_t count = source.alpha.size();
        // Only alpha is written, leaving Fill's white in place: the coverage of pixel 5 goes to
        // byte 23.
        for (std::size_t p = 0; p < count; ++p) rgba[p * 4 + 3] = source.alpha[p];
        page.picture->Apply();
    }
}

const Texture* AtlasTextures::page(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return nullptr;
    return pages_[static_cast<std::size_t>(index)].picture.get();
}

}  // namespace qx::platform::detail
