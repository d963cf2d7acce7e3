// Answers kept where the participant gave them, walked on the program's screens against the study
// server, directly and through a gateway that answers as the study's own back end (no header of
// ours): with the week's and the flare photograph task both waiting for their head-area estimate,
// the estimate given on each task's hub lands on that hub's task, whichever comes first; and a
// survey's checkbox answer emptied after Previous is stored blank and shown so on the way back.
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/participant_walk.h"
#include "tests/e2e/photographs_sent_before.h"

namespace e2e {
// Named, not anonymous: the build joins several walks into one unit.
namespace named_answers {

using testing::HasSubstr;

constexpr const char* email = "robin@example.org";
constexpr const char* password = "Secret#R5";

// One photograph task as the walk takes it: its hub opened from home, and its estimate.
struct HubEstimate {
  const char* name;  // "weekly", "flare"
  bool flare;
  const char* taskId;
  const char* answer;  // the button of the handprints chosen
  const char* value;   // and the value it sends
};
const HubEstimate weekly{"weekly", false, "103", "#threeBtn", "3"};
const HubEstimate flare{"flare", true, "152", "#sixBtn", "6"};

struct EstimateOrder {
  const char* name;
  HubEstimate first;
  HubEstimate second;
  // Through the gateway as the study's own back end, which knows no task header: the server
  // files each estimate by the photographs the phone read last.
  bool studysBackEnd = false;
};
void PrintTo(const EstimateOrder& order, std::ostream* stream) { *stream << order.name; }

class NamedEstimateWalkTest : public ParticipantWalkTest, public testing::WithParamInterface<EstimateOrder> {
 protected:
  std::string step(const std::string& hub, const std::string& what) const {
    return std::string(GetParam().name) + "-" + hub + "-" + what;
  }
  // From home (showing the flare list when `fromFlareList`): the task's hub, Submit while it
  // waits, both sides of the scalp declined, the estimate; back on the hub, Submit says the task is
  // done, which leads home.
  std::vector<std::string> estimateOnItsHub(const HubEstimate& task, bool fromFlareList) const {
    std::vector<std::string> script{"tap Photographs"};
    if (task.flare) script.insert(script.begin(), {"tap #flareTasks", "wait-for Voice diary"});
    if (!task.flare && fromFlareList) script.insert(script.begin(), {"tap #myTasksBtn", "wait-for POEM"});
    for (const std::string& line : std::vector<std::string>{
             "wait-for Submit", "wait-for-gone Loading", "tap Submit",
             "wait-for Do you have eczema on the right side of your scalp?", "tap No", "tap Next",
             "wait-for left side of your scalp", "tap No", "tap Next", "wait-for handprints",
             std::string("tap ") + task.answer, snapshot(step(task.name, "estimate")), "tap Next",
             "wait-for Data saved successfully", "alert OK", "wait-for Submit", "wait-for-gone Loading",
             snapshot(step(task.name, "hub")), "tap Submit", "wait-for Photograph module is completed", "alert OK"}) {
      script.push_back(line);
    }
    // Home reads the week's list again and asks about health data; the flare list does not.
    if (!task.flare) script.insert(script.end(), {"wait-for [NO]", "alert NO"});
    return script;
  }
};

// The hub given its estimate first is the task photographed first, so the task photographed last
// (a guess the server made once) is the other.
TEST_P(NamedEstimateWalkTest, EachHubsEstimateLandsOnItsOwnTask) {
  const EstimateOrder& order = GetParam();
  if (order.studysBackEnd) {
    reachThroughAGateway();
    gateway->answerAsTheStudysBackEnd();
  }
  enrolThroughTheServer(email, password);
  photographViews(server->port(), enrolmentToken, order.first.flare);
  photographViews(server->port(), enrolmentToken, order.second.flare);

  std::vector<std::string> script = firstStart(email, password);
  for (const std::string& line : estimateOnItsHub(order.first, false)) script.push_back(line);
  for (const std::string& line : estimateOnItsHub(order.second, order.first.flare)) script.push_back(line);
  ASSERT_EQ(walk(lines(script)), 0) << output;

  const auto estimates = storedRecords("estimation");
  ASSERT_EQ(estimates.size(), 2u);
  for (const HubEstimate& task : {order.first, order.second}) {
    SCOPED_TRACE(task.name);
    const auto onTask = std::find_if(estimates.begin(), estimates.end(), [&task](const nlohmann::json& estimate) {
      return estimate.value("taskId", "") == task.taskId;
    });
    ASSERT_NE(onTask, estimates.end());
    EXPECT_EQ(onTask->value("rangeMaxVal", ""), task.value);
    EXPECT_THAT(printedAt(step(task.name, "estimate")), HasSubstr("HeadAreaEstViewController"));
    EXPECT_THAT(printedAt(step(task.name, "hub")), HasSubstr("PhotographViewController]"));
  }
  const nlohmann::json weeklyTasks = storedData(email, password, "GET", "qir/patient/task-list")["list"];
  const nlohmann::json flareTasks = storedData(email, password, "GET", "flareTask/task-list");
  for (const auto& [tasks, taskId] : {std::pair{weeklyTasks, 103}, std::pair{flareTasks, 152}}) {
    const auto task = std::find_if(tasks.begin(), tasks.end(),
                                   [taskId](const nlohmann::json& listed) { return listed["taskId"] == taskId; });
    ASSERT_NE(task, tasks.end()) << taskId;
    EXPECT_EQ((*task)["taskStatus"], "completed") << taskId;
  }
}

INSTANTIATE_TEST_SUITE_P(BothWaiting, NamedEstimateWalkTest,
                         testing::Values(EstimateOrder{"WeeklyFirst", weekly, flare},
                                         EstimateOrder{"FlareFirst", flare, weekly},
                                         EstimateOrder{"WeeklyFirstOnTheStudysBackEnd", weekly, flare, true},
                                         EstimateOrder{"FlareFirstOnTheStudysBackEnd", flare, weekly, true}),
                         [](const testing::TestParamInfo<EstimateOrder>& info) { return info.param.name; });

class EmptiedAnswerWalkTest : public ParticipantWalkTest, public testing::WithParamInterface<bool> {
 protected:
  std::string step(const std::string& what) const {
    return std::string(GetParam() ? "emptied-w3-studys-back-end-" : "emptied-w3-") + what;
  }
};

// POEM: "Dry skin" ticked on W3, Next, Previous, the box unticked, Next, Previous: W3 is held
// blank, and the screen shows it so. On the study's own back end no header tells the box was
// unticked: the empty answer to a checkbox question says so itself.
TEST_P(EmptiedAnswerWalkTest, ACheckboxAnswerEmptiedAfterPreviousIsStoredBlankAndShownSo) {
  if (GetParam()) {
    reachThroughAGateway();
    gateway->answerAsTheStudysBackEnd();
  }
  enrolThroughTheServer(email, password);
  std::vector<std::string> script = firstStart(email, password);
  for (const std::string& line : std::vector<std::string>{
           "tap POEM", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn", "wait-for Demo item W2", "tap Yes",
           "tap #nextBtn", "wait-for Demo item W3", "wait-for-gone Loading", snapshot(step("first")),
           "tap a. Dry skin", "tap #nextBtn", "wait-for Demo item W4",
           "tap #previousBtn", "wait-for Demo item W3", "wait-for-gone Loading", snapshot(step("ticked")),
           "tap a. Dry skin", "tap #nextBtn", "wait-for Demo item W4", "wait-for-gone Loading", "tap #previousBtn",
           "wait-for Demo item W3", "wait-for-gone Loading", snapshot(step("blank"))}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;

  const auto stored = storedAnswers(folder / "server", "survey");
  ASSERT_TRUE(stored.contains(2)) << "W3 is held, blank";
  EXPECT_EQ(stored.at(2).answer, "");
  EXPECT_EQ(stored.at(2).description, "");
  EXPECT_EQ(stored.at(1).answer, "20201") << "W2 as answered";
  EXPECT_THAT(printedAt(step("blank")), HasSubstr("Demo item W3"));
  // The outline does not tell a ticked box from an empty one; the pictures do. W3 shown blank
  // looks as it did before anything was ticked.
  const auto picture = [this](const std::string& name) {
    std::ifstream file(this->picture(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  ASSERT_FALSE(picture(step("first")).empty());
  EXPECT_TRUE(picture(step("ticked")) != picture(step("first"))) << "the tick is drawn";
  EXPECT_TRUE(picture(step("blank")) == picture(step("first"))) << "the old tick is shown again";
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, EmptiedAnswerWalkTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "OnTheStudysBackEnd" : "OnOurServer");
                         });

}  // namespace named_answers
}  // namespace e2e
