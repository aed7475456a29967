#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Renderer;
}

namespace qx::online {

// Pictures from the web on the screens of a scene object (a billboard, a row of posters): the
// text at imageSource lists picture addresses separated by commas, and picture i goes onto the
// main texture of screen i. Extra addresses are ignored; screens without one keep their picture,
// as does a screen whose picture does not load.
class UrlTexture : public platform::Component {
public:
    std::string imageSource;
    std::vector<platform::Ref<platform::Renderer>> screens;

    // Every piece of the text between commas, empty ones kept.
    static std::vector<std::string> Split(const std::string& text);

    void Start() override;

private:
    platform::Sequence Load();
};

}  // namespace qx::online
