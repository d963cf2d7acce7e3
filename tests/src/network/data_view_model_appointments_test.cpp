// The appointment list is asked for the selected study only, and its reply reads as a list.
#include <gtest/gtest.h>

#include "platform/foundation/data.h"
#include "platform/foundation/user_defaults.h"
#include "src/base/session_store.h"
#include "src/network/data_view_model.h"
#include "src/network/records/calendar_data_model.h"
#include "src/network/reply_texts.h"
#include "src/network/web_api_type.h"
#include "tests/src/network/data_view_model_outcome.h"
#include "tests/support/app_test.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using namespace decoding_test;
using Kind = Outcome::Kind;

class AppointmentListTest : public testing_support::AppTest {};

TEST_F(AppointmentListTest, TheRouteNamesTheSelectedStudyAndNoneWithoutAUsableOne) {
  // The study is stored as text, and the route has to turn it into the number that ends the path.
  platform::UserDefaults::standard().set(platform::PropertyValue("12"), SessionKey::studySelected);
  auto route = DataViewModel::appointmentListRoute();
  ASSERT_TRUE(route);
  EXPECT_EQ(route->path(), "appointment/getAppointmentsAndTasks/studyId=12");

  // The four cases are no stored value, a text that is no number, an empty text, and a number of
  // twenty digits, which exceeds the 64-bit maximum of 9223372036854775807.
  const std::optional<platform::PropertyValue> unusable[] = {std::nullopt, platform::PropertyValue("abc"),
                                                             platform::PropertyValue(""),
                                                             platform::PropertyValue("99999999999999999999")};
  for (const auto& study : unusable) {
    if (study) {
      platform::UserDefaults::standard().set(*study, SessionKey::studySelected);
    } else {
      // The key has to be removed explicitly, because the "12" from the first half of the test is
      // still stored when this first case runs.
      platform::UserDefaults::standard().removeObject(SessionKey::studySelected);
    }
    // No route at all is expected, so a caller has to handle the empty result and must not fall
    // back to a default number.
    EXPECT_FALSE(DataViewModel::appointmentListRoute()) << "never another study's appointments";
  }
}

TEST_F(AppointmentListTest, TheReplyReadsAsAListAndAnythingElseAsNoData) {
  Outcome list;
  // The two empty arguments stand for the response and failure that normally come with the body.
  DataViewModel::decodeAppointmentList(platform::dataFromString(testing_support::replyFixture("GetAppointmentList")), {}, {},
                                       recorder<CalendarDataModel>(list));
  EXPECT_EQ(list.kind, Kind::model) << list;

  Outcome notAList;
  // Valid JSON whose "data" is an object and not a list. The expected text is the one for no data,
  // not the one for a wrong format.
  DataViewModel::decodeAppointmentList(platform::dataFromString(R"({"data":{}})"), {}, {}, recorder<CalendarDataModel>(notAList));
  EXPECT_EQ(notAList.text, reply_texts::noDataFound);
}

}  // namespace
}  // namespace app
