/*
 * Builds the language page from the translation table and applies the player's choice. Start reads
 * the header and the rows whose keys begin with "*", whose cells share one index per language, and
 * makes an entry for each language. Choosing an entry leads to ChangeLanguage, which stores the
 * code, switches Localization and then resets the typewriter labels.
 */
#include "frame/LanguageMenu.h"

#include "frame/Localization.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/TextAnimation.h"
#include "ui/ToggleEffect.h"

namespace qx::frame {

using namespace qx::platform;

namespace {
// A missing row or a row shorter than the header gives an empty text instead of an access past the
// end.
std::string Cell(const std::optional<std::vector<std::string>>& row, std::size_t i) {
    return row && i < row->size() ? (*row)[i] : std::string();
}
}  // namespace

std::string LanguageMenu::Credits(const std::vector<std::string>& names, const std::vector<std::string>& status,
                                  const std::vector<std::string>& translators) {
    std::string credits;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) credits += "\n\n";
        credits += "<color=orange>" + names[i] + " [" + (i < status.size() ? status[i] : "") + "%]</color>";
        const std::string all = i < translators.size() ? translators[i] : "";
        std::size_t start = 0;
        // Splits at commas without trimming spaces. For "A,B" the start goes 0, 2, 4 and the loop
        // ends past the size of 3. An empty cell adds no line at all.
        while (start <= all.size() && !all.empty()) {
            std::size_t comma = all.find(',', start);
            if (comma == std::string::npos) comma = all.size();
            credits += "\n" + all.substr(start, comma - start);
            start = comma + 1;
        }
    }
    return credits;
}

void LanguageMenu::Start() {
    textAnimations.clear();
    for (ui::TextAnimation* a : FindObjectsOfType<ui::TextAnimation>(true)) textAnimations.emplace_back(a);

    std::optional<std::vector<std::string>> languages = Localization::GetAllLanguages();
    // Without a table there are no entries and no credits; the labels gathered above still serve
    // ChangeLanguage.
    if (!languages) return;
    auto translated = Localization::GetRow("*Language Translated");
    auto english = Localization::GetRow("*Language");
    auto status = Localization::GetRow("*Status");
    auto translators = Localization::GetRow("*Translator");

    Transform* parent = languageParent ? languageParent.get() : &transform();
    std::vector<std::string> names, states, people;
    for (std::size_t i = 0; i < languages->size(); ++i) {
        const std::string code = (*languages)[i];
        // Collected before the entry is made, so a language whose entry can't be created still
        // appears in the credits.
        names.push_back(Cell(english, i));
        states.push_back(Cell(status, i));
        people.push_back(Cell(translators, i));
        GameObject* entry = Instantiate(languageTemplate, parent);
        if (!entry) continue;
        Toggle* toggle = entry->GetComponentInChildren<Toggle>(true);
        if (toggle && toggleGroup) toggle->SetGroup(toggleGroup.get());
        auto* effect = entry->GetComponentInChildren<ui::ToggleEffect>(true);
        // The effect's own label comes first; the search through the children is the fallback.
        Text* label = effect && effect->text ? effect->text.get() : entry->GetComponentInChildren<Text>(true);
        if (label) label->SetText(Cell(translated, i));
        if (effect) {
            // The code is copied into the listener because the list of languages ends with Start.
            effect->selected.AddListener([this, code] { ChangeLanguage(code); });
            if (code == Localization::GetLanguage()) effect->SetIsOn(true, false);
        } else if (toggle) {
            toggle->onValueChanged.AddListener([this, code](bool on) {
                if (on) ChangeLanguage(code);
            });
            // Set without notifying, so opening the page doesn't store the current language as if
            // the player had picked it.
            if (code == Localization::GetLanguage()) toggle->SetIsOnWithoutNotify(true);
        }
    }
    if (Text* credits = translatorsText.get()) credits->SetText(Credits(names, states, people));
}

void LanguageMenu::ChangeLanguage(const std::string& code) {
    SettingsStore::SetString("Language", code);
    // Must come before the resets below: it rebuilds the texts and raises LanguageChanged, so the
    // labels restart after its subscribers have run. For the current language it does nothing, yet
    // the labels are still reset.
    Localization::SetLanguage(code);
    for (auto& animation : textAnimations) {
        if (ui::TextAnimation* a = animation.get()) a->ResetText();
    }
}

}  // namespace qx::frame
