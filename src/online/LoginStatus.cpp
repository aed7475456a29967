/*
 * Paints the icon at start and again on each sign-in change, until OnDestroy drops the
 * subscription, whose callback captures this.
 */
#include "online/LoginStatus.h"

#include "online/CloudSave.h"
#include "platform/ui/Image.h"

namespace qx::online {

void LoginStatus::Start() {
    changed_ = CloudSave::SignedInChanged().Subscribe([this] { Paint(); });
    Paint();
}

void LoginStatus::OnDestroy() { changed_ = {}; }

void LoginStatus::Paint() {
    if (loginIcon) loginIcon->SetColor(CloudSave::SignedIn() ? kSignedIn : kSignedOut);
}

}  // namespace qx::online
