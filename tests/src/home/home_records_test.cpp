#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/coding/json_encoder.h"
#include "src/network/records/calendar_data_model.h"
#include "src/network/records/save_user_task_model.h"
#include "src/network/records/study_team_list_data_model.h"
#include "src/network/records/task_list_data_model.h"
#include "src/network/records/type_enum.h"
#include "tests/support/decode_expectations.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using platform::JSONDecoder;
using testing_support::replyFixture;

TEST(HomeRecords, TaskListFixturesDecode) {
  auto decoded = JSONDecoder::decode<TaskListDataModel>(replyFixture("GetTaskList"));
  ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
  const TaskListModel& model = decoded.value().data;
  ASSERT_EQ(model.list.size(), 6u);
  EXPECT_EQ(model.totalProgress, 42);
  EXPECT_EQ(model.currentWeek, 6);
  EXPECT_EQ(model.medicalHistoryDone, true);
  const TaskList& photographs = model.list[2];
  EXPECT_EQ(photographs.taskID, 66141);
  EXPECT_EQ(photographs.taskName, "Photographs");
  EXPECT_EQ(photographs.taskStatus, "current");
  EXPECT_EQ(photographs.graceEndDate, "2024-03-12T23:59:59.000+0000");
  EXPECT_EQ(photographs.taskPercentage, 25);

  auto flare = JSONDecoder::decode<FlareTaskListDataModel>(replyFixture("GetFlareTaskList"));
  ASSERT_TRUE(flare.ok()) << flare.error().debugDescription();
  ASSERT_EQ(flare.value().data.size(), 3u);
  EXPECT_EQ(flare.value().data[1].taskPercentage, 100);
}

TEST(HomeRecords, TaskListOptionalMembersAndRequiredList) {
  auto empty = JSONDecoder::decode<TaskListDataModel>(R"({"data": {"list": [], "medicalHistoryDone": null}})");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty.value().data.list.empty());
  EXPECT_FALSE(empty.value().data.totalProgress || empty.value().data.currentWeek ||
               empty.value().data.medicalHistoryDone);

  auto bare = JSONDecoder::decode<TaskListDataModel>(R"({"data": {"list": [{"taskId": null, "taskStatus": "Current"}]}})");
  ASSERT_TRUE(bare.ok());
  EXPECT_FALSE(bare.value().data.list[0].taskID);
  EXPECT_EQ(bare.value().data.list[0].taskStatus, "Current");
  EXPECT_TRUE(JSONDecoder::decode<FlareTaskListDataModel>(R"({"data": []})").value().data.empty());

  testing_support::expectDecodeFailures<TaskListDataModel>({
      {R"({"data": {"totalProgress": 40}})", "data.list"},
      {R"({"data": {"list": [{"taskId": "12"}]}})", "data.list[0].taskId"},
      {R"({"data": {"list": [{}, {"taskPercentage": 12.5}]}})", "data.list[1].taskPercentage"},
      {R"({"data": {"list": [], "medicalHistoryDone": "false"}})", "data.medicalHistoryDone"},
  });
  testing_support::expectDecodeFailures<FlareTaskListDataModel>({
      {R"({"data": {"list": []}})", "data"},
      {R"({"data": [{"taskName": 5}]})", "data[0].taskName"},
  });
}

TEST(HomeRecords, SaveUserTaskReply) {
  auto decoded = JSONDecoder::decode<SaveUserTaskModel>(replyFixture("SaveUserTask"));
  ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
  EXPECT_EQ(decoded.value().data->isSuccess, true);
  EXPECT_EQ(decoded.value().data->responseMessage, "User tasks saved successfully");

  auto empty = JSONDecoder::decode<SaveUserTaskModel>(R"({"data": {}})");
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE(empty.value().data->isSuccess || empty.value().data->responseMessage);
  EXPECT_FALSE(JSONDecoder::decode<SaveUserTaskModel>(R"({"status": "ok"})").value().data);

  auto encoded = platform::JSONEncoder::encode(SaveUserTaskModel{SaveUserTaskData{true, std::nullopt}});
  EXPECT_EQ(encoded.dump(), R"({"data":{"isSuccess":true}})");

  testing_support::expectDecodeFailures<SaveUserTaskModel>({{R"({"data": {"isSuccess": "true"}})", "data.isSuccess"}});
}

