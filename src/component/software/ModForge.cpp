/*
 * Runs a shop order from product to payment: picking a product fills in its price and swaps the
 * home page for the checkout, picking a file enables the purchase button, and the purchase takes
 * the money and delivers the printed cover. selectedProduct and selectedFile carry the choices
 * between these calls, and selectedProduct indexes both prices and coverTemplates.
 */
#include "component/software/ModForge.h"

#include "component/software/File.h"
#include "component/software/os/OperatingSystem.h"
#include "frame/Main.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "world/Item.h"

namespace qx::component::software {

using namespace qx::platform;

void ModForge::Start() {
    for (const Ref<Text>& text : texts) {
        if (Text* t = text.get()) t->SetText(world::Item::TranslateBracket(t->text()));
    }
    if (Button* b = purchaseButton.get()) b->SetInteractable(selectedFile != nullptr);
}

void ModForge::SelectProduct(int i) {
    if (i < 0 || i >= static_cast<int>(prices.size())) return;
    selectedProduct = i;
    if (Text* t = priceText.get()) t->SetText("$" + std::to_string(prices[static_cast<std::size_t>(i)]));
    if (GameObject* g = home.get()) g->SetActive(false);
    if (GameObject* g = checkout.get()) g->SetActive(true);
}

void ModForge::SelectFile() {
    if (!os) return;
    Ref<ModForge> self(this);
    // The callback checks self because the window may be gone by the time it runs. The path is
    // read before the file is moved into selectedFile.
    os->SelectFile(".pic", [self](std::shared_ptr<File> file) {
        if (!self || !file) return;
        if (Text* t = self->fileNameText.get()) t->SetText(file->path);
        self->selectedFile = std::move(file);
        if (Button* b = self->purchaseButton.get()) b->SetInteractable(true);
    });
}

// Spends nothing until every check has passed. Prices and templates are separate lists that may
// differ in length, so the index is tested against both. Money equal to the price is enough.
void ModForge::Purchase() {
    if (!selectedFile) return;
    if (selectedProduct < 0 || selectedProduct >= static_cast<int>(prices.size()) ||
        selectedProduct >= static_cast<int>(coverTemplates.size()) || !coverTemplates[static_cast<std::size_t>(selectedProduct)]) {
        return;
    }
    frame::Main* main = frame::Main::Instance();
    if (!main) return;
    const int price = prices[static_cast<std::size_t>(selectedProduct)];
    if (main->Money() < price) {
        NotEnoughCash();
        return;
    }
    // Read before paying: a damaged file costs nothing.
    std::shared_ptr<Texture2D> picture = PictureOf(*selectedFile);
    if (!picture) return;
    main->Spend(price);
    Spawn(*coverTemplates[static_cast<std::size_t>(selectedProduct)], std::move(picture));
    if (GameObject* g = checkout.get()) g->SetActive(false);
    if (GameObject* g = thankYou.get()) g->SetActive(true);
}

void ModForge::Spawn(const Template& cover, std::shared_ptr<Texture2D> picture) { DeliverPrinted(cover, std::move(picture)); }

}  // namespace qx::component::software
