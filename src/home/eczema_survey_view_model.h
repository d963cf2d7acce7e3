#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/home/home_view_model.h"
#include "src/network/records/eczema_survey_data_model.h"

namespace app {

// The surveys starting in one month, under its title ("March 2024").
struct SurveyMonth {
  std::string title;
  int monthIndex = 0;  // year × 12 + month, for the order of the sections
  std::vector<SurveyList> surveys;
};

// The survey list: the current and not-yet-started surveys of the task-list reply under the month
// each starts in, months in date order. The rows are drawn by `SurveyRows`.
class EczemaSurveyViewModel {
 public:
  std::function<void(const std::optional<std::string>& idText, const std::optional<std::string>& name)> reloadScreen =
      [](const auto&, const auto&) {};
  std::function<void(double offset)> handleScroll = [](double) {};

  std::vector<SurveyList> taskList;
  // Current, then "Yet to Start" and "upcoming".
  std::array<std::vector<SurveyList>, 2> sectData;
  std::vector<SurveyMonth> sortedDictionary;

  // Rebuilds the sections and the months from the reply's list.
  void groupSurveysByStatus(const EczemaSurveyModel& reply);

  // A reply date as "MM/dd/yyyy" in the device's zone; an unreadable one counts as now.
  static std::string displayDate(const std::optional<std::string>& replyDate);

  int sectionCount() const;
  int rowCount(int section) const;
  // The month's title, empty outside the months.
  std::string monthTitle(int section) const;
  // The survey a row shows; none outside the months.
  const SurveyList* surveyAt(int section, int row) const;
  // A tapped row opens a current survey of the kinds the list opens.
  void selectRow(int section, int row);

 private:
  void buildMonthSections();
};

}  // namespace app
