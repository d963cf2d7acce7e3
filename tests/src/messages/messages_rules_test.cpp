// The rules of the chat documents, the chat timeline, the notification rows and the ticket form.
#include <gtest/gtest.h>

#include "platform/cloud/timestamp.h"
#include "platform/foundation/calendar.h"
#include "platform/foundation/device.h"
#include "platform/foundation/user_defaults.h"
#include "src/base/error_alert_title.h"
#include "src/base/session_store.h"
#include "src/base/account_names.h"
#include "src/base/chat_documents.h"
#include "src/messages/chat_timeline.h"
#include "src/messages/notification_texts.h"
#include "src/messages/support_view_model.h"
#include "src/messages/ticket_form_rules.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::Date;
using platform::Timestamp;

class MessagesRulesTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "America/New_York"});
  }
  static platform::DocumentSnapshot message(const std::string& id, std::optional<double> seconds) {
    nlohmann::json data = {{"text", id}, {"userId", "u1"}};
    if (seconds) data["createdAt"] = Timestamp::value(Date(*seconds));
    return {id, data};
  }
};

TEST_F(MessagesRulesTest, SenderNamesKeepEveryWord) {
  struct Case {
    std::optional<std::string> displayName;
    std::optional<std::string> storedName;
    std::string first, last;
  };
  const Case cases[] = {
      {"Mary Ann  Smith", std::nullopt, "Mary", "Ann Smith"},
      {"Cher", "Someone Else", "Cher", ""},
      {"", "Stored Name", "", ""},
      {std::nullopt, " Pat  Doe ", "Pat", "Doe"},
      {std::nullopt, std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    auto& defaults = platform::UserDefaults::standard();
    if (c.storedName) {
      defaults.set(*c.storedName, SessionKey::userName);
    } else {
      defaults.removeObject(SessionKey::userName);
    }
    const auto sender = chatSenderName(platform::CloudUser{"u1", c.displayName});
    EXPECT_EQ(sender.firstName, c.first) << c.displayName.value_or("(none)");
    EXPECT_EQ(sender.lastName, c.last) << c.displayName.value_or("(none)");
  }
}

// Without a display name the sender is the account's own first and last names, a first name of
// two words among them, never the joined "userName" split again.
TEST_F(MessagesRulesTest, TheSenderIsTheAccountsOwnNames) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(std::string("Mary Ann Smith"), SessionKey::userName);
  storeAccountNames({"Mary Ann", "Smith"});
  const auto sender = chatSenderName(platform::CloudUser{"u1", std::nullopt});
  EXPECT_EQ(sender.firstName, "Mary Ann");
  EXPECT_EQ(sender.lastName, "Smith");
}

// The name shown is the address's last piece as it stands; only the storage name is made safe.
TEST_F(MessagesRulesTest, FileNamesAreShownUnchangedAndStoredUnderSafeCharacters) {
  const struct {
    const char* url;
    const char* shown;
    const char* stored;
  } cases[] = {
      {"file:///private/tmp/Inbox/lab%20report_v2.pdf", "lab%20report_v2.pdf", "labreport_v2.pdf"},
      {"file:///tmp/a/..%2F..%2Fetc%2Fpasswd", "..%2F..%2Fetc%2Fpasswd", "....etcpasswd"},
      {"file:///tmp/dir/", "dir", "dir"},
      {"file:///tmp/%E2%9C%93ok%zz.txt", "%E2%9C%93ok%zz.txt", "okzz.txt"},
      {"file:///tmp/%D0%B0%D0%BD%D0%B0%D0%BB%D0%B8%D0%B7", "%D0%B0%D0%BD%D0%B0%D0%BB%D0%B8%D0%B7", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chatFileName(c.url), c.shown) << c.url;
    EXPECT_EQ(chatStorageName(c.url), c.stored) << c.url;
  }
}

TEST_F(MessagesRulesTest, MessageDocumentsHaveTheirFields) {
  const auto text = chatTextMessage({"Pat", "Doe"}, "u1", "", "hello \n");
  EXPECT_EQ(text.size(), 7u);
  EXPECT_EQ(text["text"], "hello \n");
  EXPECT_EQ(text["adminRead"], false);
  EXPECT_TRUE(platform::FieldValue::isServerTimestamp(text["createdAt"]));
  const auto file = chatAttachmentMessage({"Pat", "Doe"}, "u1", "https://files/x", "x.pdf");
  EXPECT_EQ(file.size(), 9u);
  EXPECT_EQ(file["text"], "");
  EXPECT_EQ(file["imgPath"], "");
  EXPECT_EQ(file["attachmentName"], "x.pdf");
}

TEST_F(MessagesRulesTest, TheTimelineGroupsByLocalDayAndSkipsUndatedDocuments) {
  // 2024-03-13 23:50 and 2024-03-14 00:10 in New York, minutes apart across midnight.
  const double lateOn13th = 1710388200, earlyOn14th = 1710389400;
  const auto timeline = ChatTimeline::group({message("a", lateOn13th),
                                             message("pending", std::nullopt),
                                             message("b", earlyOn14th),
                                             {"stray", {{"createdAt", "yesterday"}}},
                                             message("c", earlyOn14th + 60)});
  EXPECT_EQ(timeline.sortedArray, (std::vector<std::string>{"03/13/2024", "03/14/2024"}));
  ASSERT_NE(timeline.document(1, 1), nullptr);
  EXPECT_EQ(timeline.document(1, 1)->documentID, "c") << "the undated documents are left out, the rest stays";
  EXPECT_EQ(timeline.document(0, 0)->documentID, "a");
  EXPECT_EQ(timeline.document(2, 0), nullptr);
  EXPECT_EQ(timeline.document(0, 1), nullptr);
  EXPECT_EQ(chatTimeOfDay(Date(earlyOn14th)), "12:10 AM");
  EXPECT_TRUE(ChatTimeline::group({message("pending", std::nullopt)}).empty());
}

