#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Text;
}

namespace qx::frame {

// Translates the label it sits on: the label's authored text is the key, and the label follows
// every change of language for as long as it lives.
class LocalizationText : public platform::Component {
public:
    // The label (the Text on this object unless set before it awakes).
    platform::Ref<platform::Text> text;
    // The key: the label's text when the component awoke.
    std::string id;

    virtual void UpdateText();

    void Awake() override;

private:
    platform::Subscription languageChanged_;
};

// Translates only the part of the label between its first "[" and its last "]", keeping the
// brackets: authored as "[Settings] 2" it shows "[Einstellungen] 2" in German.
class LocalizationTextBracket : public LocalizationText {
public:
    void UpdateText() override;
};

}  // namespace qx::frame
