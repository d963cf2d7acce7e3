#include "src/surveys/survey_task_rules.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace app {

namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct TitleEntry {
  std::initializer_list<const char*> names;
  const char* title;
  // The name matches in any case.
  bool anyCase = false;
};

const TitleEntry titleTable[] = {
    {{"Eczema Severity Survey", "POEM", "POEM - eczema questionnaire"}, "Patient-Oriented Eczema Measure"},
    {{"Dermatology Life Quality Survey", "DLQI"}, "Dermatology Life Quality Index"},
    {{"Itch Survey", "NRS itch"}, "Itch Numerical Rating Score"},
    {{"NRS pain"}, "Pain Numerical Rating Score", true},
    {{"At Home Capillary Blood Draw", "At-Home Capillary Blood Draw"}, kBloodDrawTitle},
    {{"EQ-5D"}, "EQ-5D"},
    {{"PREPI"}, "PREPI"},
};

}  // namespace

std::string surveyDisplayTitle(const std::optional<std::string>& taskName) {
  if (!taskName) return "";
  for (const TitleEntry& entry : titleTable) {
    for (const char* name : entry.names) {
      if (*taskName == name || (entry.anyCase && lowered(*taskName) == lowered(name))) return entry.title;
    }
  }
  return "";
}

bool isBloodDrawTitle(const std::string& title) {
  return title == kBloodDrawTitle || lowered(title) == "at-home capillary blood draw";
}

std::optional<SurveyList> firstCurrentSurvey(const std::vector<SurveyList>& tasks) {
  for (const SurveyList& task : tasks) {
    if (task.surveyStatus == "current" && task.taskType == "survey") return task;
  }
  return std::nullopt;
}

}  // namespace app
