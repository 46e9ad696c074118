/*
 * Owns the single installed service; Current only lends it out.
 */
#include "platform/SocialService.h"

namespace {
std::unique_ptr<SocialService>& Installed() {
    static std::unique_ptr<SocialService> service;
    return service;
}
}  // namespace

SocialService* SocialService::Current() { return Installed().get(); }

std::unique_ptr<SocialService> SocialService::Install(std::unique_ptr<SocialService> service) {
    // After the swap `service` holds the previous one, which passes to the caller.
    std::swap(Installed(), service);
    return service;
}
