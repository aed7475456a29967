#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/render/text/FontCollection.h"

namespace qx::test {

// The installed family that draws this character, or "" when none does.
inline std::string FamilyFor(char32_t c) {
    auto& fonts = platform::FontCollection::Default();
    if (!fonts.available()) return "";
    platform::StyledFace face = fonts.FaceFor(c, false, false);
    return face && face.face->HasGlyph(c) ? face.face->family() : "";
}

}  // namespace qx::test

// Text tests need the game's fonts (fonts-dejavu-core; fonts-droid-fallback for CJK).
#define QX_REQUIRE_FONTS()                                                                         \
    do {                                                                                           \
        if (qx::test::FamilyFor('A') != "DejaVu Sans") GTEST_SKIP() << "DejaVu Sans is not installed"; \
    } while (false)
#define QX_REQUIRE_CJK_FONT()                                                                      \
    do {                                                                                           \
        if (qx::test::FamilyFor(0x4F60).empty()) GTEST_SKIP() << "no installed font draws CJK";     \
    } while (false)