TEST_F(MessagesRulesTest, NotificationRowsShowTheTimeSinceTodayAndTheDateBefore) {
  platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
  const Date now(1710430000);  // 2024-03-14 15:26:40 UTC
  struct Case {
    double secondsAgo;
    const char* text;
  };
  const Case cases[] = {
      {30, "just now"},     {-600, "just now"},        {60, "1 mins ago"},          {3 * 3600 + 1200, "3 hours ago"},
      {3600, "1 hour ago"}, {2 * 86400, "2 days ago"}, {40 * 86400, "1 month ago"}, {800 * 86400, "2 years ago"}};
  for (const auto& c : cases) {
    EXPECT_EQ(timeAgoText(Date(now.timeIntervalSince1970() - c.secondsAgo), now), c.text) << c.secondsAgo;
  }
  const auto today = notificationDateTexts("2024-03-14T13:00:00.000+0000", now);
  EXPECT_EQ(today.newDate, today.todayDate);
  EXPECT_EQ(today.day, "14th");
  EXPECT_EQ(today.month, "Mar");
  // The last days of December keep their own year (the week-based year would say 2025).
  const auto december = notificationDateTexts("2024-12-30T10:00:00.000+0000", now);
  EXPECT_EQ(december.newDate, "12/30/2024");
  EXPECT_EQ(december.day, "30th");
  EXPECT_EQ(notificationDateTexts("2024-03-01T10:00:00.000+0000", now).day, "1st");
  EXPECT_EQ(notificationDateTexts("2024-03-22T10:00:00.000+0000", now).day, "22nd");
  const auto unreadable = notificationDateTexts("yesterday", now);
  EXPECT_EQ(unreadable.notificationDate.timeIntervalSince1970(), now.timeIntervalSince1970());
}

TEST_F(MessagesRulesTest, FailedRequestsPickTheirAlertTitle) {
  const std::string later =
      "Request is taking longer than expected. Please try restarting the app or check your internet connection";
  EXPECT_EQ(alertTitleForError("The request timed out. network", ErrorTitleList::network),
            "Network connection was lost");
  EXPECT_EQ(alertTitleForError("JSON could not be serialized because of error", ErrorTitleList::network), later);
  EXPECT_EQ(alertTitleForError("The Internet connection appears to be offline.", ErrorTitleList::network),
            "Please check network connection");
  EXPECT_EQ(alertTitleForError("No Data found", ErrorTitleList::network), later);

  EXPECT_EQ(ticketListAlertTitle("The Internet connection appears to be offline."), "Please check network connection");
  EXPECT_EQ(ticketListAlertTitle("Could not connect to the server."), later);
  EXPECT_EQ(ticketListAlertTitle("Unauthorized"), "Please login again");
}

TEST_F(MessagesRulesTest, TheTicketFormChecksAndReportsItsSave) {
  EXPECT_EQ(TicketFormRules::validationAlert("", ""), "Please enter Title");
  EXPECT_EQ(TicketFormRules::validationAlert("Title", ""), "Please enter Description");
  EXPECT_FALSE(TicketFormRules::validationAlert(" ", " "));
  EXPECT_EQ(TicketFormRules::attachmentText(nullptr), "");

  ForgotPassModel reply;
  reply.data = {true, "Saved"};
  EXPECT_TRUE(TicketFormRules::outcome(reply).saved);
  EXPECT_EQ(TicketFormRules::outcome(reply).title, ticketReceivedTitle);
  reply.data = {false, "Ticket limit reached"};
  EXPECT_FALSE(TicketFormRules::outcome(reply).saved);
  EXPECT_EQ(TicketFormRules::outcome(reply).title, "Ticket limit reached");
  reply.data = {false, ""};
  EXPECT_EQ(TicketFormRules::outcome(reply).title, ticketNotSavedTitle);
}

TEST_F(MessagesRulesTest, TheAttachmentRowNeverShowsAnEmptyButtonOrAGap) {
  using Row = TicketFormRules::AttachmentRow;
  struct Case {
    bool filed;
    bool hasPhotograph;
    Row row;
  };
  const Case cases[] = {
      {false, false, {true, uploadPhotographTitle, true, false}},
      {false, true, {true, changePhotographTitle, true, true}},  // the button still says what it does
      {true, true, {false, "", true, true}},
      {true, false, {false, "", false, false}},  // nothing to caption
  };
  for (const Case& c : cases) {
    const Row row = TicketFormRules::attachmentRow(c.filed, c.hasPhotograph);
    EXPECT_EQ(row, c.row) << "filed " << c.filed << ", photograph " << c.hasPhotograph;
    if (row.buttonShown) {
      EXPECT_FALSE(row.buttonTitle.empty());
    }
  }
}

}  // namespace
}  // namespace app
