#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace qx::platform {
class GlyphAtlas;
class Texture;
class Texture2D;
}  // namespace qx::platform

namespace qx::platform::detail {

// The glyph atlas's pages as pictures the 2D batch can draw: white, with the glyphs' coverage as
// alpha, so a quad's colour is the text's. Rows are kept in the atlas's order (top row first), so
// a glyph's atlas texture coordinates sample the picture as they are.
class AtlasTextures {
public:
    // Copies the pages whose pixels changed since the last call (and drops every picture when the
    // atlas was cleared). Pages only ever gain glyphs, so a picture brought up to date mid-frame
    // still shows everything drawn from it earlier in the frame.
    void Sync(const GlyphAtlas& atlas);
    // Null for a page the atlas does not have (yet).
    const Texture* page(int index) const;

private:
    struct Page {
        std::shared_ptr<Texture2D> picture;
        std::uint64_t version = 0;
    };
    std::vector<Page> pages_;
    std::uint64_t generation_ = 0;
};

}  // namespace qx::platform::detail
