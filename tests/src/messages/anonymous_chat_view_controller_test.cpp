// The test screen outside the chat: built from its scene, it adds its one greeting to the
// top-level "messages" collection, and nowhere else.
#include "src/messages/anonymous_chat_view_controller.h"

#include "platform/ui/rendering/snapshot.h"
#include "tests/src/messages/messages_screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using AnonymousChatTest = MessagesScreenTest;

TEST_F(AnonymousChatTest, ItsViewAddsOneGreetingToTheTopLevelMessages) {
  ASSERT_TRUE(platform::Firestore::documents("messages").empty());
  auto screen = pushScreen<AnonymousChatViewController>("Main", "AnonymousChatViewController");
  ASSERT_TRUE(testing_support::waitOnMainLoop([] { return !platform::Firestore::documents("messages").empty(); }));
  settle();
  const auto documents = platform::Firestore::documents("messages");
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].data, (nlohmann::json{{"text", "Hello From iOS"}}));
  EXPECT_EQ(screen->outcomeLbl->text(), "Document added with ID: " + documents[0].documentID);
  EXPECT_TRUE(platform::Firestore::documents(messagesPath()).empty()) << "the participant's chat is not touched";

  // Its view loads once: showing it again adds nothing.
  navigation->popViewController(false);
  navigation->pushViewController(screen, false);
  settle();
  EXPECT_EQ(platform::Firestore::documents("messages").size(), 1u);
  const auto file = testing_support::snapshotPath(dataFolder(), "messages-anonymous-chat");
  EXPECT_TRUE(platform::renderSnapshot(*navigation->view(), file.string()));
}

}  // namespace
}  // namespace app
