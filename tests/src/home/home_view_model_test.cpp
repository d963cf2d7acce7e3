#include <gtest/gtest.h>

#include "src/base/session_store.h"
#include "src/home/home_view_model.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

TaskList task(std::int64_t id, std::optional<std::string> status, std::optional<std::string> name = "POEM",
              std::optional<std::int64_t> percentage = std::nullopt) {
  TaskList made;
  made.taskID = id;
  made.taskStatus = std::move(status);
  made.taskName = std::move(name);
  made.taskPercentage = percentage;
  return made;
}

std::vector<std::int64_t> ids(const std::vector<TaskList>& tasks) {
  std::vector<std::int64_t> out;
  for (const auto& t : tasks) out.push_back(t.taskID.value_or(-1));
  return out;
}

TaskListModel replyOf(std::vector<TaskList> list) {
  TaskListModel model;
  model.list = std::move(list);
  return model;
}

TEST(HomeViewModel, GroupsByExactStateInReplyOrder) {
  HomeViewModel model;
  model.groupTasksByStatus(replyOf({task(1, "overdue"), task(2, "current"), task(3, "overdue"), task(4, "completed"),
                                    task(5, "Current"), task(6, "complete"), task(7, std::nullopt)}));
  EXPECT_EQ(ids(model.sectData[0]), (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(ids(model.sectData[1]), (std::vector<std::int64_t>{2}));
  EXPECT_TRUE(model.sectData[2].empty());
  EXPECT_EQ(ids(model.completedTaskListArr), (std::vector<std::int64_t>{4}));

  // A later reply rebuilds every section.
  model.groupTasksByStatus(replyOf({task(2, "completed")}));
  EXPECT_TRUE(model.sectData[1].empty());
  EXPECT_EQ(ids(model.completedTaskListArr), (std::vector<std::int64_t>{2}));
}

class HomeViewModelStoreTest : public testing_support::AppTest {};

TEST_F(HomeViewModelStoreTest, TheCurrentPhotographTaskIsRememberedFromTheReplyWithoutATable) {
  HomeViewModel model;
  model.groupTasksByStatus(replyOf({task(8, "upcoming", "Photographs"), task(9, "current", "Photographs")}));
  EXPECT_EQ(Stored::photogrpahTaskId.value(), "9");

  Stored::photogrpahTaskId.remove();
  model.groupTasksByStatus(replyOf({task(8, "overdue", "Photographs"), task(10, "current", "POEM")}));
  EXPECT_FALSE(Stored::photogrpahTaskId.isPresent()) << "only a current photograph task counts";
}

TEST(HomeViewModel, TapsOpenOnlyCurrentAcceptedTasks) {
  HomeViewModel model;
  std::vector<std::string> opened, alerts;
  model.reloadScreen = [&](const auto& id, const auto& name) { opened.push_back(id.value_or("?") + " " + name.value_or("")); };
  model.reloadShowAlert = [&](const auto& name) { alerts.push_back(name.value_or("?")); };
  model.segmentType = SegmentType::Pending;
  model.sectData = {{{task(1, "overdue")}, {task(2, "current", "ADVERSE EVENTS"), task(3, "current", "nrs pain")},
                     {task(4, "upcoming")}}};
  model.sectData[1].push_back([] {
    TaskList unnamed = task(0, "current", "Itch Survey");
    unnamed.taskID.reset();
    return unnamed;
  }());
  for (int section = 0; section < 3; ++section) {
    for (int row = 0; row < model.rowCount(section); ++row) model.selectRow(section, row);
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"2 ADVERSE EVENTS", "0 Itch Survey"}));

  opened.clear();
  model.segmentType = SegmentType::Flare;
  model.flareTaskList = {task(5, "upcoming", "Voice diary", 100), task(6, "upcoming", "Voice diary", 99),
                         task(7, "current", "Voice diary")};
  for (int row = 0; row < 3; ++row) model.selectRow(0, row);
  EXPECT_EQ(alerts, (std::vector<std::string>{"Voice diary"}));
  EXPECT_EQ(opened, (std::vector<std::string>{"7 Voice diary"}));

  model.segmentType.reset();
  EXPECT_EQ(model.sectionCount(), 1);
  EXPECT_EQ(model.rowCount(0), 0);
}

}  // namespace
}  // namespace app
