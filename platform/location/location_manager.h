#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace platform {

enum class CLAuthorizationStatus { notDetermined = 0, restricted = 1, denied = 2, authorizedAlways = 3, authorizedWhenInUse = 4 };

struct CLLocationCoordinate2D {
  double latitude = 0;
  double longitude = 0;
};

struct CLLocation {
  CLLocationCoordinate2D coordinate;
};

class CLLocationManager;

class CLLocationManagerDelegate {
 public:
  virtual ~CLLocationManagerDelegate() = default;
  virtual void locationManagerDidChangeAuthorization(CLLocationManager& /*manager*/) {}
  virtual void didUpdateLocations(CLLocationManager& /*manager*/, const std::vector<CLLocation>& /*locations*/) {}
};

// The phone's location settings, shared by every manager: the app's authorisation, what the
// user answers when asked, and the last known position. On first use the position comes
// from VELM_LOCATION ("latitude,longitude"), when set. Tests set the members directly.
class LocationServices {
 public:
  static LocationServices& shared();

  CLAuthorizationStatus status = CLAuthorizationStatus::notDetermined;
  CLAuthorizationStatus answerWhenAsked = CLAuthorizationStatus::authorizedWhenInUse;
  std::optional<CLLocation> lastLocation;

  // Not determined, answered with "when in use", no position.
  void reset();
  // The user changes the app's permission in the settings: every live manager's
  // delegate hears of it on the main queue.
  void changeStatus(CLAuthorizationStatus newStatus);
};

// A location manager. Like the phone's, it tells its delegate the authorisation once after the
// delegate is set and again at every change, always on a later turn of the main queue; a status
// the delegate was told already is not told again.
class CLLocationManager : public std::enable_shared_from_this<CLLocationManager> {
 public:
  static std::shared_ptr<CLLocationManager> make();

  void setDelegate(std::weak_ptr<CLLocationManagerDelegate> delegate);
  // Asks the user when the status is not determined; their answer becomes the status.
  void requestWhenInUseAuthorization();
  CLAuthorizationStatus authorizationStatus() const;
  // The last known position; none while not authorised or when the phone has none.
  std::optional<CLLocation> location() const;

 private:
  CLLocationManager() = default;
  friend class LocationServices;
  void tellAuthorization();
  std::weak_ptr<CLLocationManagerDelegate> delegate_;
  std::optional<CLAuthorizationStatus> toldStatus_;
};

}  // namespace platform
