/*
 * Holds one process-wide service pointer, without owning it, in an atomic; while none is set,
 * Installed returns null and Current throws std::logic_error.
 */
#include "host/ads/AdService.h"

#include <atomic>
#include <stdexcept>

namespace host {

namespace {
std::atomic<AdService*> installed{nullptr};
}  // namespace

void AdService::Install(AdService* service) { installed.store(service); }

AdService* AdService::Installed() { return installed.load(); }

AdService& AdService::Current() {
  if (AdService* service = installed.load()) return *service;
  throw std::logic_error("no advertising service installed");
}

}  // namespace host
