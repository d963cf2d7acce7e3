#include "src/home/eczema_surveys_view_controller.h"

#include "src/home/surveys_list_table_view_cell.h"
#include "tests/src/home/home_screen_test.h"

namespace app {
namespace {

nlohmann::json survey(std::optional<std::int64_t> id, const std::string& name, const std::string& status,
                      const std::string& start) {
  nlohmann::json made = {{"taskName", name}, {"taskStatus", status}, {"startDate", start},
                         {"dueDate", "2024-03-09T10:00:00.000+0000"}, {"surveyPercentage", 40}};
  if (id) made["taskId"] = *id;
  return made;
}

class EczemaSurveysTest : public HomeScreenTest {
 protected:
  std::shared_ptr<EczemaSurveysViewController> showList(const nlohmann::json& surveys) {
    replyTasks({{"data", {{"list", surveys}}}});
    auto screen = showScene<EczemaSurveysViewController>("Main", "EczemaSurveysViewController");
    testing_support::waitOnMainLoop([&] { return requestsTo("qir/patient/task-list") >= 2; });
    awaitReply(*screen);
    return screen;
  }
  std::vector<std::string> sectionTitles(EczemaSurveysViewController& screen) const {
    std::vector<std::string> titles;
    for (const auto& month : screen.viewModel->sortedDictionary) {
      std::string names;
      for (const auto& s : month.surveys) names += " " + s.surveyName.value_or("");
      titles.push_back(month.title + ":" + names);
    }
    return titles;
  }
};

TEST_F(EczemaSurveysTest, MonthsInDateOrderCurrentFirst) {
  auto screen = showList({survey(1, "Itch Survey", "upcoming", "2024-04-02T10:00:00.000+0000"),
                          survey(2, "POEM", "current", "2024-03-05T10:00:00.000+0000"),
                          survey(3, "DLQI", "Yet to Start", "2024-03-22T10:00:00.000+0000"),
                          survey(4, "EQ-5D", "overdue", "2024-03-01T10:00:00.000+0000"),
                          survey(5, "PREPI", "completed", "2024-03-01T10:00:00.000+0000")});
  EXPECT_EQ(sectionTitles(*screen), (std::vector<std::string>{"March 2024: POEM DLQI", "April 2024: Itch Survey"}));
  auto current = std::dynamic_pointer_cast<SurveysListTableViewCell>(screen->surveyTableView->cellForRow({0, 0}));
  auto later = std::dynamic_pointer_cast<SurveysListTableViewCell>(screen->surveyTableView->cellForRow({0, 1}));
  ASSERT_TRUE(current && later);
  EXPECT_EQ(current->dayLbl->text(), "5th");
  EXPECT_EQ(current->monthLbl->text(), "Mar");
  EXPECT_EQ(current->completionDateLbl->text(), "Due date: 03/09/2024");
  EXPECT_FALSE(current->circularProgressBar->isHidden());
  EXPECT_TRUE(current->yetToStrtLbl->isHidden());
  EXPECT_EQ(later->dayLbl->text(), "22nd");
  EXPECT_FALSE(later->yetToStrtLbl->isHidden());
  EXPECT_TRUE(later->circularProgressBar->isHidden());
  EXPECT_TRUE(shows("March 2024"));
}

TEST_F(EczemaSurveysTest, OnlyCurrentListedSurveysOpen) {
  auto screen = showList({survey(7, "DLQI", "current", "2024-03-05T10:00:00.000+0000"),
                          survey(8, "POEM", "current", "2024-03-06T10:00:00.000+0000"),
                          survey(std::nullopt, "Itch Survey", "current", "2024-03-07T10:00:00.000+0000")});
  screen->surveyTableView->simulateTapRow({0, 0});
  settle();
  EXPECT_EQ(topScreen(), "EczemaSurveysViewController");
  screen->surveyTableView->simulateTapRow({0, 1});
  settle();
  ASSERT_EQ(topScreen(), "SurveyViewController");
  EXPECT_EQ(topDouble()->launch->surveyId, "8");
  EXPECT_EQ(topDouble()->launch->surveyTitle, "Patient-Oriented Eczema Measure");
  navigation->popToRootViewController(false);
  awaitReply(*screen);
  screen->surveyTableView->simulateTapRow({0, 2});
  settle();
  ASSERT_EQ(topScreen(), "SurveyViewController");
  EXPECT_EQ(topDouble()->launch->surveyId, "0");
  EXPECT_EQ(topDouble()->launch->surveyTitle, "Itch Numerical Rating Score");
}

TEST_F(EczemaSurveysTest, AnEmptyListShowsTheEmptyLabel) {
  auto screen = showList(nlohmann::json::array());
  EXPECT_TRUE(screen->surveyTableView->isHidden());
  EXPECT_FALSE(screen->noDataFoundLbl->isHidden());
}

TEST_F(EczemaSurveysTest, AFailureShowsTheAlertOfItsWords) {
  backEnd.reply("GET", "qir/patient/task-list",
                testing_support::ScriptedReply(200, R"({"error":{"code":500,"message":"NETWORK down"}})"));
  showScene<EczemaSurveysViewController>("Main", "EczemaSurveysViewController");
  EXPECT_EQ(alertTitle(), "Please check network connection");
}

}  // namespace
}  // namespace app
