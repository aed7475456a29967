#pragma once

#include <string>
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
class RectTransform;
class Text;
}  // namespace qx::platform
namespace qx::ui {
class MessageBox;
}

namespace qx::online {

class Gallery;
class GalleryEntry;
class GalleryReport;
struct SaveInfo;

// The view of one gallery entry over the gallery page. What it shows and does lives in its
// GalleryEntry (same object): this draws that state and binds the buttons.
class GalleryFileDetails : public platform::Component {
public:
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Image> authorAvatar;
    platform::Ref<platform::Text> authorText;
    platform::Ref<platform::InputField> titleInput;
    platform::Ref<platform::Image> titleImage;
    platform::Ref<platform::InputField> descriptionInput;
    platform::Ref<platform::Image> descriptionImage;
    platform::Ref<platform::Text> infoText;
    platform::Ref<platform::Image> fav;
    platform::Ref<platform::GameObject> manage;
    platform::Ref<platform::Button> edit;
    platform::Ref<platform::Button> applyEdit;
    platform::Ref<platform::Button> download;
    platform::Template reportForm{"ReportForm", nullptr};
    platform::Ref<platform::RectTransform> downloadBar;  // the bar's fill; its panel is the parent
    platform::Ref<platform::GameObject> loading;
    platform::Ref<platform::GameObject> authorControls;  // avatar and name: hidden without an author
    platform::Ref<Gallery> gallery;
    platform::Ref<ui::MessageBox> messageBox;
    platform::Ref<GalleryEntry> entry;

    void Show(Gallery* owner, const SaveInfo& info, ui::MessageBox* box);
    void AskDeleteMessage();
    void Report();

    void Awake() override;

private:
    void Redraw();
    void Say(const std::string& text);
    std::vector<platform::Subscription> subscriptions_;
};

// The report form: a reason of at least ten characters, sent for the service's moderators. It
// stands beside the details view, so closing the view leaves it open.
class ReportForm : public platform::Component {
public:
    platform::Ref<platform::InputField> reason;
    platform::Ref<platform::Button> submit;
    platform::Ref<platform::GameObject> loading;
    platform::Ref<ui::MessageBox> messageBox;
    platform::Ref<GalleryReport> report;

    void Show(std::int32_t id, ui::MessageBox* box);
    void Submit();
    void Close();

    void Awake() override;

private:
    void Redraw();
    std::vector<platform::Subscription> subscriptions_;
};

}  // namespace qx::online
