/*
 * Makes a label show the translation of its own authored text. Awake stores that text as the key,
 * translates once and subscribes to language changes, and each update works from the stored key,
 * not from what the label shows by then.
 */
#include "frame/LocalizationText.h"

#include "frame/Localization.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace qx::frame {

void LocalizationText::Awake() {
    if (!text) text = GetComponent<platform::Text>();
    if (text) id = text->text();
    UpdateText();
    languageChanged_ = Localization::LanguageChanged().Subscribe([this] { UpdateText(); });
}

void LocalizationText::UpdateText() {
    if (platform::Text* label = text.get()) label->SetText(Localization::GetText(id));
}

void LocalizationTextBracket::UpdateText() {
    platform::Text* label = text.get();
    if (!label) return;
    // Takes the first "[" and the last "]", so "[a] x [b]" has the key "a] x [b". Without such a
    // pair the whole text is the key.
    const std::size_t open = id.find('[');
    const std::size_t close = id.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        LocalizationText::UpdateText();
        return;
    }
    const std::string key = id.substr(open + 1, close - open - 1);
    if (key.empty()) {
        // "[]" holds no key: there is nothing to translate.
        label->SetText(id);
        return;
    }
    const std::string translated = Localization::GetText(key);
    std::string shown;
    std::size_t from = 0;
    for (std::size_t at = id.find(key); at != std::string::npos; at = id.find(key, from)) {
        shown.append(id, from, at - from);
        shown += translated;
        // Searching resumes behind the key in id, so a translation that itself contains the key is
        // not translated again.
        from = at + key.size();
    }
    shown.append(id, from, std::string::npos);
    label->SetText(shown);
}

}  // namespace qx::frame
