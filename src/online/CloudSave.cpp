/*
 * Forwards the menus' sign-in calls to the one installed backend, and answers as signed out while
 * none is installed.
 */
#include "online/CloudSave.h"

#include "platform/core/Log.h"

namespace qx::online {

namespace {
std::unique_ptr<CloudSave::Backend>& Current() {
    static std::unique_ptr<CloudSave::Backend> backend;
    return backend;
}
}  // namespace

bool CloudSave::SignedIn() { return Current() && Current()->signedIn(); }

void CloudSave::SignIn(bool autoLoad) {
    if (Current()) Current()->SignIn(autoLoad);
    else platform::Log::Warning("no cloud-save service on this platform: nothing to sign in to");
}

void CloudSave::SignOut() {
    if (Current()) Current()->SignOut();
}

platform::Event<>& CloudSave::SignedInChanged() {
    static platform::Event<> changed;
    return changed;
}

void CloudSave::SetBackend(std::unique_ptr<Backend> backend) {
    // The old backend is destroyed before the event is raised, so handlers that call SignedIn()
    // read the new one.
    Current() = std::move(backend);
    SignedInChanged().Raise();
}

}  // namespace qx::online
