/*
 * Makes the small parts shared by the online pages: pictures computed pixel by pixel, and widgets
 * put together from the UI builder's basic ones. The picture functions fill a texture through
 * SetPixel and finish with Apply. The widget functions add children to the parent or button they
 * are given and return a reference to what the caller goes on to fill, show or hide. The busy line
 * and the chosen mark start inactive, so the caller switches them on when needed.
 */
#include "content/menu/online/OnlineWidgets.h"

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content::menu {

using namespace qx::platform;

namespace {
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }
}  // namespace

std::shared_ptr<Texture2D> MakeDefaultAvatar(const UiPalette& c) {
    constexpr int kSide = 64;
    auto texture = Texture2D::Create(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // 31.5 is the middle of columns 0 to 63, which makes the figure symmetrical.
            const float dx = static_cast<float>(x) - 31.5f;
            // Squared distances are compared, which saves a root: 130 is a head radius of about
            // 11.4 round row 40. The shoulders are an ellipse round row 4, about 20.5 high and 26
            // wide to each side, cut off by the lower edge. Rows count upwards.
            const float head = dx * dx + (static_cast<float>(y) - 40.0f) * (static_cast<float>(y) - 40.0f);
            const float body = dx * dx / 1.6f + (static_cast<float>(y) - 4.0f) * (static_cast<float>(y) - 4.0f);
            texture->SetPixel(x, y, head < 130 || body < 420 ? c.textMuted : c.field);
        }
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> MakeDefaultThumbnail(const UiPalette& c) {
    constexpr int kWidth = 256, kHeight = 144;
    auto texture = Texture2D::Create(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // Dividing by kHeight - 1 makes the last row reach exactly 1. Row 0 is pure panel colour
        // and row 143 is 60 percent accent.
        const float t = static_cast<float>(y) / (kHeight - 1);
        const Color row = Color::Lerp(c.panel, c.accent, t * 0.6f);
        for (int x = 0; x < kWidth; ++x) texture->SetPixel(x, y, row);
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<Sprite> HeartSprite() {
    // Drawn on the first call and kept for the rest of the program. Callers share this one sprite,
    // so a change to it would show wherever it is used.
    static std::shared_ptr<Sprite> sprite = [] {
        constexpr int kSide = 48;
        auto texture = Texture2D::Create(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // The classic implicit heart curve, (x² + y² − 1)³ − x²y³ ≤ 0, upright.
                const float px = (static_cast<float>(x) - 23.5f) / 18.0f;
                // The centre is at 21, below the middle row, because the curve reaches further up
                // (about 1.24) than down (1). At a scale of 18 it fills roughly rows 3 to 43.
                const float py = (static_cast<float>(y) - 21.0f) / 18.0f;
                const float a = px * px + py * py - 1.0f;
                // Near the centre a is about -1, so the cube is negative and the pixel is inside.
                // At corner (0, 0) a is about 2.07 and the sum about 11.5, so it is outside.
                const bool inside = a * a * a - px * px * py * py * py <= 0;
                // Outside pixels are transparent white, not transparent black, so filtering at the
                // rim does not blend in a dark fringe.
                texture->SetPixel(x, y, inside ? Color::white() : Color{1, 1, 1, 0});
            }
        }
        texture->Apply();
        return Sprite::Create(texture);
    }();
    return sprite;
}

Image& AddPicture(GameObject& parent, const std::string& name, float width, float height, Color placeholder) {
    GameObject& go = AddChild(parent, name);
    UiBuilder::SetSize(go, width, height);
    Image& image = go.AddComponent<Image>();
    // The placeholder is simply the image's colour and stays set until someone changes it, also
    // after a picture is assigned.
    image.SetColor(placeholder);
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

InputField& AddMenuInput(const UiBuilder& ui, GameObject& parent, const std::string& placeholder, InputField::ContentType type) {
    InputField& field = ui.AddInputField(parent, placeholder, type);
    // The cast gives null when there is no placeholder or when it is some other graphic; the field
    // is then left without a translated hint.
    if (auto* hint = dynamic_cast<Text*>(field.placeholder())) Localized(*hint);
    return field;
}

void Narrow(Button& button, float width) {
    // The button must already have a LayoutElement, as the result is used without a test.
    auto* e = button.GetComponent<LayoutElement>();
    // Both widths are set because a layout does not go below the minimum: a smaller preferred
    // width alone would have no effect.
    e->SetMinWidth(width);
    e->SetPreferredWidth(width);
}

InputField& AddTextArea(const UiBuilder& ui, GameObject& parent, const std::string& placeholder, float height) {
    InputField& field = AddMenuInput(ui, parent, placeholder);
    field.SetLineType(InputField::LineType::MultiLineNewline);
    UiBuilder::SetSize(field.gameObject(), -1, height);
    // Text and hint are aligned alike, so typing begins where the hint stood.
    if (Text* text = field.textComponent()) text->SetAlignment(TextAnchor::UpperLeft);
    if (auto* hint = dynamic_cast<Text*>(field.placeholder())) hint->SetAlignment(TextAnchor::UpperLeft);
    return field;
}

GameObject& AddMark(const UiBuilder& ui, Button& button) {
    GameObject& mark = AddChild(button.gameObject(), "Chosen");
    RectTransform& rect = Rt(mark);
    // The bar spans the middle 60 percent of the button, from 4 to 7 above its lower edge. Under a
    // button 200 wide it runs from 40 to 160. Its height of 3 is twice the corner radius of 1.5,
    // which gives round ends.
    rect.SetAnchors({0.2f, 0}, {0.8f, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetOffsetMin({0, 4});
    rect.SetOffsetMax({0, 7});
    Image& image = mark.AddComponent<Image>();
    image.SetSprite(UiSprites::RoundedRect(1.5f));
    image.SetType(Image::Type::Sliced);
    image.SetColor(ui.theme().colors.accent);
    image.SetRaycastTarget(false);
    // Keeps a layout group on the button from moving the mark away from the anchors set above.
    IgnoreLayout(mark);
    mark.SetActive(false);
    return mark;
}

GameObject& AddBusy(const UiBuilder& ui, GameObject& parent) {
    Text& text = AddMenuLabel(ui, parent, "Please wait...", TextRole::Muted);
    text.gameObject().SetName("Loading");
    text.gameObject().SetActive(false);
    return text.gameObject();
}

GameObject& AddOverlay(const UiBuilder& ui, GameObject& root, Vector2 size) {
    Rt(root).Stretch();
    // Raycasts are not switched off here as they are for pictures and marks: the scrim has to
    // catch clicks meant for the page behind it.
    Image& scrim = root.AddComponent<Image>();
    scrim.SetColor(ui.theme().colors.scrim);
    GameObject& panel = ui.AddPanel(root, "Panel", true);
    Rt(panel).Place({0.5f, 0.5f}, size);
    GameObject& column = ui.AddColumn(panel, "Column", ui.theme().metrics.spacing, ui.theme().metrics.padding * 1.5f);
    Rt(column).Stretch();
    column.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    return column;
}

}  // namespace qx::content::menu
