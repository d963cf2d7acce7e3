#include "server/corrections.h"

#include <utility>

#include "server/database.h"

namespace study_server {
namespace {

using Kind = CorrectionRule::Kind;

std::string surveyTask(const Call& call, const std::string&) { return call.text("surveyId"); }
std::string medicationTask(const Call& call, const std::string&) { return call.text("taskId"); }

// Where the rows an adverse-event call changes name the event: a record's id, and the task of a
// questionnaire's answers and place, which an event's questionnaires keep under its id.
constexpr std::size_t recordIdColumn = 0;
constexpr std::size_t recordKindColumn = 2;
constexpr std::size_t questionnaireTaskColumn = 2;

// The adverse event a call acted on, by the rows it changed: the event's record (made or
// rewritten) or its questionnaires' answers. A report's first opening names no event yet, and a
// new one on the form learns its id only from the list, so the call's words cannot tell it. A
// task marked done is a record of its own kind.
std::string adverseEventActedOn(const Call&, const std::string& changes) {
  for (const Change& change : changesIn(changes)) {
    const bool made = change.kind == Change::Kind::inserted;
    const Row& row = made ? change.after : change.before;
    if (change.table == "records" && row.size() > recordKindColumn &&
        (!made || textOf(row[recordKindColumn]) == "adverseEvent")) {
      return textOf(row[recordIdColumn]);
    }
    if ((change.table == "answers" || change.table == "questionnaire_positions") && row.size() > questionnaireTaskColumn) {
      return textOf(row[questionnaireTaskColumn]);
    }
  }
  return "";
}

// Every call not listed undoes its first, depends on nothing but the rows it changed, and takes
// part in the study.
const std::pair<Handler, CorrectionRule> rules[] = {
    // Once a code is asked for its account (or a wrong one entered, or a sign-in made), a
    // registration's account is in use: the form shows words that name its email address.
    {signUp,
     {.acts = "account",
      .withoutSession = true,
      .usedSinceWords = "A code has been asked for this registration's email address already, so the registration "
                        "can no longer be changed. Please sign in to go on.",
      .takesPart = false}},
    {sendCode, {.takesPart = false}},
    {resendCode, {.takesPart = false}},
    {verifyCode, {.acts = "account", .takesPart = false}},
    {editPatient, {.acts = "account", .takesPart = false}},
    {accountSettings, {.takesPart = false}},
    {saveNotificationSchedule, {.takesPart = false}},
    {withdraw, {.acts = "account", .takesPart = false}},
    {signOut, {.acts = "account", .takesPart = false}},
    {screeningStep, {.acts = enrolmentActs, .takesPart = false}},
    {savePartImage, {.kind = Kind::overFirst, .acts = enrolmentActs, .takesPart = false}},
    {saveConsent, {.acts = enrolmentActs, .takesPart = false}},
    {saveUserTasks, {.takesPart = false}},
    {surveyStep, {.acts = "survey", .runOf = surveyTask}},
    {flareSurveyStep, {.acts = "flareSurvey", .runOf = surveyTask}},
    {medicationStep, {.acts = "medication", .runOf = medicationTask}},
    {medicalHistoryStep, {.acts = "medicalHistory"}},
    {adverseEventStep, {.acts = "adverseEvent", .runOf = adverseEventActedOn}},
    {adverseEventFollowUpStep, {.acts = "adverseEvent", .runOf = adverseEventActedOn}},
    {saveAdverseEvent, {.acts = "adverseEvent", .runOf = adverseEventActedOn}},
    {saveHealthInfo, {.kind = Kind::overFirst}},
    {saveSurveyImage, {.kind = Kind::overFirst}},
    {saveFlareSurveyImage, {.kind = Kind::overFirst}},
};

}  // namespace

CorrectionRule correctionRuleOf(Handler handler) {
  for (const auto& [listed, rule] : rules) {
    if (listed == handler) return rule;
  }
  return {};
}

std::string actsOf(const CorrectionRule& rule, const Call& call, const std::string& changes) {
  if (!rule.acts) return "";
  std::string acts = rule.acts;
  if (rule.runOf) acts += " " + rule.runOf(call, changes);
  return acts;
}

}  // namespace study_server
