/*
 * Sells a printed banner: SelectFile remembers the chosen picture and enables the purchase button,
 * and Purchase checks size and money, takes the price, hands over the item and swaps the home page
 * for the thank-you page. The picture is read from the file only at purchase.
 */
#include "component/software/PrintExpert.h"

#include "component/software/File.h"
#include "component/software/os/OperatingSystem.h"
#include "frame/Localization.h"
#include "frame/Main.h"
#include "platform/core/Format.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using namespace qx::platform;

void PrintExpert::SelectFile() {
    if (!os) return;
    Ref<PrintExpert> self(this);
    os->SelectFile(".pic", [self](std::shared_ptr<File> file) {
        // Here self is empty if the page has gone, and file if none came.
        if (!self || !file) return;
        if (Text* t = self->fileNameText.get()) t->SetText(file->path);
        self->selectedFile = std::move(file);
        if (Button* b = self->purchaseButton.get()) b->SetInteractable(true);
    });
}

void PrintExpert::Purchase() {
    if (!selectedFile || !bannerTemplate) return;
    std::shared_ptr<Texture2D> picture = PictureOf(*selectedFile);
    // Size is checked before money, so a picture of 70 by 32 is turned down with nothing spent.
    if (!picture || picture->width() != kWidth || picture->height() != kHeight) {
        if (Text* t = alertText.get()) {
            t->SetText(Format(frame::Localization::GetText("Only supports {0}x{1} resolution"), "32", "70"));
        }
        return;
    }
    frame::Main* main = frame::Main::Instance();
    if (!main) return;
    // Exactly 200 is enough; 199 is not.
    if (main->Money() < bannerPrice) {
        NotEnoughCash();
        return;
    }
    main->Spend(bannerPrice);
    DeliverPrinted(*bannerTemplate, std::move(picture));
    if (GameObject* g = home.get()) g->SetActive(false);
    if (GameObject* g = thankYou.get()) g->SetActive(true);
}

}  // namespace qx::component::software
