#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/database.h"

namespace study_server {

// The demo study's fixed content. Every questionnaire is our own wording, named as a demo item;
// no validated instrument's text is used.
struct DemoQuestion {
  std::int64_t id;  // unique across the study: its choices are numbered from it
  std::string type;  // as the app's answer cells name them: "RADIO", "CHECKBOX", "SLIDER"...
  std::string text;
  std::string information;
  // The app shows one answer row per choice, so a free-text or date question has one too.
  std::vector<std::string> choices;
};

struct DemoTask {
  std::string name;  // the task names the app opens
  std::string type;  // "survey", "photo", "medication", "drugLog", "voice", "adverseEvents"
  std::int64_t surveyId;
};

constexpr std::int64_t demoStudyId = 1;
// The study's days and weeks, in the seconds its times are kept in.
constexpr std::int64_t day = 24 * 60 * 60;
constexpr std::int64_t week = 7 * day;
constexpr const char* demoStudyTitle = "Demo Eczema Study";

// The questions of one questionnaire: "screening", "medication", "medicalHistory",
// "adverseEvent", "adverseEventFollowUp", or "survey" with its id.
const std::vector<DemoQuestion>& demoQuestions(const std::string& questionnaire, std::int64_t surveyId = 0);
// The tasks every study week holds.
const std::vector<DemoTask>& demoWeeklyTasks();
// The tasks a participant can take in any week when the eczema flares (the home screen's Flare
// list); only names the app opens from that list.
const std::vector<DemoTask>& demoFlareTasks();

// The demo lab result's document: a one-page PDF of our own, with `patientName` on it.
std::string demoLabDocument(const std::string& patientName);
// Its name under the server's "/documents/".
constexpr const char* demoLabDocumentName = "demo-lab-result.pdf";

// Inserts the demo study on the first start; later starts find it and change nothing.
void seedDemoStudy(Database& database);

}  // namespace study_server
