#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/text/FontFace.h"

struct FT_LibraryRec_;

namespace qx::platform {

// A face as text of one style is drawn with it: bold or italic faces where the family has them,
// otherwise the regular face made bolder or slanted when it is rasterised.
struct StyledFace {
    const FontFace* face = nullptr;
    bool fauxBold = false;
    bool fauxItalic = false;
    explicit operator bool() const { return face != nullptr; }
    friend bool operator==(const StyledFace&, const StyledFace&) = default;
};

// The fonts text is drawn with: a chain of families found through fontconfig (Latin, Cyrillic and
// Greek in the first, CJK in the next), and beyond the chain any installed font fontconfig finds
// for a character none of them has. Main thread only.
class FontCollection {
public:
    // The game's chain: "DejaVu Sans", then "Droid Sans Fallback".
    static std::vector<std::string> DefaultFamilies();
    explicit FontCollection(std::vector<std::string> families = DefaultFamilies());
    ~FontCollection();
    FontCollection(const FontCollection&) = delete;
    FontCollection& operator=(const FontCollection&) = delete;

    // The process's collection with the default chain, made on first use.
    static FontCollection& Default();

    // At least one family of the chain was found: without, nothing can be measured or drawn.
    bool available() const { return !chain_.empty(); }
    // The first family of the chain in this style (falsy when none was found).
    StyledFace Primary(bool bold, bool italic) const;
    // The face to draw this character in: the first of the chain that has it, else any installed
    // font that has it, else the primary face (which draws its missing-glyph box).
    StyledFace FaceFor(char32_t codePoint, bool bold, bool italic);
    // Adds a font file to the end of the chain (mods, tests). False when it does not open.
    bool AddFile(const std::string& path, int index = 0);

    FT_LibraryRec_* library() const { return library_; }
    std::size_t faceCount() const { return faces_.size(); }

private:
    struct Family {
        StyledFace styles[4];  // regular, bold, italic, bold italic
    };
    static int StyleIndex(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }

    const FontFace* Load(const std::string& path, int index);
    bool AddFamily(const std::string& name);
    StyledFace Styled(const FontFace* regular, const FontFace* face, bool bold, bool italic) const;
    StyledFace FindInstalled(char32_t codePoint, bool bold, bool italic);

    FT_LibraryRec_* library_ = nullptr;
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::map<std::pair<std::string, int>, const FontFace*> byFile_;
    std::vector<Family> chain_;
    std::unordered_map<std::uint64_t, StyledFace> byCodePoint_;  // code point × style; misses cached too
};

}  // namespace qx::platform