TEST(HomeRecords, CalendarFixtureDecodesAppointmentsAndTasks) {
  auto decoded = JSONDecoder::decode<CalendarDataModel>(replyFixture("GetAppointmentList"));
  ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
  ASSERT_EQ(decoded.value().data.size(), 3u);
  const CalendarModel& appointment = decoded.value().data[0];
  EXPECT_EQ(appointment.type, TypeEnum::appointment);
  EXPECT_EQ(appointment.id, 17);
  EXPECT_EQ(appointment.datumDescription, "Week 6 skin check with the study dermatologist");
  EXPECT_EQ(appointment.physician, "dr.okafor@example.org");
  EXPECT_EQ(appointment.startDateA, "2024-03-07 15:00:00.0");
  EXPECT_EQ(appointment.endDateA, "2024-03-07 15:30:00.0");
  const CalendarModel& task = decoded.value().data[1];
  EXPECT_EQ(task.type, TypeEnum::task);
  EXPECT_EQ(task.taskPercentage, 40);
  EXPECT_FALSE(task.physician);
}

TEST(HomeRecords, CalendarKindIsStrictExactText) {
  auto untyped = JSONDecoder::decode<CalendarDataModel>(R"({"data": [{"type": null, "id": 3, "startDate": "x"}]})");
  ASSERT_TRUE(untyped.ok());
  EXPECT_FALSE(untyped.value().data[0].type);
  EXPECT_FALSE(untyped.value().data[0].taskPercentage);

  for (const char* body : {R"({"data": [{"type": "Task"}]})", R"({"data": [{"type": "event"}]})"}) {
    auto decoded = JSONDecoder::decode<CalendarDataModel>(body);
    ASSERT_FALSE(decoded.ok()) << body;
    EXPECT_EQ(decoded.error().codingPath(), "data[0].type");
    EXPECT_EQ(decoded.error().localizedDescription(),
              "The data couldn't be read because it isn't in the correct format.");
  }
  testing_support::expectDecodeFailures<CalendarDataModel>({
      {R"({"data": [{"type": 1}]})", "data[0].type"},
      {R"({"data": [{"id": "17"}]})", "data[0].id"},
      {R"({"data": [{}, 5]})", "data[1]"},
  });

  TypeEnum kind = TypeEnum::appointment;
  EXPECT_TRUE(fromString("task", kind));
  EXPECT_EQ(kind, TypeEnum::task);
  EXPECT_FALSE(fromString("appointments", kind));
  EXPECT_EQ(toString(TypeEnum::appointment), "appointment");
  CalendarModel item;
  item.type = TypeEnum::task;
  EXPECT_EQ(platform::JSONEncoder::encode(item).dump(), R"({"type":"task"})");
}

TEST(HomeRecords, StudyTeamListFixtureAndRules) {
  auto decoded = JSONDecoder::decode<StudyTeamListDataModel>(replyFixture("GetStudyTeamList"));
  ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
  ASSERT_EQ(decoded.value().data.size(), 3u);
  EXPECT_EQ(decoded.value().data[0].email, "dr.okafor@example.org");
  EXPECT_EQ(decoded.value().data[0].id, 4);

  auto sparse = JSONDecoder::decode<StudyTeamListDataModel>(R"({"data": [{"lastName": null, "id": 2}]})");
  ASSERT_TRUE(sparse.ok());
  EXPECT_FALSE(sparse.value().data[0].lastName || sparse.value().data[0].firstName || sparse.value().data[0].email);

  testing_support::expectDecodeFailures<StudyTeamListDataModel>({
      {R"({"data": [{"id": "4"}]})", "data[0].id"},
      {R"({"data": [{"firstName": 7}]})", "data[0].firstName"},
      {R"({})", "data"},
  });
}

}  // namespace
}  // namespace app
