/*
 * Builds a small canvas by hand, attaches the language menu to it and plays one choice through
 * from start to finish. The first frame fills the list and the credits from a two-language table.
 * A simulated tap on the second entry then has to reach the active language, the settings store
 * and a hidden title. The table and the stored choice are shared static state, so the test sets
 * both at its start and resets them at its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/LanguageMenu.h"
#include "frame/Localization.h"
#include "frame/LocalizationText.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDriver.h"
#include "support/World.h"
#include "ui/TextAnimation.h"
#include "ui/ToggleEffect.h"

using namespace qx::frame;
using namespace qx::platform;

namespace {

// The translator cell of DE holds two names split by a comma, which the credits put on separate
// lines: "Bert,Carla" becomes Bert, then Carla.
const char* kTable =
    "Key\tEN\tDE\n"
    "*Version\t2\t2\n"
    "*Language\tEnglish\tGerman\n"
    "*Language Translated\tEnglish\tDeutsch\n"
    "*Status\t100\t87\n"
    "*Translator\tAda\tBert,Carla\n"
    "Language\tLanguage\tSprache\n";

// Builder for one list entry. The menu needs a Toggle on the entry and a Text somewhere below it,
// because the assertions read the toggle from the entry itself and the label from its children.
std::unique_ptr<GameObject> LanguageEntry() {
    auto go = GameObject::Make<RectTransform>("Language Entry");
    go->AddComponent<LayoutElement>().SetPreferredHeight(40);
    auto& background = go->AddComponent<Image>();
    auto& toggle = go->AddComponent<Toggle>();
    toggle.SetTargetGraphic(&background);
    GameObject* label = go->CreateChild<RectTransform>("Label");
    static_cast<RectTransform&>(label->transform()).Stretch();
    label->AddComponent<Text>();
    go->AddComponent<qx::ui::ToggleEffect>();
    return go;
}

}  // namespace

TEST(LanguageMenu, ListsTheTablesLanguagesAndSwitchesToTheOneTapped) {
    Localization::SetTableForTesting(std::string(kTable));
    // A choice left in the store would decide the startup language, and the test expects English
    // to be ticked first.
    SettingsStore::DeleteKey("Language");
    qx::test::World world;
    EventSystem::Install(world.engine());
    GameObject* canvasObject = GameObject::Create<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* list = canvasObject->CreateChild<RectTransform>("Languages");
    static_cast<RectTransform&>(list->transform()).Place({0.5f, 0.5f}, {200, 200});
    list->AddComponent<VerticalLayoutGroup>().SetChildForceExpand(true, false);
    auto& group = list->AddComponent<ToggleGroup>();
    GameObject* credits = canvasObject->CreateChild<RectTransform>("Credits");
    static_cast<RectTransform&>(credits->transform()).Place({0.5f, 0.5f}, {200, 200}, {300, 0});
    Text& creditsText = credits->AddComponent<Text>();
    // A typewriter title that is hidden when the menu starts, and a translated one.
    GameObject* title = canvasObject->CreateChild<RectTransform>("Title");
    static_cast<RectTransform&>(title->transform()).Place({0.5f, 1}, {200, 40}, {0, -40});
    title->AddComponent<Text>().SetText("Language");
    title->AddComponent<LocalizationText>();
    auto& typewriter = title->AddComponent<qx::ui::TextAnimation>();
    title->SetActive(false);

    auto& menu = canvasObject->AddComponent<LanguageMenu>();
    // These fields are filled in before the first frame, since the list and the credits are
    // checked right after it.
    menu.languageTemplate.SetBuilder(LanguageEntry);
    menu.languageParent = &list->transform();
    menu.translatorsText = &creditsText;
    menu.toggleGroup = &group;
    world.Frame();

    ASSERT_EQ(list->childCount(), 2u);
    EXPECT_EQ(list->GetChild(0)->GetComponentInChildren<Text>()->text(), "English");
    EXPECT_EQ(list->GetChild(1)->GetComponentInChildren<Text>()->text(), "Deutsch");
    EXPECT_TRUE(list->GetChild(0)->GetComponent<Toggle>()->isOn());
    EXPECT_EQ(creditsText.text(), "<color=orange>English [100%]</color>\nAda\n\n<color=orange>German [87%]</color>\nBert\nCarla");
    // The title is inactive at this point, so the menu's search has to include hidden objects to
    // collect it.
    ASSERT_EQ(menu.textAnimations.size(), 1u);

    GameObject* deutsch = UiDriver::FindClickable(UiDriver::OverlayCanvases(), "Deutsch");
    ASSERT_NE(deutsch, nullptr);
    ASSERT_TRUE(UiDriver::Tap(*deutsch));
    EXPECT_EQ(Localization::GetLanguage(), "DE");
    EXPECT_EQ(SettingsStore::GetString("Language"), "DE");
    EXPECT_FALSE(list->GetChild(0)->GetComponent<Toggle>()->isOn());
    EXPECT_EQ(typewriter.oldText, "Sprache");  // the typewriter reveals the new text next time

    SettingsStore::DeleteKey("Language");
    Localization::ReloadTable();
}
