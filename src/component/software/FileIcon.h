#pragma once

#include <functional>
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

namespace qx::platform {
class Image;
class Text;
struct Sprite;
}  // namespace qx::platform

namespace qx::component::software {

class File;

// A desktop icon: shows one file of the boot drive under its name without extension, and opens
// it when tapped. A hidden file's icon is there, keeping icon places equal to file places, but
// invisible. Dragging is the icon container's: a tap that ends a drag opens nothing.
class FileIcon : public platform::Component, public platform::IPointerClickHandler {
public:
    platform::Ref<platform::Image> img;
    platform::Ref<platform::Text> nameText;
    std::function<void(std::shared_ptr<software::File>)> callback;

    const std::shared_ptr<software::File>& File() const { return file_; }
    void SetSprite(std::shared_ptr<platform::Sprite> sprite);

    void Init(std::shared_ptr<software::File> file, std::function<void(std::shared_ptr<software::File>)> open);
    void OnPointerClick(platform::PointerEventData& data) override;
    // For a button bound to the icon.
    void Open();

private:
    std::shared_ptr<software::File> file_;
};

}  // namespace qx::component::software
