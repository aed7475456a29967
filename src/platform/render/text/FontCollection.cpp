/*
 * Finds a font face for a character in a wanted style, using fontconfig to locate files and
 * FreeType to open them. Families are added to an ordered chain, with four styles apiece, and
 * faces are opened once per file and index. A lookup walks the chain, then searches the installed
 * fonts, then settles for the first family; the answer is cached until the chain grows. The faces
 * belong to the collection, so the pointers handed out must not outlive it.
 */
#include "platform/render/text/FontCollection.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/Log.h"

namespace qx::platform {
namespace {

// Counts positions in the sorted list, including fonts that are skipped, so a rare character can't
// open files without end.
constexpr int kMaxFallbackCandidates = 64;

// Lets fontconfig free its configuration at exit; made before the first collection, so it goes after the last.
struct FontconfigLifetime {
    ~FontconfigLifetime() { FcFini(); }
};

// The defaults stand when fontconfig has no value for a property, so such a font counts as regular
// and upright.
struct Match {
    std::string path;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

// The caller owns the pattern and must destroy it.
FcPattern* StylePattern(bool bold, bool italic) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    return p;
}

// The path is copied because fontconfig's string belongs to the pattern, which the callers destroy
// afterwards.
bool Read(FcPattern* font, Match& m) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    m.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &m.index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &m.weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &m.slant);
    return true;
}

// The installed face of this family in this style; false when the family is not installed
// (fontconfig would otherwise answer with some other family).
bool MatchFamily(const std::string& family, bool bold, bool italic, Match& out) {
    FcPattern* p = StylePattern(bold, italic);
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, p, &result);
    FcPatternDestroy(p);
    if (!font) return false;
    bool found = false;
    FcChar8* name = nullptr;
    // A font can carry several family names, so all of them are compared, ignoring case.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) found = true;
    }
    found = found && Read(font, out);
    FcPatternDestroy(font);
    return found;
}

}  // namespace

// Order matters: the first family that loads becomes the primary one, and later ones fill in
// characters it lacks.
std::vector<std::string> FontCollection::DefaultFamilies() { return {"DejaVu Sans", "Droid Sans Fallback"}; }

// A missing family costs a warning and the rest still load. Without FreeType the chain stays empty
// and lookups return an empty StyledFace.
FontCollection::FontCollection(std::vector<std::string> families) {
    static FontconfigLifetime fontconfig;
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        Log::Error("text: FreeType did not start; no text can be drawn");
        return;
    }
    for (const std::string& family : families) {
        if (!AddFamily(family)) Log::Warning("text: the font family \"" + family + "\" is not installed");
    }
}

FontCollection::~FontCollection() {
    // FT_Done_FreeType also destroys the faces still open in the library, so the face objects have
    // to go first.
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);
}

FontCollection& FontCollection::Default() {
    static FontCollection collection;
    return collection;
}

// Returns a pointer owned by faces_, or null. Ids are the position in faces_ plus one, so the
// first face gets 1 and a failed file uses up no id.
const FontFace* FontCollection::Load(const std::string& path, int index) {
    auto key = std::make_pair(path, index);
    if (auto it = byFile_.find(key); it != byFile_.end()) return it->second;
    auto face = library_ ? FontFace::Open(library_, path, index, static_cast<std::uint32_t>(faces_.size() + 1)) : nullptr;
    const FontFace* loaded = face.get();
    if (face) faces_.push_back(std::move(face));
    byFile_[key] = loaded;  // a file that fails is not tried again
    return loaded;
}

// Asks for a synthetic style just where the face lacks the real one: a bold upright face wanted in
// bold italic gets fauxItalic alone. At least one of the two faces must not be null.
StyledFace FontCollection::Styled(const FontFace* regular, const FontFace* face, bool bold, bool italic) const {
    if (!face) face = regular;
    StyledFace s;
    s.face = face;
    s.fauxBold = bold && !face->bold();
    s.fauxItalic = italic && !face->italic();
    return s;
}

