// A participant walks the chat, the notification list and a support ticket through the program's
// script host, with the test back end answering; each step's screen is kept as a picture.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/data.h"
#include "platform/graphics/image.h"
#include "platform/ui/hosts/application_main.h"
#include "src/base/date_helpers.h"
#include "src/network/chat_sign_in.h"
#include "tests/src/messages/messages_screen_test.h"
#include "tests/support/snapshot_folder.h"
#include "tests/support/owner_only.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing_support::ScriptedReply;

class MessagesSessionTest : public MessagesScreenTest {
 protected:
  void SetUp() override {
    MessagesScreenTest::SetUp();
    registerAppScenes();  // the real notification list in place of the fixture's double
  }
  std::string picture(const std::string& step) {
    return testing_support::snapshotPath(dataFolder(), "messages-" + step).string();
  }
  // Starts the program on a navigation stack whose root is the scene, its bar hidden as the app
  // keeps it, and runs the commands.
  int runOn(const std::string& storyboard, const std::string& identifier, const std::string& commands) {
    platform::UIStoryboard::registerScene("Main", "MessagesSession", [storyboard, identifier] {
      auto navigation = platform::UINavigationController::withRoot(
          platform::UIStoryboard::named(storyboard)->instantiateViewController(identifier));
      navigation->setNavigationBarHidden(true, false);
      return navigation;
    });
    return runScript(commands);
  }
  // Starts the program on the app's own tabs, on the bar-less stack it pushes them onto, with the
  // tab named `title` selected before they show, as the participant finds it after tapping it.
  int runInTabs(const std::string& title, const std::string& commands) {
    platform::UIStoryboard::registerScene("Main", "MessagesSession", [title] {
      auto tabs = platform::UIStoryboard::named("Main")->instantiateViewController<platform::UITabBarController>(
          "TabBarController");
      tabs->loadViewIfNeeded();
      for (const auto& tab : tabs->viewControllers()) {
        if (tab->title() == title) tabs->setSelectedViewController(*tab);
      }
      auto navigation = platform::UINavigationController::withRoot(tabs);
      navigation->setNavigationBarHidden(true, false);
      return navigation;
    });
    return runScript(commands);
  }

 private:
  int runScript(const std::string& commands) {
    platform::UIStoryboard::setInitialScene("Main", "MessagesSession");
    const auto script = (dataFolder() / "session.txt").string();
    std::ofstream(script) << commands;
    return platform::UIApplicationMain({"velm-qir", "--script", script}, nullptr,
                                       platform::HostStreams{input, output, errors});
  }
};

