/*
 * Builds the pages of the in-game browser and lists their addresses. Each page builder starts from
 * Page, which makes the banner, the body column and the site component, and then fills the body;
 * the two shops also hand their component the panels, labels and buttons it works with. Register
 * puts the builders into Resources under "Websites/", and Sites calls it before loading the pages
 * named in kSites. A page name therefore has to be spelled the same in both tables.
 */
#include "content/apps/Websites.h"

#include <functional>
#include <memory>
#include <string>

#include "component/software/ModForge.h"
#include "component/software/PrintExpert.h"
#include "component/software/Website.h"
#include "content/apps/ToolWindows.h"
#include "content/os/SystemSprites.h"
#include "content/ui/UiBuilder.h"
#include "frame/Localization.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;
using component::software::ExplosionWebsite;
using component::software::ModForge;
using component::software::PrintExpert;
using component::software::Website;
using tool_window::Translated;

namespace {

RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// One address and the page behind it. The page field is the name after the folder, so "Boom" loads
// "Websites/Boom". The visible flag is handed on to the browser with the page.
struct Site {
    const char* url;
    const char* page;
    bool visible;
};
// Addresses are matched exactly, case and all.
constexpr Site kSites[] = {
    {"www.qxos.com", "Qxos", true},
    {"www.modforge.com", "ModForge", true},
    {"www.printexpert.com", "PrintExpert", true},
    {"www.dailybyte.com", "DailyByte", true},
    {"www.dontpress.com", "Boom", true},
    {"www.hidden-lab.com", "HiddenLab", false},
};

// A page: a full-size panel of its own colour with a padded column, and the Website on it.
template <class T>
std::pair<std::unique_ptr<GameObject>, GameObject*> Page(const std::string& name, const std::string& title, Color color,
                                                         SystemSprites::Glyph glyph) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto root = GameObject::Make<RectTransform>(name);
    root->SetLayer(Layers::kUI);
    Rt(*root).Stretch();
    root->AddComponent<Image>().SetColor(Color(0.98f, 0.98f, 0.99f, 1));
    T& site = root->AddComponent<T>();
    site.websiteName = title;
    site.icon = SystemSprites::AppIcon(glyph, color);

    GameObject& banner = ui.AddRow(*root, "Banner", m.spacing, m.padding);
    // The banner is 64 high with its centre 32 below the top edge, so it covers exactly the top 64
    // units. The two anchor calls that follow tie it to the whole top edge, which makes it as wide
    // as the page.
    Rt(banner).Place({0.5f, 1}, {0, 64}, {0, -32});
    Rt(banner).SetAnchorMin({0, 1});
    Rt(banner).SetAnchorMax({1, 1});
    banner.AddComponent<Image>().SetColor(color);
    Text& heading = ui.AddLabel(banner, title, TextRole::Heading);
    heading.SetColor(Color::white());

    GameObject& column = ui.AddColumn(*root, "Body", m.spacing, m.padding);
    Rt(column).Stretch();
    // The body gives up the same 64 units at its top. Change these numbers together, or the banner
    // and the text overlap.
    Rt(column).SetOffsetMax({0, -64});
    // The root owns the column, so the plain pointer is good only while the root lives.
    return {std::move(root), &column};
}

// The key is both the label's first text and its translation key. Wrapping lets long sentences run
// over several lines, and callers can go on to style the label that is returned.
Text& Paragraph(GameObject& column, const std::string& key, TextRole role = TextRole::Body) {
    const UiBuilder ui(UiStyle::Desktop);
    Text& text = Translated(ui.AddLabel(column, key, role));
    text.SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    return text;
}

std::unique_ptr<GameObject> Qxos() {
    auto [root, body] = Page<Website>("Qxos", "QXOS", Color(0.15f, 0.4f, 0.8f, 1), SystemSprites::GlyphNamed("apps"));
    Paragraph(*body, "QXOS 1.1 is the system of every computer you build.", TextRole::Heading);
    Paragraph(*body, "Install more apps with the App Downloader. Keep your drives fast: the system starts as quickly as they read.");
    // A structured binding is not moved by a return statement on its own, so the move has to be
    // written out.
    return std::move(root);
}

