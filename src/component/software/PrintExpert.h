#pragma once

#include <memory>

#include "component/software/Website.h"

namespace qx::platform {
class Button;
class Text;
}  // namespace qx::platform

namespace qx::component::software {

// The banner printing shop: a picture of exactly 32 × 70 pixels, printed as a banner for 200.
class PrintExpert : public Website {
public:
    static constexpr int bannerPrice = 200;
    static constexpr int kWidth = 32, kHeight = 70;

    const platform::Template* bannerTemplate = nullptr;  // a picture-frame item
    platform::Ref<platform::Text> fileNameText;
    platform::Ref<platform::GameObject> home, thankYou;
    platform::Ref<platform::Text> alertText;
    platform::Ref<platform::Button> purchaseButton;
    std::shared_ptr<File> selectedFile;

    void SelectFile();
    void Purchase();
};

}  // namespace qx::component::software
