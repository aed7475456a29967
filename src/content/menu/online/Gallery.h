#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Resources.h"

namespace qx::platform {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
class Transform;
}  // namespace qx::platform
namespace qx::frame {
class MenuManager;
}
namespace qx::ui {
class ConfirmationDialog;
class MessageBox;
}  // namespace qx::ui

namespace qx::online {

class GalleryList;
struct SaveInfo;

// A row of the gallery: only what its builder made, for the page to fill.
class GalleryItem : public platform::Component {
public:
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Text> author;
    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> downloadCount;
    platform::Ref<platform::Button> button;
};

// The gallery page: draws what its GalleryList holds (rows, paging, busy state) and opens a
// details view for a clicked row.
class Gallery : public platform::Component {
public:
    platform::Ref<platform::GameObject> search;
    platform::Ref<platform::InputField> searchInput;
    platform::Ref<platform::Text> totalPagesText;
    platform::Template galleryItem{"GalleryItem", nullptr};
    platform::Ref<platform::Transform> galleryParent;
    platform::Ref<platform::GameObject> loading;
    platform::Ref<frame::MenuManager> menuManager;
    platform::Ref<ui::MessageBox> messageBox;
    platform::Template itemDetailsTemplate{"GalleryFileDetails", nullptr};
    platform::Ref<platform::InputField> pageInput;
    platform::Ref<platform::Button> previousButton;
    platform::Ref<platform::Button> nextButton;
    platform::Ref<platform::GameObject> sort;
    platform::Ref<ui::ConfirmationDialog> deleteConfirmationDialog;
    platform::Ref<GalleryList> list;
    platform::Ref<platform::Text> emptyText;  // over the list when it has no rows: why
    // Marks under the chosen list (all, favourites, own) and the chosen order (date, favourites,
    // downloads).
    std::vector<platform::Ref<platform::GameObject>> listMarks;
    std::vector<platform::Ref<platform::GameObject>> sortMarks;

    void Awake() override;
    // A new details view over the page for that entry.
    void OpenDetails(const SaveInfo& info);
    // The rows shown, in order (for the console and tests).
    std::vector<GalleryItem*> Rows() const;

private:
    void Redraw();
    std::vector<platform::Ref<platform::GameObject>> rows_;
    std::vector<platform::Subscription> subscriptions_;
};

}  // namespace qx::online
