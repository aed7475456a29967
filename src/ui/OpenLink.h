#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace qx::ui {

// A tap opens its web link in the browser.
class OpenLink : public platform::Component, public platform::IPointerClickHandler {
public:
    std::string url;

    void Open();
    void OnPointerClick(platform::PointerEventData& data) override;
};

}  // namespace qx::ui
