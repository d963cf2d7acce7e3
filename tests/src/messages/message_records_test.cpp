/*
 * Decodes replies of the back end into the ticket and notification records and pins down which
 * bodies are accepted. Each test first reads a complete reply from a fixture and checks its
 * fields, then feeds in small hand-written bodies. For a refused body the coding path must name
 * the exact place that failed.
 */
#include <gtest/gtest.h>

#include "platform/foundation/coding/json_decoder.h"
#include "src/network/records/notifications_data_model.h"
#include "src/network/records/support_data_model.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using platform::DecodingError;
using platform::JSONDecoder;
using testing_support::replyFixture;

TEST(MessageRecordsTest, SupportTickets) {
  auto reply = JSONDecoder::decode<SupportDataModel>(replyFixture("FetchTicketList"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const auto& tickets = reply.value().data;
  ASSERT_EQ(tickets.size(), 2u);
  EXPECT_EQ(tickets[0].title, "Camera does not open");
  EXPECT_EQ(tickets[0].attachment, "suggestionTicket/5307/ticket_1709380000000.jpg");
  EXPECT_EQ(tickets[0].ticketID, 118);
  EXPECT_EQ(tickets[0].userID, 5307);
  // An attachment is optional: a ticket without one decodes and leaves the field empty.
  EXPECT_FALSE(tickets[1].attachment);

  EXPECT_TRUE(JSONDecoder::decode<SupportDataModel>(R"({"data": []})").value().data.empty());
  // Keys match by exact case. "ticketID" is not the expected "ticketId", and as both ids are
  // optional the body still decodes, with the two fields empty.
  auto bare = JSONDecoder::decode<SupportDataModel>(R"({"data": [{"ticketID": 1, "userID": 2}]})");
  ASSERT_TRUE(bare.ok());
  EXPECT_FALSE(bare.value().data[0].ticketID || bare.value().data[0].userID);

  auto missing = JSONDecoder::decode<SupportDataModel>(R"({"error": {"code": 401, "message": "x"}})");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().codingPath(), "data");
  // A number sent as text is not converted. Optional means the key may be absent, not that its
  // type may differ.
  auto textId = JSONDecoder::decode<SupportDataModel>(R"({"data": [{"ticketId": "118"}]})");
  ASSERT_FALSE(textId.ok());
  EXPECT_EQ(textId.error().codingPath(), "data[0].ticketId");
}

TEST(MessageRecordsTest, Notifications) {
  auto reply = JSONDecoder::decode<NotificationsDataModel>(replyFixture("GetNotification"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const auto& list = reply.value().data.notificationsList;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].kindDescription, "POEM Survey is due today");
  EXPECT_EQ(list[0].notificationsListDescription, "Please complete your weekly POEM survey.");
  EXPECT_EQ(list[0].taskPercentage, 40);
  EXPECT_EQ(list[0].userID, 5307);
  EXPECT_FALSE(list[1].taskName || list[1].taskStatus || list[1].taskPercentage);

  struct Case {
    const char* body;
    DecodingError::Kind kind;
    const char* path;
  };
  // The second body lacks only userId, so the path points to it within element 0. The third lacks
  // userId as well, yet reports the mismatch on id: decoding stops at the first failure, and id is
  // read earlier.
  const Case cases[] = {
      {R"({"data": {}})", DecodingError::Kind::keyNotFound, "data.notificationsList"},
      {R"({"data": {"notificationsList": [{"id": 1, "type": "T", "kind": "K", "kindDescription": "D",
          "date": "2024-03-05T08:00:00.000+0000", "description": "x"}]}})",
       DecodingError::Kind::keyNotFound, "data.notificationsList[0].userId"},
      {R"({"data": {"notificationsList": [{"id": "1"}]}})", DecodingError::Kind::typeMismatch,
       "data.notificationsList[0].id"},
  };
  for (const Case& c : cases) {
    auto bad = JSONDecoder::decode<NotificationsDataModel>(c.body);
    ASSERT_FALSE(bad.ok()) << c.body;
    EXPECT_EQ(bad.error().kind(), c.kind) << c.body;
    EXPECT_EQ(bad.error().codingPath(), c.path) << c.body;
  }
}

}  // namespace
}  // namespace app