std::unique_ptr<GameObject> DailyByte() {
    auto [root, body] = Page<Website>("DailyByte", "Daily Byte", Color(0.2f, 0.2f, 0.25f, 1), SystemSprites::GlyphNamed("document"));
    Paragraph(*body, "Bitcoin rate changes again", TextRole::Heading);
    Paragraph(*body, "Miners say faster processors earn more. Experts warn about programs from unknown sites.");
    Paragraph(*body, "Nitrogen cooling: cold enough?", TextRole::Heading);
    Paragraph(*body, "Overclockers report record frequencies, and a few burnt processors.");
    return std::move(root);
}

std::unique_ptr<GameObject> HiddenLab() {
    auto [root, body] = Page<Website>("HiddenLab", "Hidden Lab", Color(0.1f, 0.45f, 0.3f, 1), SystemSprites::GlyphNamed("apps"));
    Paragraph(*body, "You found a page without a tile.", TextRole::Heading);
    return std::move(root);
}

std::unique_ptr<GameObject> Boom() {
    const UiBuilder ui(UiStyle::Desktop);
    auto [root, body] = Page<ExplosionWebsite>("Boom", "Don't Press", Color(0.85f, 0.15f, 0.1f, 1), SystemSprites::GlyphNamed("apps"));
    body->GetComponent<VerticalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleCenter);
    Paragraph(*body, "Whatever you do, do not press the button.", TextRole::Heading).SetAlignment(TextAnchor::MiddleCenter);
    // The button's handler runs after this function has returned, so it holds a Ref to the
    // component that Page added, not a local name.
    Ref<ExplosionWebsite> self(root->GetComponent<ExplosionWebsite>());
    Translated(ui.AddButton(*body, "Press", ButtonRole::Danger)).onClick.AddListener([self] {
        if (self) self->Explode();
    });
    return std::move(root);
}

// A panel of a page that fills its body and is shown alone.
GameObject& Panel(GameObject& body, const std::string& name, bool active) {
    const UiBuilder ui(UiStyle::Desktop);
    GameObject& panel = ui.AddColumn(body, name, ui.theme().metrics.spacing, 0);
    UiBuilder::SetFlexible(panel, 1, 1);
    panel.SetActive(active);
    return panel;
}

// An empty label for a file name. It is kept out of translation, as such a name is no key.
Text& Muted(GameObject& parent) {
    const UiBuilder ui(UiStyle::Desktop);
    Text& text = ui.AddLabel(parent, "", TextRole::Muted);
    return text;
}

// Builds a shop of three panels: Home with the products, Checkout and Thank You. Only Home starts
// active, and ModForge gets pointers to all three. Labels in braces are collected in its texts
// list and left to it, while the "Select file" and "Purchase" buttons go through Translated.
std::unique_ptr<GameObject> ModForgePage() {
    const UiBuilder ui(UiStyle::Desktop);
    auto [root, body] = Page<ModForge>("ModForge", "ModForge", Color(0.45f, 0.2f, 0.7f, 1), SystemSprites::GlyphNamed("picture"));
    ModForge& shop = *root->GetComponent<ModForge>();
    Ref<ModForge> self(&shop);

    GameObject& home = Panel(*body, "Home", true);
    shop.texts.emplace_back(&ui.AddLabel(home, "{Custom covers printed with your own picture}", TextRole::Heading));
    struct Product {
        const char* name;
        const char* templateName;
        int price;
    };
    static const Product kProducts[] = {
        {"{Painted board}", "Components/PaintedBoard", 150},
        {"{Case cover}", "Components/CaseCover", 250},
    };
    // The index ties a product together: the button passes i to SelectProduct, and the same i
    // finds its entries in coverTemplates and prices. Index 1, for example, is the case cover,
    // with "Components/CaseCover" and 250. Both lists have to grow once per turn of this loop, or
    // they fall out of step.
    for (int i = 0; i < static_cast<int>(std::size(kProducts)); ++i) {
        const Product& p = kProducts[i];
        GameObject& row = ui.AddRow(home, "Product", ui.theme().metrics.spacing, 0);
        UiBuilder::SetSize(row, -1, ui.theme().metrics.buttonHeight);
        Text& name = ui.AddLabel(row, p.name);
        shop.texts.emplace_back(&name);
        UiBuilder::SetFlexible(name.gameObject(), 1, 0);
        ui.AddLabel(row, "$" + std::to_string(p.price), TextRole::Muted);
        Button* button = &ui.AddButton(row, "{Buy}", ButtonRole::Primary);
        if (Text* label = button->gameObject().GetComponentInChildren<Text>(true)) shop.texts.emplace_back(label);
        // The index is captured by value, as the loop is long over when a click comes.
        button->onClick.AddListener([self, i] {
            if (self) self->SelectProduct(i);
        });
        shop.coverTemplates.push_back(Resources::Load(p.templateName));
        shop.prices.push_back(p.price);
    }

    GameObject& checkout = Panel(*body, "Checkout", false);
    shop.texts.emplace_back(&ui.AddLabel(checkout, "{Choose your picture}", TextRole::Heading));
    shop.priceText = &ui.AddLabel(checkout, "$0", TextRole::Heading);
    shop.fileNameText = &Muted(checkout);
    Translated(ui.AddButton(checkout, "Select file", ButtonRole::Secondary)).onClick.AddListener([self] {
        if (self) self->SelectFile();
    });
    Button& purchase = Translated(ui.AddButton(checkout, "Purchase", ButtonRole::Primary));
    purchase.onClick.AddListener([self] {
        if (self) self->Purchase();
    });
    // Purchase starts disabled and nothing in this builder enables it; that is left to the shop,
    // through purchaseButton.
    purchase.SetInteractable(false);
    shop.purchaseButton = &purchase;

    GameObject& thanks = Panel(*body, "Thank You", false);
    shop.texts.emplace_back(&ui.AddLabel(thanks, "{Thank you! Your order is on its way.}", TextRole::Heading));
    shop.home = &home;
    shop.checkout = &checkout;
    shop.thankYou = &thanks;
    return std::move(root);
}

