#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/network/records/eczema_survey_data_model.h"

namespace app {

inline constexpr const char* kBloodDrawTitle = "At-Home Capillary Blood Draw";

// The title a survey screen shows for a task name; the empty text for a name outside the table.
std::string surveyDisplayTitle(const std::optional<std::string>& taskName);
// Whether the title is the blood-draw check's, exactly or in lower case.
bool isBloodDrawTitle(const std::string& title);
// The first task of the list that is a current survey.
std::optional<SurveyList> firstCurrentSurvey(const std::vector<SurveyList>& tasks);

}  // namespace app
