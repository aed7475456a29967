#pragma once

#include <string>
#include <vector>

#include "component/software/App.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class GameObject;
class Image;
class InputField;
class Transform;
}  // namespace qx::platform

namespace qx::component::software {

class Website;

// The in-game browser: an address bar, a home page of tiles, and the content area that shows the
// page registered under exactly the typed address after a two-second wait. There is no network.
class Browser : public App {
public:
    static constexpr double kLoadingSeconds = 2;

    struct WebsiteItem {
        std::string url;
        const platform::Template* page = nullptr;  // builds a Website
        bool visible = true;                       // gets a tile on the home page
    };

    platform::Ref<platform::GameObject> home;
    std::vector<WebsiteItem> websites;  // in tile order
    platform::Ref<platform::InputField> addressBar;
    // A button; its first child is the icon, its second the name.
    platform::Template quickAccessTemplate{"QuickAccess", nullptr};
    platform::Ref<platform::Transform> quickAccessParent;
    platform::Ref<platform::Transform> content;  // its image is the blank background
    platform::Ref<platform::GameObject> loading;
    platform::SequenceHandle loadingSequence;
    platform::Ref<Website> web;
    platform::Ref<platform::Image> background;

    void Start() override;
    void Home();
    void QuickAccess(int index);
    void Search();

private:
    platform::Sequence LoadingAnimation(std::string address);
    void RemovePage();
    void ShowBackground(bool show);
};

}  // namespace qx::component::software
