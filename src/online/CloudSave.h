#pragma once

#include <memory>

#include "platform/core/Event.h"

namespace qx::online {

// The platform's cloud-save sign-in, as the menus see it: whether the player is signed in, a
// notice when that changes, signing in (loading the cloud save on its own once signed in) and
// out. A platform that has such a service installs a backend; without one the player is never
// signed in and signing in does nothing but say so in the log.
class CloudSave {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual bool signedIn() const = 0;
        virtual void SignIn(bool autoLoad) = 0;
        virtual void SignOut() = 0;
    };

    static bool SignedIn();
    static void SignIn(bool autoLoad);
    static void SignOut();
    // Raised by the backend whenever the state changes (and when one is installed or removed).
    static platform::Event<>& SignedInChanged();
    static void SetBackend(std::unique_ptr<Backend> backend);
};

}  // namespace qx::online
