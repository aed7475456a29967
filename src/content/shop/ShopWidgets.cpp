/*
 * Makes the building blocks that the room's shop and the desktop market have in common: item
 * pictures, pages and entry rows. MakePage and MakeEntry return detached objects owned by the
 * caller, which lets them serve as template builders. An entry is made with blank name and prices,
 * and its ShopUI component receives pointers to the widgets so that they can be filled in per
 * item. The style chooses sizes and colours, as the same row has to suit the dark menu and the
 * light desktop.
 */
#include "content/shop/ShopWidgets.h"

#include "content/shop/ModelIcons.h"
#include "content/ui/UiBuilder.h"
#include "frame/LocalizationText.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/ShopItem.h"
#include "shop/ShopUI.h"

namespace qx::content::shop_widgets {

using namespace qx::platform;

namespace {

float RowHeight(UiStyle style) { return style == UiStyle::Menu ? 104.0f : 76.0f; }

// Wide enough for the longest label of the buy button ("Purchase", "Sold Out" and their
// translations) on one line.
float BuyWidth(UiStyle style, const UiMetrics& m) { return style == UiStyle::Menu ? m.buttonMinWidth * 0.8f : m.buttonMinWidth * 1.25f; }
// Narrower than the buy button in both styles. With a buttonMinWidth of 100, the menu gives 55
// against 80 and the desktop 80 against 125.
float MoreWidth(UiStyle style, const UiMetrics& m) { return style == UiStyle::Menu ? m.buttonMinWidth * 0.55f : m.buttonMinWidth * 0.8f; }

}  // namespace

// A sprite that is already set is kept, so repeated calls cost nothing. An item without a spawnId
// is looked up by its name, and one whose model can't be found gets the box from ModelIcons.
void GiveIcon(shop::ShopItem& item) {
    if (!item.sprite) item.sprite = ModelIcons::Get(item.spawnId.empty() ? item.name : item.spawnId);
}

std::unique_ptr<GameObject> MakePage(UiStyle style) {
    const UiBuilder ui(style);
    const UiMetrics& m = ui.theme().metrics;
    auto page = GameObject::Make<RectTransform>("Page");
    page->SetLayer(Layers::kUI);
    RectTransform& rect = *RectTransform::Of(*page);
    // Anchored along the parent's top edge with the pivot there too: the page takes the parent's
    // full width and grows downwards as entries are added.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    auto& column = page->AddComponent<VerticalLayoutGroup>();
    const float gap = m.spacing * 0.6f;
    column.SetPadding({gap, gap, gap, gap});
    column.SetSpacing(gap);
    column.SetChildControlSize(true, true);
    column.SetChildForceExpand(true, false);
    // Fits the height alone, since the width comes from the anchors. Without it the page would
    // keep the height of 0 set above.
    page->AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    return page;
}

// Lays out picture, words, More and Buy from left to right. With highlight set, the row also gets
// a tinted card and the "Offer of the day" line.
std::unique_ptr<GameObject> MakeEntry(UiStyle style, bool highlight) {
    const UiBuilder ui(style);
    const UiMetrics& m = ui.theme().metrics;
    const UiPalette& c = ui.theme().colors;
    const float height = RowHeight(style);
    auto row = GameObject::Make<RectTransform>("Entry");
    row->SetLayer(Layers::kUI);
    auto& size = row->AddComponent<LayoutElement>();
    // Minimum and preferred height are equal, so a row neither shrinks in a full page nor follows
    // the length of its text.
    size.SetMinHeight(height);
    size.SetPreferredHeight(height);
    auto& group = row->AddComponent<HorizontalLayoutGroup>();
    group.SetPadding({m.spacing, m.padding, m.spacing * 0.5f, m.spacing * 0.5f});
    group.SetSpacing(m.padding);
    group.SetChildAlignment(TextAnchor::MiddleLeft);
    group.SetChildControlSize(true, true);
    group.SetChildForceExpand(false, false);

    // The card behind it, out of the row's layout.
    GameObject& card = ui.AddPanel(*row, "Card", true);
    // Reuses a layout element the panel may already have. Left in the layout, the card would take
    // a slot in the row instead of lying behind it.
    LayoutElement* cardLayout = card.GetComponent<LayoutElement>();
    (cardLayout ? *cardLayout : card.AddComponent<LayoutElement>()).SetIgnoreLayout(true);
    RectTransform::Of(card)->Stretch();
    if (highlight) {
        Image* back = card.GetComponent<Image>();
        back->SetColor(style == UiStyle::Menu ? Color(0.25f, 0.22f, 0.12f, 1) : Color(1.0f, 0.96f, 0.82f, 1));
    }

    auto& shopUi = row->AddComponent<shop::ShopUI>();
    GameObject& iconObject = *row->CreateChild<RectTransform>("Icon");
    iconObject.SetLayer(Layers::kUI);
    // Never squeezed by a long name: every entry's picture is the same size.
    UiBuilder::SetSize(iconObject, height - m.spacing, height - m.spacing).SetMinWidth(height - m.spacing);
    Image& icon = iconObject.AddComponent<Image>();
    icon.SetPreserveAspect(true);
    // The picture takes no touches itself, so it doesn't block what lies behind it.
    icon.SetRaycastTarget(false);
    shopUi.icon = &icon;

    GameObject& words = ui.AddColumn(*row, "Words", m.spacing * 0.4f);
    // The words take the spare width, which pushes both buttons to the right edge and lines them
    // up from row to row.
    UiBuilder::SetFlexible(words, 1, 0);
    words.GetComponent<VerticalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleLeft);
    Text& name = ui.AddLabel(words, "", style == UiStyle::Menu ? TextRole::Heading : TextRole::Body);
    if (style == UiStyle::Desktop) name.SetFontStyle(FontStyle::Bold);
    name.gameObject().SetName("Name");
    Text& price = ui.AddLabel(words, "", TextRole::Body);
    price.gameObject().SetName("Price");
    Text& bitcoin = ui.AddLabel(words, "", TextRole::Body);
    bitcoin.gameObject().SetName("Bitcoin");
    // The menu uses the theme's warning colour; the desktop gets a darker orange that stays
    // readable on its light card.
    bitcoin.SetColor(style == UiStyle::Menu ? c.warning : Color(0.78f, 0.45f, 0.0f, 1));
    if (highlight) {
        Text& badge = ui.AddLabel(words, "Offer of the day", TextRole::Small);
        badge.gameObject().SetName("Offer");
        badge.SetColor(style == UiStyle::Menu ? c.warning : Color(0.78f, 0.45f, 0.0f, 1));
        badge.gameObject().AddComponent<frame::LocalizationText>();
    }
    shopUi.nameText = &name;
    shopUi.priceText = &price;
    shopUi.bitcoinText = &bitcoin;
    // ShopUI gets both price colours to choose from, and the price starts in the affordable one.
    shopUi.affordableColor = c.text;
    shopUi.unaffordableColor = c.danger;
    price.SetColor(c.text);

    Button& more = ui.AddButton(*row, "More", ButtonRole::Secondary);
    more.gameObject().SetName("More");
    if (Text* label = more.gameObject().GetComponentInChildren<Text>(true)) label->gameObject().AddComponent<frame::LocalizationText>();
    UiBuilder::SetSize(more.gameObject(), MoreWidth(style, m), m.buttonHeight).SetMinWidth(MoreWidth(style, m));
    shopUi.more = &more;

    Button& buy = ui.AddButton(*row, "Purchase", ButtonRole::Primary);
    buy.gameObject().SetName("Buy");
    UiBuilder::SetSize(buy.gameObject(), BuyWidth(style, m), m.buttonHeight).SetMinWidth(BuyWidth(style, m));
    shopUi.button = &buy;
    // Unlike More, this label gets no translation component here. It goes to ShopUI because its
    // wording changes, for example to "Sold Out".
    shopUi.buttonText = buy.gameObject().GetComponentInChildren<Text>(true);
    return row;
}

}  // namespace qx::content::shop_widgets
