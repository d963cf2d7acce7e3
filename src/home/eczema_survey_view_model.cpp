#include "src/home/eczema_survey_view_model.h"

#include <algorithm>

#include "platform/foundation/calendar.h"
#include "src/base/date_helpers.h"
#include "src/base/palette.h"
#include "src/base/reply_dates.h"
#include "src/home/surveys_list_table_view_cell.h"

namespace app {

namespace {

constexpr platform::CGFloat headerHeight = 25;
constexpr platform::CGFloat footerHeight = 15;

bool opensFromList(const SurveyList& survey) {
  static constexpr std::array<const char*, 5> names{"Eczema Severity Survey", "Itch Survey",
                                                    "Dermatology Life Quality Survey", "POEM", "NRS itch"};
  return survey.surveyStatus == "current" && survey.surveyName &&
         std::find(names.begin(), names.end(), *survey.surveyName) != names.end();
}

}  // namespace

std::string EczemaSurveyViewModel::displayDate(const std::optional<std::string>& replyDate) {
  return writeReplyDate(replyDateOrNow(replyDate), "MM/dd/yyyy");
}

void EczemaSurveyViewModel::groupSurveysByStatus(const EczemaSurveyModel& reply) {
  taskList = reply.list.value_or(std::vector<SurveyList>{});
  std::array<std::vector<SurveyList>, 2> sections;
  for (const SurveyList& survey : taskList) {
    if (survey.surveyStatus == "current") {
      sections[0].push_back(survey);
    } else if (survey.surveyStatus == "Yet to Start" || survey.surveyStatus == "upcoming") {
      sections[1].push_back(survey);
    }
  }
  sectData = std::move(sections);
  buildMonthSections();
}

void EczemaSurveyViewModel::buildMonthSections() {
  sortedDictionary.clear();
  const platform::Calendar calendar = platform::Calendar::current();
  for (const auto& kind : sectData) {
    for (const SurveyList& survey : kind) {
      const platform::Date start = replyDateOrNow(survey.startDate);
      const int monthIndex = calendar.component(platform::Calendar::Component::year, start) * 12 +
                             calendar.component(platform::Calendar::Component::month, start);
      auto month = std::find_if(sortedDictionary.begin(), sortedDictionary.end(),
                                [&](const SurveyMonth& section) { return section.monthIndex == monthIndex; });
      if (month == sortedDictionary.end()) {
        sortedDictionary.push_back({dateToString(start, "MMMM yyyy"), monthIndex, {}});
        month = std::prev(sortedDictionary.end());
      }
      month->surveys.push_back(survey);
    }
  }
  std::stable_sort(sortedDictionary.begin(), sortedDictionary.end(),
                   [](const SurveyMonth& a, const SurveyMonth& b) { return a.monthIndex < b.monthIndex; });
}

const SurveyList* EczemaSurveyViewModel::surveyAt(platform::IndexPath indexPath) const {
  if (indexPath.section < 0 || indexPath.section >= static_cast<int>(sortedDictionary.size())) return nullptr;
  const auto& surveys = sortedDictionary[static_cast<std::size_t>(indexPath.section)].surveys;
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(surveys.size())) return nullptr;
  return &surveys[static_cast<std::size_t>(indexPath.row)];
}

int EczemaSurveyViewModel::numberOfSections(platform::UITableView&) {
  return static_cast<int>(sortedDictionary.size());
}

int EczemaSurveyViewModel::numberOfRowsInSection(platform::UITableView&, int section) {
  if (section < 0 || section >= static_cast<int>(sortedDictionary.size())) return 0;
  return static_cast<int>(sortedDictionary[static_cast<std::size_t>(section)].surveys.size());
}

std::shared_ptr<platform::UITableViewCell> EczemaSurveyViewModel::cellForRowAt(platform::UITableView& table,
                                                                              platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<SurveysListTableViewCell>(SurveysListTableViewCell::nibName, indexPath);
  const SurveyList* survey = surveyAt(indexPath);
  if (cell && survey) cell->fill(*survey, displayDate(survey->dueDate));
  return cell;
}

void EczemaSurveyViewModel::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  const SurveyList* survey = surveyAt(indexPath);
  if (!survey || !opensFromList(*survey)) return;
  reloadScreen(std::to_string(survey->surveyTrueID.value_or(0)), survey->surveyName);
}

platform::CGFloat EczemaSurveyViewModel::heightForHeaderInSection(platform::UITableView&, int) { return headerHeight; }

std::shared_ptr<platform::UIView> EczemaSurveyViewModel::viewForHeaderInSection(platform::UITableView& table,
                                                                               int section) {
  const platform::CGRect frame{0, 0, table.frame().width(), headerHeight};
  auto header = std::make_shared<platform::UIView>(frame);
  auto label = std::make_shared<platform::UILabel>(platform::CGRect{16, 0, frame.width() - 16, headerHeight});
  if (section >= 0 && section < static_cast<int>(sortedDictionary.size())) {
    label->setText(sortedDictionary[static_cast<std::size_t>(section)].title);
  }
  label->setTextColor(platform::UIColor::black());
  label->setFont(label->font().withSize(12));
  header->addSubview(label);
  return header;
}

platform::CGFloat EczemaSurveyViewModel::heightForFooterInSection(platform::UITableView&, int) { return footerHeight; }

std::shared_ptr<platform::UIView> EczemaSurveyViewModel::viewForFooterInSection(platform::UITableView&, int) {
  return std::make_shared<platform::UIView>(platform::CGRect{0, 0, 0, footerHeight});
}

void EczemaSurveyViewModel::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  handleScroll(scrollView.contentOffset().y);
}

}  // namespace app
