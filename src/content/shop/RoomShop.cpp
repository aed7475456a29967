/*
 * Builds the room's shop and coin windows and the two display buttons that open them.
 * BuildRoomShop puts a layer on the display's canvas, and each panel builder adds a full-screen
 * scrim there with a window inside. The panel component sits on the scrim itself, so activating or
 * deactivating that one object shows or hides everything. Widgets are created first, then handed
 * to the component, and the scrim is switched off last. Callbacks hold a Ref and test it, because
 * a button and its target may not end together.
 */
#include "content/shop/RoomShop.h"

#include "content/RoomHud.h"
#include "content/shop/ShopWidgets.h"
#include "content/sound/SoundLibrary.h"
#include "content/ui/UiBuilder.h"
#include "frame/Localization.h"
#include "frame/LocalizationText.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "shop/CoinPanel.h"
#include "shop/Shop.h"
#include "shop/ShopPanel.h"

namespace qx::content {

using namespace qx::platform;

namespace {

RectTransform& Rt(GameObject& go) { return *RectTransform::Of(go); }

// Labels that keep their translation key and follow the language.
Text& Translated(Text& text) {
    text.gameObject().AddComponent<frame::LocalizationText>();
    return text;
}

// Returns the button it was given so that it can wrap the AddButton call; a button without a label
// passes through unchanged.
Button& TranslatedButton(Button& button) {
    if (Text* label = button.gameObject().GetComponentInChildren<Text>(true)) Translated(*label);
    return button;
}

// A full-screen scrim that takes every touch, holding a centred window.
UiWindow Overlay(const UiBuilder& ui, GameObject& parent, const char* name, const char* title, Vector2 size) {
    // The window must stay a direct child of the scrim: both panel builders get the scrim back
    // through window.root->parent().
    GameObject& scrim = ui.AddPanel(parent, name);
    Rt(scrim).Stretch();
    // Without a sprite the scrim is a flat tint rather than a styled panel.
    scrim.GetComponent<Image>()->SetSprite(nullptr);
    scrim.GetComponent<Image>()->SetColor(ui.theme().colors.scrim);
    UiWindow window = ui.AddWindow(scrim, title, size);
    Rt(*window.root).Place({0.5f, 0.5f}, size);
    Translated(*window.title);
    return window;
}

shop::ShopPanel& BuildShopPanel(const UiBuilder& ui, GameObject& parent) {
    const UiMetrics& m = ui.theme().metrics;
    UiWindow window = Overlay(ui, parent, "Shop Panel", "Shop", {1180, 660});
    GameObject& scrim = *window.root->parent();
    auto& panel = scrim.AddComponent<shop::ShopPanel>();
    Ref<GameObject> scrimRef(&scrim);
    window.close->onClick.AddListener([scrimRef] {
        if (scrimRef) scrimRef->SetActive(false);
    });

    GameObject& row = ui.AddRow(*window.content, "Body", m.padding);
    Rt(row).Stretch();
    // Children fill the row's height but aren't stretched in width, so the page menu keeps its 250
    // and the flexible list takes the rest.
    row.GetComponent<HorizontalLayoutGroup>()->SetChildForceExpand(false, true);
    GameObject& menu = ui.AddColumn(row, "Pages", m.spacing * 0.5f);
    UiBuilder::SetSize(menu, 250, -1).SetMinWidth(250);
    UiBuilder::SetFlexible(menu, 0, 1);
    menu.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    UiScrollList list = ui.AddScrollList(row, "Entries");
    UiBuilder::SetFlexible(*list.root, 1, 1);
    // The pages take the list's place in its viewport, one at a time.
    GameObject& viewport = *list.content->parent();
    // The list's own content is switched off, not used: pages are parented to the viewport
    // instead, and the scroll rect is handed to the panel along with it.
    list.content->SetActive(false);

    panel.component = shop::Shop::CatalogueShared();
    panel.pageParent = &viewport.transform();
    panel.menuParent = &menu.transform();
    panel.scroll = list.scroll;
    panel.pageTemplate.SetBuilder([] { return shop_widgets::MakePage(UiStyle::Menu); });
    panel.pageButtonTemplate.SetBuilder([] {
        // A builder of its own, not a captured ui: that one is a local of BuildRoomShop and would
        // be gone if the template were used later.
        const UiBuilder builder(UiStyle::Menu);
        // The holder sizes to its button, so the column of page buttons lays them out.
        auto holder = GameObject::Make<RectTransform>("Page Button");
        holder->SetLayer(Layers::kUI);
        auto& fill = holder->AddComponent<VerticalLayoutGroup>();
        fill.SetChildControlSize(true, true);
        fill.SetChildForceExpand(true, false);
        builder.AddButton(*holder, "", ButtonRole::Secondary);
        return holder;
    });
    panel.entryTemplate.SetBuilder([] { return shop_widgets::MakeEntry(UiStyle::Menu); });
    // Gives the page items their pictures before Build. Models not yet drawn are drawn here, while
    // the room is being built, rather than when the player opens the shop.
    for (const auto& page : panel.component->pages) {
        for (const auto& item : page.item) shop_widgets::GiveIcon(*item);
    }
    // Comes after the catalogue, both parents, the scroll rect and the three templates are set,
    // and before the scrim is hidden.
    panel.Build();
    scrim.SetActive(false);
    return panel;
}

// CoinPanel keeps the earn button as a plain GameObject, so the Button itself is returned beside
// the panel for RoomShop::earnButton.
struct CoinParts {
    shop::CoinPanel* panel = nullptr;
    Button* earn = nullptr;
};

CoinParts BuildCoinPanel(const UiBuilder& ui, GameObject& parent) {
    const UiMetrics& m = ui.theme().metrics;
    UiWindow window = Overlay(ui, parent, "Coin Panel", "Coins", {620, 520});
    GameObject& scrim = *window.root->parent();
    // Added before the panel is wired, since panel.source is looked up on the scrim further down.
    scrim.AddComponent<AudioSource>();
    Ref<GameObject> scrimRef(&scrim);
    window.close->onClick.AddListener([scrimRef] {
        if (scrimRef) scrimRef->SetActive(false);
    });

    GameObject& column = ui.AddColumn(*window.content, "Body", m.spacing);
    Rt(column).Stretch();
    column.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);

