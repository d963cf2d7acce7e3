// The chat with the study team as two back ends and the study team's welcome leave it: a
// participant of another back end with the same id opens a room of their own on the same phone,
// and the welcome shows on the chat tab's badge until it has been seen. What the cloud stores
// and the servers kept is read back from their files.
#include <gmock/gmock.h>

#include "server/database.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using nlohmann::json;
using testing::HasSubstr;
using testing::Not;

constexpr const char* anaEmail = "ana@example.org";
constexpr const char* anaPassword = "Secret#A1";
constexpr const char* carlEmail = "carl@example.org";
constexpr const char* carlPassword = "Secret#C3";
constexpr const char* anasMessage = "Hello team, my elbows itch.";
constexpr const char* carlsMessage = "Carl here, my knees are calmer.";
constexpr const char* welcomeInChat = "Welcome to the demo study! Write to us";
constexpr const char* unreadBadge = "[Chat](badge \"1\")";

class ChatIdentityWalkTest : public ParticipantWalkTest {
 protected:
  void SetUp() override {
    ParticipantWalkTest::SetUp();
    seedChatWelcome();
  }
  // The rooms holding a message with this text.
  std::vector<std::string> roomsWith(const std::string& text) const {
    std::vector<std::string> found;
    for (const auto& [path, messages] : chatRooms()) {
      for (const auto& message : messages) {
        if (message.value("text", "") == text) found.push_back(path);
      }
    }
    return found;
  }
  // The chat token a server keeps for its participant `userId`; empty when none.
  static std::string keptChatToken(const std::filesystem::path& serverFolder, std::int64_t userId) {
    study_server::Database database(serverFolder / "study.sqlite3");
    const auto rows = database.query("SELECT token FROM chat_tokens WHERE user_id = ?1", {userId});
    return rows.empty() ? "" : study_server::textOf(rows.front()[0]);
  }
  static std::int64_t idOf(const std::filesystem::path& serverFolder, const std::string& email) {
    study_server::Database database(serverFolder / "study.sqlite3");
    const auto rows = database.query("SELECT id FROM users WHERE email = ?1", {email});
    return rows.empty() ? 0 : study_server::integerOf(rows.front()[0]);
  }
};

TEST_F(ChatIdentityWalkTest, AParticipantWithTheSameIdOnAnotherBackEndFindsARoomOfTheirOwn) {
  // Ana, participant 1 of server A, writes to the study team and signs out.
  enrolThroughTheServer(anaEmail, anaPassword);
  ASSERT_EQ(walk(lines(firstStart(anaEmail, anaPassword)) +
                 "tap Chat\n"
                 "wait-for " + welcomeInChat + "\n"
                 "type #chatTextView " + anasMessage + "\n"
                 "tap Send\n"
                 "wait-for RightViewCell\n"
                 "wait-for-gone Loading\n" +
                 snapshot("chat-ana") + "\n"
                 "tap Home\n"
                 "wait-for [NO]\n"
                 "alert NO\n"
                 "wait-for POEM\n"
                 "tap #sideMenuBtn\n"
                 "wait-for Logout\n"
                 "tap Logout\n"
                 "wait-for #logInButton\n"),
            0)
      << output;
  EXPECT_THAT(printedAt("chat-ana"), HasSubstr(anasMessage));
  const std::string anasOutput = output;

  // The phone is pointed at server B, where Carl is participant 1.
  const auto serverAFolder = folder / "server";
  const auto serverBFolder = folder / "server-b";
  auto serverA = std::move(server);
  server = std::make_unique<testing_support::StudyServerProcess>(
      testing_support::studyServerProgram(), serverBFolder,
      std::vector<std::string>{"--demo-code", verificationCode, "--approval-delay", "0"});
  ASSERT_TRUE(server->start()) << server->console();
  enrolThroughTheServer(carlEmail, carlPassword);
  ASSERT_EQ(idOf(serverAFolder, anaEmail), 1);
  ASSERT_EQ(idOf(serverBFolder, carlEmail), 1);

  ASSERT_EQ(walk(lines(signInCommands(carlEmail, carlPassword)) +
                 "tap Chat\n"
                 "wait-for " + welcomeInChat + "\n"
                 "wait-for-gone Loading\n" +
                 snapshot("chat-carl") + "\n"
                 "type #chatTextView " + carlsMessage + "\n"
                 "tap Send\n"
                 "wait-for RightViewCell\n"
                 "wait-for-gone Loading\n" +
                 snapshot("chat-carl-sent") + "\n"),
            0)
      << output;
  EXPECT_THAT(printedAt("chat-carl"), Not(HasSubstr(anasMessage)));
  EXPECT_THAT(printedAt("chat-carl"), Not(HasSubstr("RightViewCell"))) << "nothing of Ana's shows as Carl's own";
  EXPECT_THAT(printedAt("chat-carl-sent"), Not(HasSubstr(anasMessage)));

  // Ana's message lies in her room only, and Carl's in another.
  const auto anasRooms = roomsWith(anasMessage);
  const auto carlsRooms = roomsWith(carlsMessage);
  ASSERT_EQ(anasRooms.size(), 1u);
  ASSERT_EQ(carlsRooms.size(), 1u);
  EXPECT_NE(anasRooms.front(), carlsRooms.front());
  EXPECT_EQ(chatRooms()[anasRooms.front()].size(), 2u) << "the welcome and Ana's message";

  // Each back end keeps a chat token of its own for its participant 1; neither is printed.
  const std::string tokenA = keptChatToken(serverAFolder, 1);
  const std::string tokenB = keptChatToken(serverBFolder, 1);
  ASSERT_EQ(tokenA.size(), 64u);
  ASSERT_EQ(tokenB.size(), 64u);
  EXPECT_NE(tokenA, tokenB);
  for (const std::string& printed : {anasOutput, output, serverA->console(), server->console()}) {
    EXPECT_THAT(printed, Not(HasSubstr(tokenA)));
    EXPECT_THAT(printed, Not(HasSubstr(tokenB)));
  }
}

TEST_F(ChatIdentityWalkTest, TheStudyTeamsWelcomeShowsOnTheChatBadgeUntilItIsSeen) {
  enrolThroughTheServer(anaEmail, anaPassword);
  ASSERT_EQ(walk(lines(firstStart(anaEmail, anaPassword)) +
                 "wait-for " + unreadBadge + "\n"
                 "wait-for-gone Loading\n" +
                 snapshot("badge-unread") + "\n"
                 "tap Chat\n"
                 "wait-for " + welcomeInChat + "\n"
                 "wait-for-gone Loading\n" +
                 snapshot("badge-chat-welcome") + "\n"
                 "tap Home\n"
                 "wait-for [NO]\n"
                 "alert NO\n"
                 "wait-for POEM\n"
                 "wait-for-gone (badge \"1\")\n"
                 "wait-for-gone Loading\n" +
                 snapshot("badge-read") + "\n"),
            0)
      << output;
  EXPECT_THAT(printedAt("badge-unread"), HasSubstr(unreadBadge)) << "before the chat was ever opened";
  EXPECT_THAT(printedAt("badge-chat-welcome"), HasSubstr(welcomeInChat));
  EXPECT_THAT(printedAt("badge-read"), Not(HasSubstr("(badge \"1\")")));

  // The store keeps the welcome read, so a new start shows no badge either.
  const auto rooms = chatRooms();
  ASSERT_EQ(rooms.size(), 1u);
  const auto& messages = rooms.begin()->second;
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["isRead"], true);
  EXPECT_EQ(messages[0]["userId"], "study-team");
}

}  // namespace
}  // namespace e2e
