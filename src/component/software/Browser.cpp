/*
 * Shows pages from a fixed list of sites instead of loading anything. Start makes a home tile for
 * each visible site, and a tile click goes through QuickAccess, which fills the address bar and
 * calls Search just as a typed address would. Search clears the old page and starts
 * LoadingAnimation, which creates the matching page after the wait and hands it the operating
 * system. Home undoes all of this, and web holds the current page between these calls.
 */
#include "component/software/Browser.h"

#include "component/software/Website.h"
#include "component/software/os/OperatingSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using namespace qx::platform;

void Browser::Start() {
    App::Start();
    if (Transform* area = content.get()) background = area->gameObject().GetComponent<Image>();
    Transform* parent = quickAccessParent ? quickAccessParent.get() : &transform();
    Ref<Browser> self(this);
    for (std::size_t i = 0; i < websites.size(); ++i) {
        const WebsiteItem& site = websites[i];
        // A hidden site gets no tile but can still be reached by typing its address.
        if (!site.visible || !site.page) continue;
        // This page is built only to read its icon and name for the tile, and is freed at the end
        // of the loop turn.
        std::unique_ptr<GameObject> sample = site.page->Build();
        const Website* page = sample ? sample->GetComponent<Website>() : nullptr;
        GameObject* tile = engine().Instantiate(quickAccessTemplate, parent);
        if (!tile) continue;
        Transform& t = tile->transform();
        if (page && t.childCount() > 0) {
            if (Image* icon = t.GetChild(0)->gameObject().GetComponent<Image>()) icon->SetSprite(page->icon);
        }
        if (page && t.childCount() > 1) {
            if (Text* name = t.GetChild(1)->gameObject().GetComponent<Text>()) name->SetText(page->websiteName);
        }
        if (Button* button = tile->GetComponent<Button>()) {
            // The index is the position in websites, not the tile number: if the second site is
            // hidden, the second tile carries index 2.
            const int index = static_cast<int>(i);
            button->onClick.AddListener([self, index] {
                if (self) self->QuickAccess(index);
            });
        }
    }
}

void Browser::QuickAccess(int index) {
    if (index < 0 || index >= static_cast<int>(websites.size())) return;
    if (InputField* bar = addressBar.get()) bar->SetTextWithoutNotify(websites[static_cast<std::size_t>(index)].url);
    Search();
}

void Browser::Search() {
    // An earlier load is stopped first; otherwise two quick searches would each add a page, and
    // web would remember only the later one.
    loadingSequence.Stop();
    if (GameObject* page = home.get()) page->SetActive(false);
    if (GameObject* spinner = loading.get()) spinner->SetActive(true);
    ShowBackground(true);
    RemovePage();
    loadingSequence = StartSequence(LoadingAnimation(addressBar ? addressBar->text() : std::string()));
}

// The address is taken by value, so editing the bar during the wait does not change which page
// opens.
Sequence Browser::LoadingAnimation(std::string address) {
    co_await Wait(kLoadingSeconds);
    for (const WebsiteItem& site : websites) {
        // The match is exact, including upper and lower case, and the first matching entry with a
        // page wins. If none matches, the blank background stays.
        if (site.url != address || !site.page) continue;
        Transform* area = content ? content.get() : &transform();
        if (GameObject* page = engine().Instantiate(*site.page, area)) {
            web = page->GetComponent<Website>();
            if (Website* w = web.get(); w && system) w->Init(*system);
            ShowBackground(false);
        }
        break;
    }
    if (GameObject* spinner = loading.get()) spinner->SetActive(false);
}

void Browser::Home() {
    if (InputField* bar = addressBar.get()) bar->SetTextWithoutNotify("");
    if (GameObject* page = home.get()) page->SetActive(true);
    ShowBackground(true);
    if (loadingSequence) {
        loadingSequence.Stop();
        // A stopped sequence never reaches its own last line, so the spinner has to be hidden
        // here.
        if (GameObject* spinner = loading.get()) spinner->SetActive(false);
    }
    RemovePage();
}

void Browser::RemovePage() {
    if (Website* page = web.get()) {
        // The page is deactivated first, so it is out of use whether or not Destroy acts at once.
        page->gameObject().SetActive(false);
        Destroy(&page->gameObject());
    }
    web = nullptr;
}

void Browser::ShowBackground(bool show) {
    if (Image* image = background.get()) image->SetEnabled(show);
}

}  // namespace qx::component::software
