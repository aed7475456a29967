#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Resources.h"

namespace qx::platform {
class Transform;
}
namespace qx::ui {
class ListView;
}

namespace qx::save_management {

// A plain view of the save folder: the files by name, and every picture stored inside the one
// selected (room picture, paintings, photos, printed papers).
class FileOverview : public platform::Component {
public:
    // Every PNG file starts with the same eight bytes, whose Base64 is this text; a picture in a
    // save is this text followed by the rest of its Base64 characters and padding.
    static constexpr const char* kPngInBase64 = "iVBORw0KGgo";
    static constexpr std::size_t kMaxPictures = 64;  // shown at most, however many the file holds

    platform::Ref<ui::ListView> view;
    platform::Template pictureTemplate{"Picture", nullptr};  // an Image at or below its root
    platform::Ref<platform::Transform> texParent;
    std::vector<std::string> filePaths;
    std::string tex = kPngInBase64;

    void OnSelectionChanged(int index);
    // The Base64 texts in `text` that start with `pattern`, in order, at most `limit`.
    static std::vector<std::string_view> FindPictures(std::string_view text, std::string_view pattern, std::size_t limit);
    std::size_t shownPictures() const;

    void Start() override;

private:
    void ClearPictures();
    platform::Subscription selectionChanged_;
};

}  // namespace qx::save_management
