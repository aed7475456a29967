/*
 * Holds one process-wide pointer to the installed advert service, without owning it; it is null
 * until Install sets it.
 */
#include "platform/services/AdvertService.h"

namespace qx::platform {

namespace {
AdvertService*& Installed() {
    static AdvertService* service = nullptr;
    return service;
}
}  // namespace

AdvertService* AdvertService::Current() { return Installed(); }

void AdvertService::Install(AdvertService* service) { Installed() = service; }

}  // namespace qx::platform
