/*
 * Fills the windows of the miner and market apps and connects the shop's data to code outside it.
 * RegisterEconomy loads the catalogue, installs two bitcoin callbacks and registers a builder
 * under each app's name. A builder adds its app component to the window's root, lays widgets out
 * in the content area and hands the component pointers to the parts it needs. The widgets belong
 * to the scene, so button callbacks go through a Ref that is tested first. The market's items are
 * the catalogue's own objects, shared by pointer.
 */
#include "content/shop/EconomyContent.h"

#include <cmath>

#include "component/software/Market.h"
#include "component/software/Miner.h"
#include "content/apps/AppWindows.h"
#include "content/shop/ShopWidgets.h"
#include "content/ui/UiBuilder.h"
#include "frame/BitcoinHook.h"
#include "frame/LocalizationText.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/BitcoinManager.h"
#include "shop/Shop.h"

namespace qx::content {

using namespace qx::platform;
using component::software::Market;
using component::software::Miner;

namespace {

// A coin: a disc with a darker rim, soft at its edge.
std::shared_ptr<Sprite> Coin(Color face) {
    constexpr int kSize = 64;
    auto texture = Texture2D::Create(kSize, kSize);
    const Color rim(face.r * 0.7f, face.g * 0.7f, face.b * 0.7f, 1);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The half steps measure from pixel centres. On the middle row, x = 0 lies about 31.5
            // from the centre and outer is 31, so its alpha clamps to 0, while x = 1 lies about
            // 30.5 away and is almost opaque. The rim starts beyond 24.
            const float dx = x + 0.5f - kSize / 2.0f, dy = y + 0.5f - kSize / 2.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float outer = kSize / 2.0f - 1;
            Color c = r > outer - 7 ? rim : face;
            c.a = std::clamp(outer - r + 0.5f, 0.0f, 1.0f);
            texture->SetPixel(x, y, c);
        }
    }
    texture->Apply();
    return Sprite::Create(texture);
}

// For fixed wording. The balance, speed and log labels do without it because the miner holds
// pointers to them.
Text& Translated(Text& text) {
    text.gameObject().AddComponent<frame::LocalizationText>();
    return text;
}

RectTransform& Rt(GameObject& go) { return *RectTransform::Of(go); }

component::software::App& BuildMiner(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto& miner = parts.root->AddComponent<Miner>();
    // Local statics: both coins are drawn when the first miner window is built, and later windows
    // reuse them.
    static const auto bitcoinCoin = Coin(Color(0.97f, 0.62f, 0.1f, 1));
    static const auto cashCoin = Coin(Color(0.3f, 0.75f, 0.35f, 1));
    miner.bitcoin_sprite = bitcoinCoin;
    miner.cash_sprite = cashCoin;

    GameObject& column = ui.AddColumn(*parts.content, "Body", m.spacing);
    Rt(column).Stretch();
    column.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);

    GameObject& top = ui.AddRow(column, "Balance", m.padding);
    UiBuilder::SetSize(top, -1, 72);
    GameObject& iconObject = *top.CreateChild<RectTransform>("Currency");
    iconObject.SetLayer(top.layer());
    UiBuilder::SetSize(iconObject, 64, 64);
    Image& icon = iconObject.AddComponent<Image>();
    icon.SetPreserveAspect(true);
    miner.typeIcon = &icon;
    GameObject& figures = ui.AddColumn(top, "Figures", m.spacing * 0.25f);
    UiBuilder::SetFlexible(figures, 1, 0);
    Text& balance = ui.AddLabel(figures, "0", TextRole::Title);
    balance.gameObject().SetName("Mined Balance");
    miner.balance_text = &balance;
    Text& speed = ui.AddLabel(figures, "1 $/s", TextRole::Muted);
    speed.gameObject().SetName("Mining Speed");
    miner.speed_text = &speed;

    GameObject& modes = ui.AddRow(column, "Modes", m.spacing);
    UiBuilder::SetSize(modes, -1, m.buttonHeight);
    Button& cash = ui.AddButton(modes, "Cash", ButtonRole::Secondary);
    Translated(*cash.gameObject().GetComponentInChildren<Text>(true));
    Button& bitcoin = ui.AddButton(modes, "Bitcoin", ButtonRole::Secondary);
    Translated(*bitcoin.gameObject().GetComponentInChildren<Text>(true));
    miner.bitcoin_button = &bitcoin;
    // The listeners may outlive the miner, so they hold a Ref and test it instead of keeping a
    // bare reference.
    Ref<Miner> self(&miner);
    cash.onClick.AddListener([self] {
        if (self) self->ChangeMode(false);
    });
    bitcoin.onClick.AddListener([self] {
        if (self) self->ChangeMode(true);
    });

    // A console of the miner's progress, in the terminal's colours.
    GameObject& console = ui.AddPanel(column, "Console");
    // The console is the flexible part of the column, so it takes the height left over by the
    // balance and mode rows.
    UiBuilder::SetFlexible(console, 1, 1);
    UiBuilder::SetSize(console, -1, 150);
    console.GetComponent<Image>()->SetColor(Color(0.1f, 0.11f, 0.14f, 1));
    Text& info = ui.AddLabel(console, "", TextRole::Body);
    info.gameObject().SetName("Miner Log");
    Rt(info.gameObject()).Stretch(m.spacing);
    info.SetAlignment(TextAnchor::UpperLeft);
    info.SetColor(Color(0.55f, 0.95f, 0.55f, 1));
    miner.info_text = &info;
    return miner;
}

component::software::App& BuildMarket(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    auto& market = parts.root->AddComponent<Market>();
    const shop::Shop& catalogue = shop::Shop::Catalogue();
    // The pointer is copied, not the item, so an icon given here stays on the catalogue's item and
    // the next window to open finds it ready.
    for (const auto& item : catalogue.marketItems) {
        shop_widgets::GiveIcon(*item);
        market.items.push_back(item);
    }
    for (const auto& item : catalogue.marketRandomItems) {
        shop_widgets::GiveIcon(*item);
        market.randomItems.push_back(item);
    }
    market.randomRate = catalogue.marketRandomRate;
    market.selectionTemplate.SetBuilder([] { return shop_widgets::MakeEntry(UiStyle::Desktop); });
    // The true asks MakeEntry for the highlighted look that marks a random offer.
    market.randomSelectionTemplate.SetBuilder([] { return shop_widgets::MakeEntry(UiStyle::Desktop, true); });
    UiScrollList list = ui.AddScrollList(*parts.content, "Offers");
    Rt(*list.root).Stretch();
    market.page = &list.content->transform();
    return market;
}

}  // namespace

void RegisterEconomyWindows() {
    AppWindows::RegisterBuilder("Miner", BuildMiner);
    AppWindows::RegisterBuilder("Market", BuildMarket);
}

void RegisterEconomy() {
    shop::Shop::Load();
    // The callbacks ask the manager at each call, so the balance they return is current rather
    // than the one at registration.
    frame::BitcoinHook::Balance() = [] { return static_cast<double>(shop::BitcoinManager::Bitcoin()); };
    frame::BitcoinHook::Save() = [] { shop::BitcoinManager::Save(); };
    RegisterEconomyWindows();
}

}  // namespace qx::content
