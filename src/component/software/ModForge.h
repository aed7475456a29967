#pragma once

#include <memory>
#include <vector>

#include "component/software/Website.h"

namespace qx::platform {
class Button;
class Text;
}  // namespace qx::platform

namespace qx::component::software {

// The custom case cover shop: choose a product, choose a picture file of any size, pay, and the
// cover arrives in the room at once printed with the picture.
class ModForge : public Website {
public:
    platform::Ref<platform::Text> fileNameText, priceText;
    platform::Ref<platform::GameObject> home, checkout, thankYou;
    platform::Ref<platform::Button> purchaseButton;
    std::vector<platform::Ref<platform::Text>> texts;  // "{key}" in them is translated at the start
    std::vector<const platform::Template*> coverTemplates;  // custom-paint items, one per product
    std::vector<int> prices;
    std::shared_ptr<File> selectedFile;
    int selectedProduct = 0;

    void Start() override;
    void SelectProduct(int i);
    void SelectFile();
    void Purchase();

private:
    void Spawn(const platform::Template& cover, std::shared_ptr<platform::Texture2D> picture);
};

}  // namespace qx::component::software
