#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Resources.h"

namespace qx::platform {
class Text;
class ToggleGroup;
class Transform;
}  // namespace qx::platform

namespace qx::ui {
class TextAnimation;
}

namespace qx::frame {

// The language page: one toggle per language of the translation table, named in its own
// language, and the translators' credits.
class LanguageMenu : public platform::Component {
public:
    // One entry: a toggle with a label and a ToggleEffect.
    platform::Template languageTemplate{"Language", nullptr};
    platform::Ref<platform::Transform> languageParent;
    platform::Ref<platform::Text> translatorsText;
    platform::Ref<platform::ToggleGroup> toggleGroup;
    // Every typewriter label of the scene, hidden ones too, gathered when the menu starts.
    std::vector<platform::Ref<ui::TextAnimation>> textAnimations;

    // Stores the choice under "Language", switches to it and lets the typewriter labels take
    // their new texts.
    void ChangeLanguage(const std::string& code);

    void Start() override;

    // The credits: per language "<color=orange>NAME [STATUS%]</color>" and one line per translator,
    // a blank line between languages.
    static std::string Credits(const std::vector<std::string>& names, const std::vector<std::string>& status,
                               const std::vector<std::string>& translators);
};

}  // namespace qx::frame
