#include "component/software/FileIcon.h"

#include "component/software/File.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using namespace qx::platform;

void FileIcon::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (Image* image = img.get()) image->SetSprite(std::move(sprite));
}

void FileIcon::Init(std::shared_ptr<software::File> file, std::function<void(std::shared_ptr<software::File>)> open) {
    file_ = std::move(file);
    callback = std::move(open);
    if (!file_) return;
    if (file_->hidden) gameObject().SetActive(false);
    if (Text* label = nameText.get()) {
        // A name comes from the drive: shown as it is, never as markup.
        label->SetSupportRichText(false);
        label->SetText(file_->NameWithoutExtension());
    }
}

void FileIcon::OnPointerClick(PointerEventData& data) {
    if (data.dragging) return;
    Open();
}

void FileIcon::Open() {
    if (callback && file_) callback(file_);
}

}  // namespace qx::component::software
