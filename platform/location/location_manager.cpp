/*
 * Simulates the phone's location permission and last known position, and tells delegates when the
 * permission changes. One shared settings object holds the state, and managers read it on demand,
 * keeping only the status last told. A change walks a list of weak references to the managers, and
 * each posts a notice to the main run loop. The list and settings have no lock.
 */
#include "platform/location/location_manager.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/foundation/run_loop.h"

namespace platform {
namespace {

std::vector<std::weak_ptr<CLLocationManager>>& liveManagers() {
  static std::vector<std::weak_ptr<CLLocationManager>> managers;
  return managers;
}

bool isAuthorized(CLAuthorizationStatus status) {
  return status == CLAuthorizationStatus::authorizedAlways || status == CLAuthorizationStatus::authorizedWhenInUse;
}

}  // namespace

LocationServices& LocationServices::shared() {
  static LocationServices services;
  static std::once_flag loaded;
  // Runs once per process, so a later reset() is not undone by the environment variable.
  std::call_once(loaded, [] {
    const char* text = std::getenv("VELM_LOCATION");
    double latitude = 0, longitude = 0;
    if (text && std::sscanf(text, "%lf,%lf", &latitude, &longitude) == 2) {
      services.lastLocation = CLLocation{{latitude, longitude}};
    }
  });
  return services;
}

void LocationServices::reset() {
  status = CLAuthorizationStatus::notDetermined;
  answerWhenAsked = CLAuthorizationStatus::authorizedWhenInUse;
  lastLocation.reset();
}

void LocationServices::changeStatus(CLAuthorizationStatus newStatus) {
  status = newStatus;
  auto& managers = liveManagers();
  std::erase_if(managers, [](const auto& weak) { return weak.expired(); });
  for (const auto& weak : managers) {
    // Only posts to the main loop, so no delegate code can change the list during this walk.
    if (auto manager = weak.lock()) manager->tellAuthorization();
  }
}

std::shared_ptr<CLLocationManager> CLLocationManager::make() {
  // The constructor is private, so std::make_shared cannot call it. Shared ownership is also what
  // lets weak_from_this() work later.
  std::shared_ptr<CLLocationManager> manager(new CLLocationManager());
  liveManagers().push_back(manager);
  return manager;
}

void CLLocationManager::setDelegate(std::weak_ptr<CLLocationManagerDelegate> delegate) {
  delegate_ = std::move(delegate);
  tellAuthorization();
}

void CLLocationManager::requestWhenInUseAuthorization() {
  auto& services = LocationServices::shared();
  if (services.status != CLAuthorizationStatus::notDetermined) return;
  services.changeStatus(services.answerWhenAsked);
}

CLAuthorizationStatus CLLocationManager::authorizationStatus() const { return LocationServices::shared().status; }

std::optional<CLLocation> CLLocationManager::location() const {
  const auto& services = LocationServices::shared();
  return isAuthorized(services.status) ? services.lastLocation : std::nullopt;
}

void CLLocationManager::tellAuthorization() {
  // The weak reference keeps a pending notice from prolonging the manager's life.
  RunLoop::main().post([weak = weak_from_this()] {
    auto manager = weak.lock();
    auto delegate = manager ? manager->delegate_.lock() : nullptr;
    // Two changes before the delegate ran are one change by the time it runs.
    const auto status = LocationServices::shared().status;
    if (!delegate || manager->toldStatus_ == status) return;
    // It starts empty, so even notDetermined is told the first time. It is set before the call, so
    // changes made by the delegate compare against the new status.
    manager->toldStatus_ = status;
    delegate->locationManagerDidChangeAuthorization(*manager);
  });
}

}  // namespace platform
