#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/database.h"

namespace study_server {

// What the study makes of a screening answer, by the place of its choice among the question's
// choices: one that ends the screening at once (disqualified), one that the study team's review
// turns down (not eligible).
struct ScreeningRule {
  std::optional<std::size_t> disqualifies;
  std::optional<std::size_t> notEligible;
};

// The whole numbers a number question takes, as its answer row offers them: a step slider's
// steps, a scale's ruler, or the count a typed answer gives.
struct WholeNumbers {
  std::int64_t least;
  std::int64_t most;
};

// The demo study's fixed content. Every questionnaire is our own wording, named as a demo item;
// no validated instrument's text is used.
struct DemoQuestion {
  std::int64_t id;  // unique across the study: its choices are numbered from it
  std::string type;  // as the app's answer cells name them: "RADIO", "CHECKBOX", "SLIDER"...
  std::string text;
  std::string information;
  // The app shows one answer row per choice, so a free-text or date question has one too.
  std::vector<std::string> choices;
  ScreeningRule rule = {};
  // The choice that ends its questionnaire at once, its later questions not asked.
  std::optional<std::size_t> ends = std::nullopt;
  // A number question's answers ("SLIDER", "SCALE", "SCROLL BAR").
  std::optional<WholeNumbers> numbers = std::nullopt;
  // The choice whose row carries a field for the participant's own words ("other").
  std::optional<std::size_t> freeText = std::nullopt;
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
// The study drug comes in one kit a week, its dose scheduled on the week's first day at this time
// of day in UTC: 14:30, a morning in Los Angeles and a late evening in Tokyo, so each dose falls
// on its day in every zone the study offers.
constexpr std::int64_t demoDoseTimeOfDay = 14 * 60 * 60 + 30 * 60;
// The drug log lists the doses of at least the first weeks.
constexpr std::int64_t demoDoseWeeks = 4;
constexpr const char* demoStudyTitle = "Demo Eczema Study";
// The consent documents of a participant under 18: a parent's consent first, then the
// participant's own assent. An adult's is the study's consent text.
constexpr const char* demoParentConsentHtml =
    "<h2>Demo consent of a parent</h2><p>This is a demo of the study app for a participant under 18. A parent "
    "or guardian agrees here that their child may take part; the child is asked next.</p>";
constexpr const char* demoAssentHtml =
    "<h2>Demo assent</h2><p>Your parent has agreed that you may take part in this demo study. You can say no, "
    "and you can stop at any time.</p>";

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