bool FontCollection::AddFamily(const std::string& name) {
    Match m;
    if (!library_ || !MatchFamily(name, false, false, m)) return false;
    const FontFace* regular = Load(m.path, m.index);
    if (!regular) return false;
    Family family;
    // Bit 0 of the index is bold and bit 1 italic, so 3 is both; StyleIndex has to agree with
    // this.
    for (int s = 0; s < 4; ++s) {
        bool bold = (s & 1) != 0, italic = (s & 2) != 0;
        const FontFace* face = regular;
        Match styled;
        // Fontconfig answers with the nearest style, so the result is checked. If a family has no
        // bold italic and its upright bold comes back, the slant test rejects it, and the regular
        // face is used with both styles synthetic.
        if (s != 0 && MatchFamily(name, bold, italic, styled) && (!bold || styled.weight >= FC_WEIGHT_DEMIBOLD) &&
            (!italic || styled.slant != FC_SLANT_ROMAN)) {
            if (const FontFace* f = Load(styled.path, styled.index)) face = f;
        }
        family.styles[s] = Styled(regular, face, bold, italic);
    }
    chain_.push_back(family);
    // Cached answers may have come from a fallback that the new family should now precede.
    byCodePoint_.clear();
    return true;
}

// One file serves all four styles, with whatever it lacks made synthetically.
bool FontCollection::AddFile(const std::string& path, int index) {
    const FontFace* face = Load(path, index);
    if (!face) return false;
    Family family;
    for (int s = 0; s < 4; ++s) family.styles[s] = Styled(face, face, (s & 1) != 0, (s & 2) != 0);
    chain_.push_back(family);
    byCodePoint_.clear();
    return true;
}

StyledFace FontCollection::Primary(bool bold, bool italic) const {
    if (chain_.empty()) return {};
    return chain_.front().styles[StyleIndex(bold, italic)];
}

// Tries installed fonts from the closest match on. The character set in the pattern influences the
// order but doesn't filter, so coverage is checked per font, and again on the opened face before
// it is accepted.
StyledFace FontCollection::FindInstalled(char32_t codePoint, bool bold, bool italic) {
    FcPattern* p = StylePattern(bold, italic);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codePoint);
    FcPatternAddCharSet(p, FC_CHARSET, wanted);
    // The pattern keeps its own reference to the set, so ours can go at once.
    FcCharSetDestroy(wanted);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(nullptr, p, FcFalse, nullptr, &result);
    FcPatternDestroy(p);
    StyledFace found;
    for (int i = 0; set && i < set->nfont && i < kMaxFallbackCandidates && !found; ++i) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, codePoint)) {
            continue;
        }
        Match m;
        if (!Read(set->fonts[i], m)) continue;
        const FontFace* face = Load(m.path, m.index);
        if (face && face->HasGlyph(codePoint)) found = Styled(face, face, bold, italic);
    }
    if (set) FcFontSetDestroy(set);
    return found;
}

StyledFace FontCollection::FaceFor(char32_t codePoint, bool bold, bool italic) {
    const int style = StyleIndex(bold, italic);
    // The two low bits hold the style: character 65 in style 1 gives 260 + 1 = 261.
    const std::uint64_t key = (static_cast<std::uint64_t>(codePoint) << 2) | static_cast<std::uint64_t>(style);
    if (auto it = byCodePoint_.find(key); it != byCodePoint_.end()) return it->second;
    StyledFace chosen;
    for (const Family& family : chain_) {
        const StyledFace& styled = family.styles[style];
        // A family whose styled face lacks the character can still supply it from its regular face
        // with a synthetic style, which comes before trying the next family. The regular face is
        // never null here, since families without one don't join the chain.
        if (styled.face->HasGlyph(codePoint)) {
            chosen = styled;
        } else if (family.styles[0].face->HasGlyph(codePoint)) {
            chosen = Styled(family.styles[0].face, family.styles[0].face, bold, italic);
        }
        if (chosen) break;
    }
    if (!chosen && library_) chosen = FindInstalled(codePoint, bold, italic);
    // No font has the character: the primary face stands in, and this answer is cached too, so the
    // costly search isn't repeated.
    if (!chosen) chosen = Primary(bold, italic);
    byCodePoint_[key] = chosen;
    return chosen;
}

}  // namespace qx::platform
