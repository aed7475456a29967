#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qx::platform {
class Texture2D;
}

namespace qx::content {

// Surface pictures for models, generated the first time they are asked for and shared after
// that: nothing is painted by hand or downloaded, and every picture is the same on every run.
// They are light and nearly grey, so a part's colour tints them. Names:
//   "wood", "planks", "fabric", "carpet", "tiles", "plaster", "concrete", "brick", "marble",
//   "leaves", "metal", "paper", "stripes", "checker", "grid", "sky".
class TextureLibrary {
public:
    // The picture of that name, or null (and a warning) for a name the library does not make.
    static std::shared_ptr<platform::Texture2D> Get(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace qx::content
