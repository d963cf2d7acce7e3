#include "src/home/eczema_survey_view_model.h"

#include <algorithm>

#include "platform/foundation/calendar.h"
#include "src/base/date_helpers.h"
#include "src/base/palette.h"
#include "src/base/reply_dates.h"

namespace app {

namespace {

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

const SurveyList* EczemaSurveyViewModel::surveyAt(int section, int row) const {
  if (section < 0 || section >= static_cast<int>(sortedDictionary.size())) return nullptr;
  const auto& surveys = sortedDictionary[static_cast<std::size_t>(section)].surveys;
  if (row < 0 || row >= static_cast<int>(surveys.size())) return nullptr;
  return &surveys[static_cast<std::size_t>(row)];
}

int EczemaSurveyViewModel::sectionCount() const { return static_cast<int>(sortedDictionary.size()); }

int EczemaSurveyViewModel::rowCount(int section) const {
  if (section < 0 || section >= static_cast<int>(sortedDictionary.size())) return 0;
  return static_cast<int>(sortedDictionary[static_cast<std::size_t>(section)].surveys.size());
}

std::string EczemaSurveyViewModel::monthTitle(int section) const {
  if (section < 0 || section >= static_cast<int>(sortedDictionary.size())) return "";
  return sortedDictionary[static_cast<std::size_t>(section)].title;
}

void EczemaSurveyViewModel::selectRow(int section, int row) {
  const SurveyList* survey = surveyAt(section, row);
  if (!survey || !opensFromList(*survey)) return;
  reloadScreen(std::to_string(survey->surveyTrueID.value_or(0)), survey->surveyName);
}

}  // namespace app
