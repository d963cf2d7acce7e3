/*
 * Connects the platform's launch, fetch and push callbacks to the app's services. Launch installs
 * this object as delegate of Messaging and of the notification center before it registers for
 * pushes. The device token that follows is handed to Messaging, and the registration token
 * Messaging reports back is kept in Stored::fcmToken. An opened notification goes through
 * notificationFor, which turns its payload into a name and data to post. The class has no fields
 * of its own, and every handler given a completion calls it once on each path.
 */
#include "src/shell/app_delegate.h"

#include <cstdio>

#include "platform/cloud/firebase_app.h"
#include "platform/cloud/firestore.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"
#include "platform/graphics/image_limits.h"
#include "platform/ui/packages/keyboard_manager.h"
#include "platform/ui/packages/remote_image_loader.h"
#include "src/base/app_config.h"
#include "src/base/health_data_sync.h"
#include "src/shell/scene_delegate.h"
#include "src/base/session_store.h"
#include "src/base/chat_message_store.h"

namespace app {

using platform::Log;
using platform::UIBackgroundFetchResult;

namespace {

// Gives nullopt alike for a payload that isn't an object, a missing key and a value that isn't
// text, so an id sent as the number 7 counts as absent.
std::optional<std::string> textMember(const nlohmann::json& payload, const char* key) {
  if (!payload.is_object()) return std::nullopt;
  auto member = payload.find(key);
  if (member == payload.end() || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

// The named notification an opened push asks for; none when its command is unknown or lacks the
// id (or source) its listeners need.
std::optional<std::pair<std::string, nlohmann::json>> notificationFor(const nlohmann::json& payload) {
  auto command = textMember(payload, "command");
  if (!command) return std::nullopt;
  auto id = textMember(payload, "id");
  // These two commands are matched before the id check because they need no id; they carry null
  // data.
  if (*command == "NOTIFICATION") return std::pair{std::string("NotificationScreen"), nlohmann::json()};
  if (*command == "chat") return std::pair{std::string("chat"), nlohmann::json()};
  if (!id) return std::nullopt;
  // For example, command "RISK_ALERT" with id "7" becomes "alertDetailNavigation" with {"alertId":
  // "7"}.
  if (*command == "RISK_ALERT") return std::pair{std::string("alertDetailNavigation"), nlohmann::json{{"alertId", *id}}};
  if (*command == "GEOFENCE_UPDATE") return std::pair{std::string("UpdateGeoFence"), nlohmann::json{{"GeoFenceId", *id}}};
  if (*command == "FLIGHT_SEGMENT_UPDATE") {
    auto source = textMember(payload, "source");
    if (!source) return std::nullopt;
    return std::pair{std::string("itineraryData"), nlohmann::json{{"pnrId", *id}, {"source", *source}}};
  }
  return std::nullopt;
}

}  // namespace

bool AppDelegate::didFinishLaunching(platform::UIApplication& application) {
  platform::KeyboardManager::shared().enable = true;
  platform::ImageLimits::set(AppConfig::shared().imageLimits);
  // A study back end on this machine (the demo and test server) serves its pictures over plain
  // http, which the image loader takes from that origin alone, as a phone's local-networking
  // exception allows.
  platform::RemoteImageLoader::shared().setLocalNetworkOrigins(
      {AppConfig::shared().apiBaseURL, AppConfig::shared().developmentBaseURL});
  // Must come before Firestore and Messaging are first used below, as both work on the configured
  // app.
  platform::FirebaseApp::configure(chatServiceOptions());
  platform::Firestore::firestore();
  // Works only while a shared_ptr owns this object, which main ensures with make_shared.
  auto self = shared_from_this();
  platform::Messaging::messaging().delegate = self;
  auto& center = platform::UNUserNotificationCenter::current();
  center.delegate = self;
  // The participant's answer is ignored, and the registration below doesn't wait for it.
  center.requestAuthorization(
      platform::UNAuthorizationOptionAlert | platform::UNAuthorizationOptionBadge | platform::UNAuthorizationOptionSound,
      [](bool, std::optional<std::string>) {});
  application.registerForRemoteNotifications();
  application.setMinimumBackgroundFetchInterval(platform::UIApplication::backgroundFetchIntervalMinimum);
  return true;
}

// The delegate is new on each call and no reference is kept here, so the caller's pointer owns it.
std::shared_ptr<platform::UIWindowSceneDelegate> AppDelegate::sceneDelegate(platform::UIApplication&) {
  return std::make_shared<SceneDelegate>();
}

void AppDelegate::performFetch(platform::UIApplication&, std::function<void(UIBackgroundFetchResult)> completion) {
  bool started = false;
  // An absent setting compares unequal to true, so it counts as off.
  if (Stored::appleHealth.exactValue() == true) {
    if (auto sync = makeHealthDataSync()) {
      sync->syncHealthData(true);
      started = true;
    }
  }
  // newData reports that a sync was started, not what it brought.
  completion(started ? UIBackgroundFetchResult::newData : UIBackgroundFetchResult::noData);
}

std::vector<std::string> formatDeviceToken(const platform::Data& deviceToken) {
  std::vector<std::string> digits;
  for (auto byte : deviceToken) {
    // Two digits and the terminating null; %02x pads, so byte 10 becomes "0a".
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(byte));
    digits.emplace_back(pair);
  }
  return digits;
}

void AppDelegate::didRegisterForRemoteNotifications(platform::UIApplication&, const platform::Data& deviceToken) {
  std::size_t digits = 0;
  // Only the length is logged: a 32-byte token counts as 64 digits.
  for (const auto& pair : formatDeviceToken(deviceToken)) digits += pair.size();
  // The token itself stays out of the log.
  Log::info("APNs token retrieved: " + std::to_string(digits) + " hex digits");
  platform::Messaging::messaging().apnsToken = deviceToken;
}

void AppDelegate::didFailToRegisterForRemoteNotifications(platform::UIApplication&, const std::string& description) {
  Log::warning("Unable to register for remote notifications: " + description);
}

void AppDelegate::didReceiveRemoteNotification(platform::UIApplication&, const nlohmann::json& userInfo,
                                               std::function<void(UIBackgroundFetchResult)> completion) {
  auto aps = userInfo.is_object() ? userInfo.find("aps") : userInfo.end();
  // The order matters: the iterator may be dereferenced only once it is known not to be the end.
  if (!userInfo.is_object() || aps == userInfo.end() || !aps->is_object()) {
    Log::warning("USER_INFO_NOTIFICATION without aps");
    completion(UIBackgroundFetchResult::noData);
    return;
  }
  Log::info("USER_INFO_NOTIFICATION received");
  completion(UIBackgroundFetchResult::newData);
}

void AppDelegate::willPresent(platform::UNUserNotificationCenter&, const platform::UNNotification&,
                              std::function<void(std::uint32_t)> completion) {
  Log::info("Notification presented in the foreground");
  // The system shows a notification in the foreground only as far as these options allow.
  completion(platform::UNNotificationPresentationOptionBadge | platform::UNNotificationPresentationOptionSound |
             platform::UNNotificationPresentationOptionAlert);
}

void AppDelegate::didReceive(platform::UNUserNotificationCenter&, const platform::UNNotificationResponse& response,
                             std::function<void()> completion) {
  const auto& payload = response.notification.content.userInfo;
  Log::info("Notification opened, command: " + textMember(payload, "command").value_or("none"));
  // A payload that maps to no name posts nothing, but the completion below still runs.
  if (auto named = notificationFor(payload)) {
    platform::NotificationCenter::defaultCenter().post(named->first, nullptr, named->second);
  }
  completion();
}

void AppDelegate::didReceiveRegistrationToken(platform::Messaging& messaging, const std::optional<std::string>& token) {
  // An absent token overwrites the stored one, so an outdated token isn't kept.
  Stored::fcmToken.set(token.value_or(""));
  Log::info(std::string("Firebase registration token ") + (token ? "received" : "absent"));
  messaging.token([](std::optional<std::string>, std::optional<std::string>) {});
}

}  // namespace app
