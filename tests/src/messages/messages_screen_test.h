#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/cloud/auth.h"
#include "platform/cloud/database.h"
#include "platform/cloud/firestore.h"
#include "platform/cloud/storage.h"
#include "platform/cloud/timestamp.h"
#include "platform/foundation/device.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/image_picker_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/document_picker_view_controller.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/base/chat_badge.h"
#include "src/messages/chat_view_controller.h"
#include "tests/src/app/screen_test.h"

namespace app {

// The messages screens with the test back end answering, a participant "Pat Doe" (user 7) and,
// once `signInChat` has run, the chat user "u1" whose token the back end hands the session. The chat sits on
// the first tab ("Chat", its badge "3") of a tab bar, the second tab a double.
class MessagesScreenTest : public ScreenTest {
 protected:
  // The chat token the back end keeps for participant 7, who is signed in.
  static constexpr const char* chatToken = "5f0c2e9ab41d7c36e8f1a0b2c4d6e8f0";
  static constexpr const char* sessionToken = "session-of-7";

  void SetUp() override {
    ScreenTest::SetUp();
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
    registerDouble("Main", "NotificationsViewController");
    registerDouble("Main", "CustomCameraViewController");
    platform::UIImagePickerController::resetSources();
    auto& defaults = platform::UserDefaults::standard();
    defaults.set(std::string("Pat Doe"), SessionKey::userName);
    defaults.set(std::int64_t{7}, SessionKey::userId);
    SessionStore::setAccessToken(sessionToken);
  }
  void TearDown() override {
    platform::UIDocumentPickerViewController::resetOfferedFiles();
    ScreenTest::TearDown();
  }

  void signInChat(std::optional<std::string> displayName = std::nullopt) {
    platform::Auth::auth().registerCustomToken(chatToken, {"u1", std::move(displayName)});
    backEnd.reply("GET", "chat/getChatToken",
                  testing_support::ScriptedReply(200, nlohmann::json{{"data", {{"chatToken", chatToken}}}}.dump()));
    chatTokenScripted_ = true;
  }

  std::shared_ptr<ChatViewController> showChat() {
    auto chat =
        platform::UIStoryboard::named("Main")->instantiateViewController<ChatViewController>("ChatViewController");
    navigation = platform::UINavigationController::withRoot(chat);
    // The app's navigation stacks hide the bar: each screen draws its own header.
    navigation->setNavigationBarHidden(true, false);
    navigation->setTabBarItem(std::make_shared<platform::UITabBarItem>(chatTabTitle, nullptr, nullptr));
    navigation->tabBarItem()->badgeValue = "3";
    auto home = std::make_shared<SceneDouble>("Home");
    home->setTabBarItem(std::make_shared<platform::UITabBarItem>("Home", nullptr, nullptr));
    tabs = std::make_shared<platform::UITabBarController>();
    tabs->setViewControllers({navigation, home}, false);
    show(tabs);
    settle();
    // The sign-in waits for the back end's chat token.
    if (chatTokenScripted_) {
      EXPECT_TRUE(testing_support::waitOnMainLoop([] { return platform::Auth::auth().currentUser().has_value(); }));
      settle();
    }
    return chat;
  }

  // Pushes the scene over a root double and lets it settle.
  template <class Screen>
  std::shared_ptr<Screen> pushOverRoot(const std::string& storyboard, const std::string& identifier) {
    navigation = platform::UINavigationController::withRoot(std::make_shared<SceneDouble>("Root"));
    // The app's navigation stacks hide the bar: each screen draws its own header.
    navigation->setNavigationBarHidden(true, false);
    show(navigation);
    settle();
    auto screen = platform::UIStoryboard::named(storyboard)->instantiateViewController<Screen>(identifier);
    navigation->pushViewController(screen, false);
    settle();
    return screen;
  }

  static std::string messagesPath() { return chatMessagesPath("u1"); }
  // A message as the study team's tools write it.
  static void teamMessage(const std::string& id, double seconds, nlohmann::json fields) {
    fields["createdAt"] = platform::Timestamp::value(platform::Date(seconds));
    if (!fields.contains("userId")) fields["userId"] = "team";
    platform::Firestore::setDocument(messagesPath(), id, std::move(fields));
  }
  static nlohmann::json stored(const std::string& id) {
    for (const auto& document : platform::Firestore::documents(messagesPath())) {
      if (document.documentID == id) return document.data;
    }
    return nullptr;
  }
  static std::vector<nlohmann::json> storedMessages() {
    std::vector<nlohmann::json> all;
    for (const auto& document : platform::Firestore::documents(messagesPath())) all.push_back(document.data);
    return all;
  }
  bool tabsEnabled() const {
    const auto items = tabs->tabBar().items();
    return std::all_of(items.begin(), items.end(), [](const auto& item) { return item->isEnabled; });
  }
  std::size_t loaders(platform::UIViewController& screen) const {
    return platform::ProgressHUD::allHUDs(*screen.view()).size();
  }

  std::shared_ptr<platform::UITabBarController> tabs;

 private:
  bool chatTokenScripted_ = false;
};

}  // namespace app
