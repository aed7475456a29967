#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class GameObject;
class Template;
class Texture2D;
struct Sprite;
}  // namespace qx::platform
namespace qx::component::software::os {
class OperatingSystem;
}

namespace qx::component::software {

class File;

// A page of the in-game browser: a template of the game shown under an address, never fetched.
class Website : public platform::Component {
public:
    std::shared_ptr<platform::Sprite> icon;  // the home page's tile
    std::string websiteName;
    platform::Ref<os::OperatingSystem> os;   // the system whose browser shows the page

    virtual void Init(os::OperatingSystem& system);

protected:
    // The picture of a ".pic" file; null when it is not one.
    static std::shared_ptr<platform::Texture2D> PictureOf(const File& file);
    // Delivers the item into the room at once, carrying the picture (and its PNG bytes, so that it
    // is saved with the room) on its custom paint or picture surface.
    static platform::GameObject* DeliverPrinted(const platform::Template& item, std::shared_ptr<platform::Texture2D> picture);
    // The room's notice that the money does not reach.
    static void NotEnoughCash();
};

// A page with one button that blows up the computer showing it.
class ExplosionWebsite : public Website {
public:
    void Explode();
};

}  // namespace qx::component::software
