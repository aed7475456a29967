#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Math.h"

namespace qx::platform {
struct Sprite;
}

namespace qx::content {

// The pictures of the in-game computer's screens, drawn in code: app and file icons (a coloured
// tile with a white glyph) and the window buttons' glyphs. Each is made once and shared.
class SystemSprites {
public:
    // The glyphs an icon can carry.
    enum class Glyph { Terminal, Folder, Document, Download, Picture, Script, Disk, Apps, Unknown, Gauge, Chip, Info };
    static Glyph GlyphNamed(std::string_view name);  // "terminal", "folder", …; Apps otherwise

    // A 64 × 64 rounded tile of that colour with the glyph in white.
    static std::shared_ptr<platform::Sprite> AppIcon(Glyph glyph, platform::Color color);
    // A file of an app's kind: a white page with a small tile of the app's glyph.
    static std::shared_ptr<platform::Sprite> FileIcon(Glyph glyph, platform::Color color);
    // A file no installed app opens: a grey page.
    static std::shared_ptr<platform::Sprite> UnknownFile();
    // Window buttons, white on clear (tint them): a square, and two overlapping squares.
    static std::shared_ptr<platform::Sprite> Maximize();
    static std::shared_ptr<platform::Sprite> Restore();
};

}  // namespace qx::content
