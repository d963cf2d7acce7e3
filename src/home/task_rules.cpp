/*
 * Decides from a task's name and segment which screen it opens. routeForTask is the central rule:
 * it tries the survey names first, and a title in the route marks the task as a survey.
 * taskHandedIn uses the same route to find out which questionnaire's step keys to settle. Names
 * are matched exactly, except that "adverse events" and "nrs pain" have a lower-cased comparison.
 */
#include "src/home/task_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "src/network/idempotency_key.h"
#include "src/network/step_names.h"

namespace app {

namespace {

std::string lowered(std::string text) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool isAdverseEvents(const std::string& name) { return lowered(name) == "adverse events"; }

struct SurveyName {
  std::string_view name;
  std::string_view title;
};

// Several names may lead to one title. Keep the size equal to the number of entries: a larger size
// would add empty ones, and an empty task name would then match.
constexpr std::array<SurveyName, 12> surveyNames{{
    {"Eczema Severity Survey", "Patient-Oriented Eczema Measure"},
    {"POEM", "Patient-Oriented Eczema Measure"},
    {"POEM - eczema questionnaire", "Patient-Oriented Eczema Measure"},
    {"Dermatology Life Quality Survey", "Dermatology Life Quality Index"},
    {"DLQI", "Dermatology Life Quality Index"},
    {"Itch Survey", "Itch Numerical Rating Score"},
    {"NRS itch", "Itch Numerical Rating Score"},
    {"NRS pain", "Pain Numerical Rating Score"},
    {"At Home Capillary Blood Draw", "At-Home Capillary Blood Draw"},
    {"At-Home Capillary Blood Draw", "At-Home Capillary Blood Draw"},
    {"PREPI", "PREPI"},
    {"EQ-5D", "EQ-5D"},
}};

std::optional<std::string> surveyTitle(const std::string& name) {
  for (const SurveyName& survey : surveyNames) {
    if (survey.name == name) return std::string(survey.title);
  }
  // Catches other spellings of case, so "NRS Pain" gets the same title as the table's "NRS pain".
  if (lowered(name) == "nrs pain") return "Pain Numerical Rating Score";
  return std::nullopt;
}

}  // namespace

bool isAcceptedTaskName(const std::string& name) {
  static constexpr std::array<std::string_view, 15> accepted{
      "Eczema Severity Survey", "Itch Survey", "DLQI", "Dermatology Life Quality Survey", "NRS itch",
      "POEM", "At Home Capillary Blood Draw", "NRS pain", "EQ-5D", "PREPI", "At-Home Capillary Blood Draw",
      "Photographs", "Voice diary", "Medication usage", "Study Drug Log"};
  return std::find(accepted.begin(), accepted.end(), name) != accepted.end() || isAdverseEvents(name);
}

std::optional<TaskRoute> routeForTask(const std::string& name, SegmentType segment) {
  // Checked before the names, so that even a survey opens nothing from the completed tasks.
  if (segment == SegmentType::Completed) return std::nullopt;
  if (auto title = surveyTitle(name)) return TaskRoute{"Main", "SurveyViewController", title, true};
  if (name == "Photographs") return TaskRoute{"Photograph", "PhotographViewController", std::nullopt, true};
  if (name == "Voice diary") return TaskRoute{"MyDiary", "MyDiaryViewController", std::nullopt, true};
  if (name == "Medication usage") return TaskRoute{"Medications", "MedicationSurveyViewController", std::nullopt, true};
  // The order matters: names above this line open from both the flare and the pending segment,
  // those below from pending only. "Study Drug Log" on a flare therefore has no route.
  if (segment == SegmentType::Flare) return std::nullopt;
  if (name == "Study Drug Log") return TaskRoute{"Medications", "DrugLogListingViewController", std::nullopt, true};
  if (isAdverseEvents(name)) return TaskRoute{"SideEffect", "AddSideEffectViewController", std::nullopt, false};
  return std::nullopt;
}

void taskHandedIn(const std::string& name, const std::string& taskId, bool flare) {
  const auto route = routeForTask(name, flare ? SegmentType::Flare : SegmentType::Pending);
  if (!route) return;
  // The flare flag goes into the key along with the id. Tasks that are neither surveys nor
  // medication usage, such as "Photographs", settle nothing here.
  if (route->surveyTitle) return QuestionnaireStepKeys::handedIn(surveyStepsKeptAs(taskId, flare));
  if (route->identifier == "MedicationSurveyViewController") {
    QuestionnaireStepKeys::handedIn(medicationStepsKeptAs(taskId, flare));
  }
}

}  // namespace app