TEST_F(MessagesSessionTest, AChatWithTheStudyTeamAndTheNotificationList) {
  signInChat();
  // Late enough in the day that two hours earlier is still today, whenever the suite runs.
  useTestClock(platform::Date(1'700'000'000));
  const double yesterday = platform::Date::now().timeIntervalSince1970() - 86400;
  teamMessage("t1", yesterday,
              {{"firstName", "Study"}, {"lastName", "Team"}, {"text", "Hello Pat, how is your skin?"}});
  // The participant's own file, whose icon shows on the dark sent bubble.
  teamMessage("p1", yesterday + 60,
              {{"userId", "u1"}, {"attachmentPath", "https://files.example.org/diary.pdf"},
               {"attachmentName", "itch%20diary.pdf"}});
  const std::string today =
      dateToUTCString(platform::Date::now().addingTimeInterval(-2 * 3600), "yyyy-MM-dd'T'HH:mm:ss.SSS");
  backEnd.reply("GET", "notifications/list",
                ScriptedReply(200, nlohmann::json{{"data",
                                                   {{"notificationsList",
                                                     {{{"id", 1},
                                                       {"type", "TASK"},
                                                       {"kind", "SURVEY"},
                                                       {"kindDescription", "Itch survey pending"},
                                                       {"date", today + "+0000"},
                                                       {"description", "d"},
                                                       {"userId", 7}},
                                                      {{"id", 2},
                                                       {"type", "INFO"},
                                                       {"kind", "INFO"},
                                                       {"kindDescription", "Welcome to the study"},
                                                       {"date", "2024-03-01T09:00:00.000+0000"},
                                                       {"description", "d"},
                                                       {"userId", 7}}}}}}}
                                       .dump()));
  ASSERT_EQ(runInTabs(chatTabTitle,
                      "wait-for Hello Pat, how is your skin?\n"
                  "snapshot " +
                      picture("1-chat") +
                      "\n"
                      "long-press Hello Pat, how is your skin?\n"
                      "wait-for Are you sure you want to flag this message?\n"
                      "snapshot " +
                      picture("1-flag") +
                      "\n"
                      "alert Yes\n"
                      "type #chatTextView Much better, thank you!\n"
                      "tap Send\n"
                      "wait-for Today\n"
                      "snapshot " +
                      picture("2-sent") +
                      "\n"
                      // The participant's own message, as a finger finds it.
                      "long-press Much better, thank you!\n"
                      "wait-for Are you sure you want to flag this message?\n"
                      "alert Yes\n"
                      "settle\n"
                      "snapshot " +
                      picture("2a-own-flagged") +
                      "\n"
                      "tap Alerts\n"
                      "wait-for Itch survey pending\n"
                      "snapshot " +
                      picture("3-notifications") + "\n"),
            0)
      << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("1-chat")), HasSubstr("Hello Pat, how is your skin?"));
  EXPECT_THAT(screenAfter("snapshot " + picture("1-chat")), HasSubstr("Study Team"));
  EXPECT_THAT(screenAfter("snapshot " + picture("1-chat")), HasSubstr("itch diary.pdf"));
  // The chat shows inside the tabs, its own tab selected, as the participant sees it.
  EXPECT_THAT(screenAfter("snapshot " + picture("1-chat")), HasSubstr("[Chat]*"));
  EXPECT_THAT(screenAfter("snapshot " + picture("2-sent")), HasSubstr("[Chat]*"));
  EXPECT_THAT(screenAfter("snapshot " + picture("2-sent")), HasSubstr("Much better, thank you!"));
  EXPECT_THAT(screenAfter("snapshot " + picture("2-sent")), HasSubstr("Today"));
  EXPECT_THAT(screenAfter("snapshot " + picture("3-notifications")), HasSubstr("Itch survey pending"));
  EXPECT_THAT(screenAfter("snapshot " + picture("3-notifications")), HasSubstr("2 hours ago"));
  EXPECT_THAT(screenAfter("snapshot " + picture("3-notifications")), HasSubstr("03/01/2024"));
  ASSERT_EQ(storedMessages().size(), 3u);
  EXPECT_EQ(storedMessages().front()["isFlagged"], true) << "the team's message was pressed and flagged";
  EXPECT_EQ(storedMessages().back()["text"], "Much better, thank you!");
  EXPECT_EQ(storedMessages().back()["isFlagged"], true) << "the own message was pressed and flagged";
  EXPECT_TRUE(std::filesystem::exists(picture("3-notifications")));
  // The avatar of the participant's own message, sent without a name, is a circle as every other:
  // just inside its top-left corner the chat shows, not the avatar's teal.
  const auto chat = platform::UIImage::fromFile(picture("1-chat"));
  ASSERT_TRUE(chat && chat->cgImage());
  const auto& bitmap = *chat->cgImage();
  const double scale = static_cast<double>(bitmap.width()) / 390;
  const auto teal = [&](double x, double y) {
    const auto* p = bitmap.pixel(static_cast<std::size_t>(x * scale), static_cast<std::size_t>(y * scale));
    return p[0] < 60 && p[1] > 100 && p[2] > 120;
  };
  const double avatarLeft = 390 - 52, avatarMiddle = avatarLeft + 21;
  double avatarTop = 0;
  while (avatarTop < 700 && !teal(avatarMiddle, avatarTop)) avatarTop += 1.0 / scale;
  ASSERT_LT(avatarTop, 700) << "the own message's avatar";
  EXPECT_FALSE(teal(avatarLeft + 2, avatarTop + 2)) << "a square corner at y " << avatarTop;
  EXPECT_TRUE(teal(avatarMiddle, avatarTop + 21));
  EXPECT_EQ(testing_support::readableByOthers(dataFolder()), "") << "every file and folder the app made is its owner's";
}

