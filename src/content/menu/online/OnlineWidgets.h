#pragma once

#include <memory>
#include <string>

#include "content/menu/MenuWidgets.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace qx::platform {
class Image;
class Sprite;
class Texture2D;
}  // namespace qx::platform

namespace qx::content::menu {

// The pieces the online pages are built from.

// A button that calls `action` with its target while the target lives.
template <class T, class F>
void Bind(platform::Button& button, T& target, F action) {
    platform::Ref<T> ref(&target);
    button.onClick.AddListener([ref, action] {
        if (ref) action(*ref);
    });
}

// A picture of its own for whoever has none: a round head and shoulders on the field colour.
std::shared_ptr<platform::Texture2D> MakeDefaultAvatar(const UiPalette& c);
// Sent and shown for a save without a picture: the theme's accent fading into its panel colour.
std::shared_ptr<platform::Texture2D> MakeDefaultThumbnail(const UiPalette& c);
// The favourite heart, white so the image's colour paints it.
std::shared_ptr<platform::Sprite> HeartSprite();
platform::Image& AddPicture(platform::GameObject& parent, const std::string& name, float width, float height, platform::Color placeholder);
platform::InputField& AddMenuInput(const UiBuilder& ui, platform::GameObject& parent, const std::string& placeholder,
                                   platform::InputField::ContentType type = platform::InputField::ContentType::Standard);
// A button of a fixed width, narrower than the theme's smallest where a row is tight.
void Narrow(platform::Button& button, float width);
// A field of several lines, written from its top left corner.
platform::InputField& AddTextArea(const UiBuilder& ui, platform::GameObject& parent, const std::string& placeholder, float height);
// A bar under a button that marks it as the one chosen (the gallery's list and order).
platform::GameObject& AddMark(const UiBuilder& ui, platform::Button& button);
// A busy line that shows while a request runs.
platform::GameObject& AddBusy(const UiBuilder& ui, platform::GameObject& parent);
// A modal frame over the whole page; returns its padded column.
platform::GameObject& AddOverlay(const UiBuilder& ui, platform::GameObject& root, platform::Vector2 size);

// The gallery page with its rows, entry view and report form (GalleryPages.cpp).
void AddGalleryPage(MenuContext& context);

}  // namespace qx::content::menu
