#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/messaging.h"
#include "platform/foundation/data.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/ui/hosts/application_delegate.h"

namespace app {

// The application's life cycle: configures the platform services at launch, hands the window to
// SceneDelegate, runs the background fetch, takes part in push registration and turns an opened
// notification into a named notification for whatever listens.
class AppDelegate : public platform::UIApplicationDelegate,
                    public platform::UNUserNotificationCenterDelegate,
                    public platform::MessagingDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
 public:
  bool didFinishLaunching(platform::UIApplication& application) override;
  std::shared_ptr<platform::UIWindowSceneDelegate> sceneDelegate(platform::UIApplication& application) override;

  void performFetch(platform::UIApplication& application,
                    std::function<void(platform::UIBackgroundFetchResult)> completion) override;
  void didRegisterForRemoteNotifications(platform::UIApplication& application,
                                         const platform::Data& deviceToken) override;
  void didFailToRegisterForRemoteNotifications(platform::UIApplication& application,
                                               const std::string& description) override;
  void didReceiveRemoteNotification(platform::UIApplication& application, const nlohmann::json& userInfo,
                                    std::function<void(platform::UIBackgroundFetchResult)> completion) override;

  void willPresent(platform::UNUserNotificationCenter& center, const platform::UNNotification& notification,
                   std::function<void(std::uint32_t)> completion) override;
  void didReceive(platform::UNUserNotificationCenter& center, const platform::UNNotificationResponse& response,
                  std::function<void()> completion) override;

  void didReceiveRegistrationToken(platform::Messaging& messaging,
                                   const std::optional<std::string>& token) override;
};

// Two lower-case hexadecimal digits per byte, in byte order; the caller joins them.
std::vector<std::string> formatDeviceToken(const platform::Data& deviceToken);

}  // namespace app
