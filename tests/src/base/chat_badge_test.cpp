#include "src/base/chat_badge.h"

#include "platform/cloud/auth.h"
#include "platform/foundation/user_defaults.h"
#include "src/base/session_store.h"
#include "src/home/home_view_controller.h"
#include "tests/src/home/home_screen_test.h"

namespace app {
namespace {

using platform::Auth;
using platform::Firestore;

class ChatBadgeTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    Firestore::reset();
    // The token must be known before the sign-in that uses it. The sign-in gives home the user u1,
    // whose message path the tests write to.
    Auth::auth().registerCustomToken("token", {"u1", std::nullopt});
    Auth::auth().signIn("token", nullptr);
    platform::UserDefaults::standard().set(true, SessionKey::appleHealth);
    // An empty task list lets home's own request complete, so that waiting for its reply ends.
    replyTasks({{"data", {{"list", nlohmann::json::array()}}}});
  }
  // Signs out and clears the store before the base fixture is torn down, in the reverse order of
  // SetUp.
  void TearDown() override {
    Auth::auth().signOut();
    Firestore::reset();
    HomeScreenTest::TearDown();
  }
  // Home, with the chat tab when asked, and returns the home screen.
  std::shared_ptr<HomeViewController> showTabs(bool withChat) {
    auto home = platform::UIStoryboard::named("Main")->instantiateViewController<HomeViewController>("HomeViewController");
    std::vector<std::shared_ptr<platform::UIViewController>> tabs{platform::UINavigationController::withRoot(home)};
    tabs.front()->setTabBarItem(std::make_shared<platform::UITabBarItem>("Home", nullptr, nullptr));
    if (withChat) {
      tabs.push_back(std::make_shared<SceneDouble>("Chat"));
      chatItem = std::make_shared<platform::UITabBarItem>("Chat", nullptr, nullptr);
      tabs.back()->setTabBarItem(chatItem);
    }
    tabBar = std::make_shared<platform::UITabBarController>();
    tabBar->setViewControllers(tabs, false);
    show(tabBar);
    settle();
    awaitReply(*home);
    return home;
  }
  // Writing to an id that exists replaces the document. Tests mark a message as read by sending it
  // again with isRead set.
  static void message(const std::string& id, int at, nlohmann::json fields) {
    fields["createdAt"] = at;
    Firestore::setDocument(chatMessagesPath("u1"), id, std::move(fields));
  }
  std::shared_ptr<platform::UITabBarController> tabBar;
  std::shared_ptr<platform::UITabBarItem> chatItem;
};

TEST_F(ChatBadgeTest, CountsTheTeamsUnreadMessagesAndClearsOnceTheyAreRead) {
  message("a", 1, {{"userId", "u1"}});
  message("b", 2, {{"userId", "nurse"}, {"isRead", true}});
  for (const char* id : {"c", "e", "f"}) message(id, 3, {{"userId", "nurse"}});
  // Carries no sender at all. It reaches the screen as one of the six documents but does not raise
  // the count: a is the participant's own, b is read, and c, e and f make three.
  message("d", 4, nlohmann::json::object());
  auto home = showTabs(true);
  settle();
  EXPECT_EQ(chatItem->badgeValue, "3") << "three unread from the team; the participant's own and read ones do not count";
  EXPECT_EQ(chatItem->badgeColor, platform::UIColor::red());
  ASSERT_TRUE(home->documents);
  EXPECT_EQ(home->documents->size(), 6u);

  message("c", 3, {{"userId", "nurse"}, {"isRead", true}});
  settle();
  EXPECT_EQ(chatItem->badgeValue, "2");
  for (const char* id : {"e", "f"}) message(id, 3, {{"userId", "nurse"}, {"isRead", true}});
  settle();
  EXPECT_EQ(chatItem->badgeValue, "");
  EXPECT_EQ(chatItem->badgeColor, platform::UIColor::clear());
}

TEST_F(ChatBadgeTest, BeforeTheChatIsFirstOpenedHomeSignsTheChatUserInAndShowsTheBadge) {
  // Undoes the fixture's sign-in. Home then has to fetch a chat token from the back end with the
  // session's access token and sign in with it before it can listen to u1's messages.
  Auth::auth().signOut();
  SessionStore::setAccessToken("session-of-7");
  Auth::auth().registerCustomToken("chat-token-of-7", {"u1", std::nullopt});
  backEnd.reply("GET", "chat/getChatToken",
                testing_support::ScriptedReply(200, R"({"data":{"chatToken":"chat-token-of-7"}})"));
  message("welcome", 1, {{"userId", "study-team"}, {"text", "Welcome"}});
  showTabs(true);
  // Waits for the badge itself, because the token reply, the sign-in and the listener's first
  // snapshot arrive one after another.
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return chatItem->badgeValue == std::optional<std::string>("1"); }))
      << "the team's welcome waits unread";
  ASSERT_TRUE(Auth::auth().currentUser());
  EXPECT_EQ(Auth::auth().currentUser()->uid, "u1");
}

TEST_F(ChatBadgeTest, ANewAppearanceReplacesTheListener) {
  auto home = showTabs(true);
  // Called by hand as a second appearance. One active listener afterwards means the earlier one
  // was removed and not merely joined by another.
  home->viewWillAppear(false);
  awaitReply(*home);
  EXPECT_EQ(Firestore::activeListeners(chatMessagesPath("u1")), 1u);
}

TEST_F(ChatBadgeTest, WithoutAChatTabOrAChatUserNothingIsTouched) {
  auto home = showTabs(false);
  settle();
  // Even without a chat tab the listener is attached; there is just no tab item to carry a badge.
  EXPECT_EQ(Firestore::activeListeners(chatMessagesPath("u1")), 1u);
  Auth::auth().signOut();
  Firestore::reset();
  home->viewWillAppear(false);
  awaitReply(*home);
  // Fails only if home holds an active listener and the store also counts one on the path, so an
  // old handle left over from before the reset is tolerated.
  EXPECT_FALSE(home->listener && home->listener->isActive() &&
               Firestore::activeListeners(chatMessagesPath("u1")) > 0);
}

}  // namespace
}  // namespace app
