/*
 * Passes url to the platform, on a click or a direct call of Open.
 */
#include "ui/OpenLink.h"

#include "platform/core/ExternalUrl.h"

namespace qx::ui {

void OpenLink::Open() { platform::ExternalUrl::Open(url); }

void OpenLink::OnPointerClick(platform::PointerEventData& data) {
    (void)data;
    Open();
}

}  // namespace qx::ui
