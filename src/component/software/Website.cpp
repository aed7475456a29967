/*
 * Gives the browser's pages their shared services: decoding a stored picture, delivering an item
 * that carries it, and telling the player that cash is short. Init must run first for pages that
 * act on the computer, as it supplies the system through which ExplosionWebsite reaches the board.
 */
#include "component/software/Website.h"

#include "component/Motherboard.h"
#include "component/software/File.h"
#include "component/software/os/OperatingSystem.h"
#include "frame/Localization.h"
#include "frame/Main.h"
#include "platform/codec/Base64.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "save/FormatConverter.h"
#include "world/CustomPaint.h"

namespace qx::component::software {

void Website::Init(os::OperatingSystem& system) { os = &system; }

std::shared_ptr<platform::Texture2D> Website::PictureOf(const File& file) {
    // Content can fail in two ways, as broken Base64, which throws, or as bytes that form no
    // picture, which clears ok. Callers see null for both.
    try {
        bool ok = false;
        auto bytes = platform::Base64::Decode(file.content, save_management::FormatConverter::kMaxPictureBytes);
        auto tex = save_management::FormatConverter::BytesToTexture(bytes, true, &ok);
        return ok ? tex : nullptr;
    } catch (const platform::DecodeError&) {
        return nullptr;
    }
}

platform::GameObject* Website::DeliverPrinted(const platform::Template& item, std::shared_ptr<platform::Texture2D> picture) {
    frame::Main* main = frame::Main::Instance();
    platform::GameObject* delivered = main ? main->InstantDelivery(item) : nullptr;
    if (!delivered || !picture) return delivered;
    std::vector<std::uint8_t> png = picture->EncodeToPNG();
    // Custom paint is preferred, and a texture loader is tried when there is none. An item with
    // neither is still delivered and returned, just without the picture.
    if (auto* paint = delivered->GetComponentInChildren<world::CustomPaint>(true)) {
        paint->SetTexture(picture, std::move(png));
    } else if (auto* loader = delivered->GetComponentInChildren<world::TextureLoader>(true)) {
        loader->SetTexture(picture, std::move(png));
    }
    return delivered;
}

void Website::NotEnoughCash() {
    if (frame::Main* main = frame::Main::Instance()) {
        main->FadeText("<color=red>" + frame::Localization::GetText("Not enough cash") + "</color>");
    }
}

void ExplosionWebsite::Explode() {
    if (component::Motherboard* board = os ? os->Board() : nullptr) board->Explode();
}

}  // namespace qx::component::software