// Builds a shop of two panels, with the choice of a file and the purchase together on Home. The
// picture size and the price appear here only as text, and neither number is passed to
// PrintExpert, so the sentence has to agree with what the component uses.
std::unique_ptr<GameObject> PrintExpertPage() {
    const UiBuilder ui(UiStyle::Desktop);
    auto [root, body] = Page<PrintExpert>("PrintExpert", "PrintExpert", Color(0.95f, 0.55f, 0.1f, 1), SystemSprites::GlyphNamed("picture"));
    PrintExpert& shop = *root->GetComponent<PrintExpert>();
    Ref<PrintExpert> self(&shop);
    shop.bannerTemplate = Resources::Load("Components/Banner");

    GameObject& home = Panel(*body, "Home", true);
    Paragraph(home, "Banners printed from your pictures", TextRole::Heading);
    Paragraph(home, "Pictures of 32 x 70 pixels only. $200 a banner.");
    shop.fileNameText = &Muted(home);
    Translated(ui.AddButton(home, "Select file", ButtonRole::Secondary)).onClick.AddListener([self] {
        if (self) self->SelectFile();
    });
    // The alert starts empty, so the danger colour is not seen until a text is set.
    Text& alert = ui.AddLabel(home, "");
    alert.SetColor(ui.theme().colors.danger);
    shop.alertText = &alert;
    Button& purchase = Translated(ui.AddButton(home, "Purchase", ButtonRole::Primary));
    purchase.onClick.AddListener([self] {
        if (self) self->Purchase();
    });
    purchase.SetInteractable(false);
    shop.purchaseButton = &purchase;

    GameObject& thanks = Panel(*body, "Thank You", false);
    Paragraph(thanks, "Thank you! Your order is on its way.", TextRole::Heading);
    shop.home = &home;
    shop.thankYou = &thanks;
    return std::move(root);
}

}  // namespace

void Websites::Register() {
    // The flag makes later calls return at once, so Sites can call this each time without
    // registering a page twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    const std::pair<const char*, Template::Builder> pages[] = {
        {"Qxos", Qxos},       {"ModForge", ModForgePage}, {"PrintExpert", PrintExpertPage},
        {"DailyByte", DailyByte}, {"Boom", Boom},         {"HiddenLab", HiddenLab},
    };
    for (const auto& [name, builder] : pages) Resources::Register(std::string(kFolder) + name, builder);
}

// Registering comes first so that the templates can be found by name. The result keeps the order
// of kSites, and the hidden page is in it too, with its flag false.
std::vector<component::software::Browser::WebsiteItem> Websites::Sites() {
    Register();
    std::vector<component::software::Browser::WebsiteItem> out;
    for (const Site& site : kSites) out.push_back({site.url, Resources::Load(std::string(kFolder) + site.page), site.visible});
    return out;
}

}  // namespace qx::content
