/*
 * Builds one row for each catalogue app the system knows, then installs or removes the selected
 * one through a timed sequence. Rows, apps and the selection share one index, with -1 for no
 * selection. The sequences change the system's apps after their waits, then refresh the markers
 * and clear the selection. Progress appears on the bar owned by the system, so Close has to shut
 * it.
 */
#include "component/software/Downloader.h"

#include "component/software/os/OperatingSystem.h"
#include "component/software/os/ProgressBar.h"
#include "frame/Localization.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using namespace qx::platform;

void Downloader::Start() {
    App::Start();
    apps.clear();
    if (os::OperatingSystem* os = system.get()) {
        for (const std::string& name : catalogue) {
            // Unknown names are skipped, so an index into apps can differ from the one in the
            // catalogue.
            if (const os::AppInfo* app = os->apps.Find(name)) apps.push_back(*app);
        }
    }
    Transform* parent = appParent ? appParent.get() : &transform();
    Ref<Downloader> self(this);
    for (std::size_t i = 0; i < apps.size(); ++i) {
        GameObject* row = engine().Instantiate(appTemplate, parent);
        AppBlock block;
        block.app = apps[i];
        // A row that could not be created still gets a block below, which keeps appBlocks in line
        // with apps.
        if (row) {
            if (row->transform().childCount() > 0) block.installed = row->transform().GetChild(0)->gameObject().GetComponent<Image>();
            if (GameObject* icon = row->Find("Icon")) {
                if (Image* image = icon->GetComponent<Image>()) image->SetSprite(apps[i].icon);
            }
            block.text = row->GetComponentInChildren<Text>(true);
        }
        if (Text* text = block.text.get()) {
            text->SetText(frame::Localization::GetText(apps[i].appName));
            if (Button* button = text->GetComponent<Button>()) {
                const int index = static_cast<int>(i);
                button->onClick.AddListener([self, index] {
                    if (self) self->SelectText(index);
                });
            }
        }
        appBlocks.push_back(std::move(block));
    }
    RefreshInstalled();
    // Starts with nothing selected, which turns both buttons off.
    SelectText(-1);
}

bool Downloader::Installed(const std::string& appName) const {
    const os::OperatingSystem* os = system.get();
    return os && os->IsAppInstalled(appName);
}

void Downloader::RefreshInstalled() {
    for (const AppBlock& block : appBlocks) {
        if (Image* marker = block.installed.get()) marker->gameObject().SetActive(Installed(block.app.appName));
    }
}

// Selecting the selected row again clears the selection: with 2 selected, SelectText(2) leaves -1.
// An index out of range does the same. Rows are first reset to the plain colour, so that one at
// most is highlighted.
void Downloader::SelectText(int index) {
    if (index == selected) index = -1;
    if (index < -1 || index >= static_cast<int>(appBlocks.size())) index = -1;
    for (const AppBlock& block : appBlocks) {
        if (Text* text = block.text.get()) text->SetColor(kTextColor);
    }
    Button* install = installButton.get();
    Button* uninstall = uninstallButton.get();
    if (index == -1) {
        if (install) install->SetInteractable(false);
        if (uninstall) uninstall->SetInteractable(false);
    } else {
        const AppBlock& block = appBlocks[static_cast<std::size_t>(index)];
        if (Text* text = block.text.get()) text->SetColor(kSelectedColor);
        const bool installed = Installed(block.app.appName);
        // Exactly one of the two actions is on offer for a selected app, depending on whether it
        // is installed now.
        if (install) install->SetInteractable(!installed);
        if (uninstall) uninstall->SetInteractable(installed);
    }
    selected = index;
}

void Downloader::Install() {
    if (selected < 0 || selected >= static_cast<int>(appBlocks.size())) return;
    StartSequence(InstallSequence(appBlocks[static_cast<std::size_t>(selected)].app));
}

void Downloader::Uninstall() {
    if (selected < 0 || selected >= static_cast<int>(appBlocks.size())) return;
    StartSequence(UninstallSequence(appBlocks[static_cast<std::size_t>(selected)].app.appName));
}

// Takes the app by value because the sequence outlives the call and the selection may change while
// it waits.
Sequence Downloader::InstallSequence(os::AppInfo app) {
    if (os::ProgressBar* bar = system ? system->ProgressBar() : nullptr) {
        bar->CallProgressBar(frame::Localization::GetText("Downloading") + "...", os::ProgressBar::kCopyColor);
    }
    // Ten steps counted, not summed: tenths added up drift past or short of 1.
    for (int step = 1; step <= kInstallSteps; ++step) {
        if (os::ProgressBar* bar = system ? system->ProgressBar() : nullptr) {
            // Step 3 of 10 shows 0.3. The bar is full before the last wait, so it stays full for
            // half a second, and the whole install takes five seconds.
            bar->SetProgress(static_cast<float>(step) / kInstallSteps);
        }
        co_await Wait(kInstallStepSeconds);
    }
    // The system is looked up again after the waits; if it is gone, nothing is installed.
    os::OperatingSystem* os = system.get();
    if (!os) co_return;
    if (os::ProgressBar* bar = os->ProgressBar()) bar->CloseProgressBar();
    os->InstallApp(app);
    RefreshInstalled();
    // Clearing the selection also turns off both buttons, whose state was set before the install.
    SelectText(-1);
}

Sequence Downloader::UninstallSequence(std::string appName) {
    if (os::ProgressBar* bar = system ? system->ProgressBar() : nullptr) {
        bar->CallProgressBar(frame::Localization::GetText("Uninstalling") + "...", os::ProgressBar::kUninstallColor);
    }
    float progress = 0;
    while (progress < kUninstallSeconds) {
        progress += Time::deltaTime();
        // Elapsed seconds serve directly as the bar's fraction, which fits because
        // kUninstallSeconds is 1; another duration would need a division here.
        if (os::ProgressBar* bar = system ? system->ProgressBar() : nullptr) bar->SetProgress(progress);
        co_await NextFrame();
    }
    os::OperatingSystem* os = system.get();
    if (!os) co_return;
    if (os::ProgressBar* bar = os->ProgressBar()) bar->CloseProgressBar();
    os->UninstallApp(appName);
    RefreshInstalled();
    SelectText(-1);
}

void Downloader::Close() {
    if (os::OperatingSystem* os = system.get()) {
        // The bar is shared by the system, so it would otherwise stay open after this window.
        if (os::ProgressBar* bar = os->ProgressBar()) bar->CloseProgressBar();
    }
    App::Close();
}

}  // namespace qx::component::software
