#include "component/software/FileIcon.h"

#include <algorithm>
#include <string>

#include "component/software/File.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using namespace qx::platform;

void FileIcon::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (Image* image = img.get()) image->SetSprite(std::move(sprite));
}

namespace {

// A word too long for the icon's width would be cut off, so the label takes a smaller size
// until its longest word fits (names with spaces wrap as usual).
void FitName(Text& label, const std::string& name) {
    constexpr int kSmallest = 10;
    const RectTransform* rt = RectTransform::Of(label.gameObject());
    const float room = rt ? rt->rect().width : 0;
    std::string longest;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find(' ', start), name.size());
        if (end - start > longest.size()) longest = name.substr(start, end - start);
        start = end + 1;
    }
    if (room > 0 && !longest.empty()) {
        label.SetText(longest);
        while (label.fontSize() > kSmallest && label.preferredWidth() > room) label.SetFontSize(label.fontSize() - 1);
    }
    label.SetText(name);
}

}  // namespace

void FileIcon::Init(std::shared_ptr<software::File> file, std::function<void(std::shared_ptr<software::File>)> open) {
    file_ = std::move(file);
    callback = std::move(open);
    if (!file_) return;
    if (file_->hidden) gameObject().SetActive(false);
    if (Text* label = nameText.get()) {
        // A name comes from the drive: shown as it is, never as markup.
        label->SetSupportRichText(false);
        FitName(*label, file_->NameWithoutExtension());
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