// A team member whose name begins with an emoji: the name and the avatar's initials show the
// emoji in its colours, not a box.
TEST_F(MessagesSessionTest, ANameThatBeginsWithAnEmojiShowsTheEmoji) {
  signInChat();
  useTestClock(platform::Date(1'700'000'000));
  teamMessage("t1", platform::Date::now().timeIntervalSince1970() - 86400,
              {{"firstName", "\U0001F31F Sam"}, {"lastName", "Rivera"}, {"text", "Remember your photos today"}});
  ASSERT_EQ(runInTabs(chatTabTitle, "wait-for Remember your photos today\nsnapshot " + picture("6-emoji-name") + "\n"),
            0)
      << errors.str() << output.str();
  EXPECT_THAT(screenAfter("snapshot " + picture("6-emoji-name")), HasSubstr("\U0001F31F Sam Rivera"));
  // The star's yellow, a colour nothing else on the chat has.
  const auto chat = platform::UIImage::fromFile(picture("6-emoji-name"));
  ASSERT_TRUE(chat && chat->cgImage());
  const auto& bitmap = *chat->cgImage();
  int yellow = 0;
  for (std::size_t y = 0; y < bitmap.height(); ++y) {
    for (std::size_t x = 0; x < bitmap.width(); ++x) {
      const auto* p = bitmap.pixel(x, y);
      if (p[0] > 200 && p[1] > 150 && p[2] < 90) ++yellow;
    }
  }
  const double scale = static_cast<double>(bitmap.width()) / 390;
  EXPECT_GT(yellow, static_cast<int>(2 * 40 * scale * scale)) << "two stars: one in the initials, one in the name";
}

// A back end without the chat's token call: the chat says in words that it is not available
// there, its Retry and the Send alert's Retry each ask again, and the typed text stays.
TEST_F(MessagesSessionTest, AChatWithoutATokenSourceSaysSoAndRetryAsksAgain) {
  backEnd.reply("GET", "chat/getChatToken", ScriptedReply(404, "Not Found"));
  const std::string words = chatNotOfferedText;
  ASSERT_EQ(runInTabs(chatTabTitle, "wait-for " + words + "\n" + "snapshot " + picture("4-chat-not-available") +
                                        "\n"
                                        "tap #chatRetryBtn\n"
                                        "wait-for-gone Loading\n"
                                        "type #chatTextView Is anyone there?\n"
                                        "tap Send\n"
                                        "wait-for [Retry]\n"
                                        "snapshot " +
                                        picture("5-send-told") +
                                        "\n"
                                        "alert Retry\n"
                                        "wait-for [Retry]\n"
                                        "alert OK\n"),
            0)
      << errors.str() << output.str();
  const std::string told = screenAfter("snapshot " + picture("4-chat-not-available"));
  EXPECT_THAT(told, HasSubstr(words));
  EXPECT_THAT(told, HasSubstr("#chatRetryBtn"));
  EXPECT_THAT(told, testing::Not(HasSubstr("Request is taking longer")));
  EXPECT_THAT(screenAfter("snapshot " + picture("5-send-told")), HasSubstr("Alert \"" + words + "\""));
  EXPECT_EQ(requestsTo("chat/getChatToken").size(), 4u) << "the opening, Retry, Send and the alert's Retry";
  EXPECT_TRUE(storedMessages().empty());
  EXPECT_TRUE(std::filesystem::exists(picture("4-chat-not-available")));
}

TEST_F(MessagesSessionTest, ASupportTicketIsRaised) {
  backEnd.reply("GET", "suggestionTicket/getAllSuggestionTicket",
                ScriptedReply(200, R"({"data":[{"title":"Camera does not open","description":"It stays black",
                   "attachment":"suggestionTicket/7/t1.png"},
                  {"title":"The reminder for the weekly itch survey arrives twice every Monday morning",
                   "description":"Both come at 8:00."}]})"));
  backEnd.reply("POST", "suggestionTicket/saveSuggestionTicket",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  const auto attachment = platform::UIImage::named("childDP")->pngData();
  backEnd.reply("GET", "suggestionTicket/getTicketAttachment",
                ScriptedReply(200, platform::stringFromData(attachment)).typed("image/png"));
  ASSERT_EQ(runOn("Support", "SupportViewController",
                  "wait-for Camera does not open\n"
                  "snapshot " +
                      picture("4-tickets") +
                      "\n"
                      "tap Raise a ticket\n"
                      "type #titleField Reminder came twice\n"
                      "type #descriptionField I got two reminders this morning.\n"
                      "tap #uploadAttachmentBtn\n"
                      "alert Gallery\n"
                      "wait-for #photoLibraryGrid\n"
                      "tap #libraryPhoto2\n"
                      "wait-for Change the photograph\n"
                      "snapshot " +
                      picture("5-new-ticket") +
                      "\n"
                      "tap Submit\n"
                      "wait-for we have received your ticket\n"
                      "snapshot " +
                      picture("6-received") +
                      "\n"
                      "alert OK\n"
                      "wait-for SupportViewController\n"
                      "tap Both come at 8:00.\n"
                      "wait-for #readOnlyTitleView\n"
                      "snapshot " +
                      picture("7-long-title") +
                      "\n"
                      "tap #backBtn\n"
                      "wait-for SupportViewController\n"
                      "tap It stays black\n"
                      "wait-for-gone Loading\n"
                      "snapshot " +
                      picture("8-filed-with-photograph") + "\n"),
            0)
      << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("4-tickets")), HasSubstr("Camera does not open"));
  EXPECT_THAT(screenAfter("snapshot " + picture("5-new-ticket")), HasSubstr("Reminder came twice"));
  EXPECT_THAT(screenAfter("snapshot " + picture("6-received")), HasSubstr("we have received your ticket"));
  EXPECT_THAT(screenAfter("alert OK"), HasSubstr("SupportViewController"));
  const auto requests = backEnd.requests();
  const auto save = std::find_if(requests.begin(), requests.end(), [](const auto& request) {
    return request.path == "/api/suggestionTicket/saveSuggestionTicket";
  });
  ASSERT_NE(save, requests.end());
  EXPECT_EQ((*save->json)["description"], "I got two reminders this morning.");
}

}  // namespace
}  // namespace app