    Translated(ui.AddLabel(column, "Tap to earn cash", TextRole::Muted));
    Button& earn = TranslatedButton(ui.AddButton(column, "Earn 5$", ButtonRole::Primary));
    earn.gameObject().SetName("Earn");
    Button& free = TranslatedButton(ui.AddButton(column, "Free Coins", ButtonRole::Secondary));
    free.gameObject().SetName("Free Coins");
    ui.AddSeparator(column);

    Translated(ui.AddLabel(column, "Bitcoin balance", TextRole::Muted));
    // The balance and the estimate carry no translation component: they are figures, and the panel
    // receives pointers to both labels.
    Text& bitcoin = ui.AddLabel(column, "0", TextRole::Heading);
    bitcoin.gameObject().SetName("Bitcoin Balance");
    bitcoin.SetColor(ui.theme().colors.warning);
    Translated(ui.AddLabel(column, "Bitcoin to cash out", TextRole::Muted));
    InputField& input = ui.AddInputField(column, "1", InputField::ContentType::DecimalNumber);
    input.gameObject().SetName("Cash Out Amount");
    Text& estimate = ui.AddLabel(column, "> 0$", TextRole::Body);
    estimate.gameObject().SetName("Estimate");
    estimate.SetColor(ui.theme().colors.success);
    Button& cashOut = TranslatedButton(ui.AddButton(column, "Cash Out", ButtonRole::Primary));
    cashOut.gameObject().SetName("Cash Out");

    auto& panel = scrim.AddComponent<shop::CoinPanel>();
    panel.cashoutInput = &input;
    panel.cashoutButton = &cashOut;
    panel.estimateText = &estimate;
    panel.bitcoinText = &bitcoin;
    panel.cashSound = SoundLibrary::Get("CashRegister");
    panel.freeCoinsButton = &free;
    // The button's label is passed along with the button, so the panel can reach its wording
    // directly.
    panel.freeCoinsText = free.gameObject().GetComponentInChildren<Text>(true);
    panel.earnButton = &earn.gameObject();
    panel.source = scrim.GetComponent<AudioSource>();
    Ref<shop::CoinPanel> self(&panel);
    earn.onClick.AddListener([self] {
        if (self) self->EarnCoins();
    });
    free.onClick.AddListener([self] {
        if (self) self->FreeCoins();
    });
    cashOut.onClick.AddListener([self] {
        if (self) self->CashOut();
    });
    // Clamped when the player is done typing: rewriting the field at every key would fight the typing.
    input.onEndEdit.AddListener([self](const std::string&) {
        // The text passed by the event is ignored; the panel already holds the field as
        // cashoutInput.
        if (self) self->CalculateBalance();
    });
    // Hidden once everything is wired; the Coins button on the display activates it.
    scrim.SetActive(false);
    return {&panel, &earn};
}

}  // namespace

// Needs hud.canvas and hud.others, which are dereferenced without a test. hud.infoText may be
// null, and then the layer stays where it was created.
RoomShop BuildRoomShop(const RoomHud& hud) {
    const UiBuilder ui(UiStyle::Menu);
    RoomShop shop;
    // Under the notice line, so "Not enough cash" shows over an open panel.
    GameObject& layer = *hud.canvas->CreateChild<RectTransform>("Shop Layer");
    layer.SetLayer(hud.canvas->layer());
    Rt(layer).Stretch();
    // The layer takes the notice's place and pushes it one further. With the notice at index 5,
    // the layer moves to 5 and the notice to 6, and later siblings are drawn on top.
    if (hud.infoText) layer.transform().SetSiblingIndex(hud.infoText->transform().GetSiblingIndex());
    shop.canvas = &layer;

    shop.shopPanel = &BuildShopPanel(ui, layer);
    const CoinParts coins = BuildCoinPanel(ui, layer);
    shop.coinPanel = coins.panel;
    shop.earnButton = coins.earn;

    // The way in: under the balance, top right.
    GameObject& buttons = ui.AddColumn(*hud.others, "Shop Buttons", ui.theme().metrics.spacing);
    // With pivot and anchor both in the top right corner, the offsets count from there: the column
    // ends 20 from the right edge, starts 84 below the top and, being 112 high, reaches down to
    // 196.
    Rt(buttons).SetPivot({1, 1});
    Rt(buttons).Place({1, 1}, {200, 112}, {-20, -84});
    buttons.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    shop.shopButton = &TranslatedButton(ui.AddButton(buttons, "Shop", ButtonRole::Primary));
    shop.coinsButton = &TranslatedButton(ui.AddButton(buttons, "Coins", ButtonRole::Secondary));
    // The panel components live on the scrims, so these objects are the whole overlays, the same
    // ones that the close buttons deactivate.
    Ref<GameObject> shopObject(&shop.shopPanel->gameObject());
    Ref<GameObject> coinObject(&shop.coinPanel->gameObject());
    shop.shopButton->onClick.AddListener([shopObject] {
        if (shopObject) shopObject->SetActive(true);
    });
    shop.coinsButton->onClick.AddListener([coinObject] {
        if (coinObject) coinObject->SetActive(true);
    });
    return shop;
}

}  // namespace qx::content
