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

constexpr const char* answer = "this answer";

// Every call not listed undoes its first, depends on nothing but the rows it changed, and takes
// part in the study.
const std::pair<Handler, CorrectionRule> rules[] = {
    // The registration form leads to sign-in. Once a code is asked for its account (or a wrong
    // one entered, or a sign-in made), a registration's account is in use.
    {signUp,
     {.acts = "account",
      .withoutSession = true,
      .thing = "this registration",
      .nextStep = "Please sign in to go on.",
      .changedSinceWords = "This registration's account has been used since, so the registration can no longer be "
                           "changed. Please sign in to go on.",
      .usedSinceWords = "A code has been asked for this registration's email address already, so the registration "
                        "can no longer be changed. Please sign in to go on.",
      .takesPart = false}},
    {sendCode, {.thing = "this request for a code", .takesPart = false}},
    {resendCode, {.thing = "this request for a code", .takesPart = false}},
    {verifyCode, {.acts = "account", .thing = "this code", .takesPart = false}},
    {editPatient, {.acts = "account", .thing = "this profile edit", .takesPart = false}},
    {accountSettings, {.thing = "this setting", .takesPart = false}},
    {saveNotificationSchedule, {.thing = "this notification schedule", .takesPart = false}},
    {withdraw, {.acts = "account", .thing = "this withdrawal", .takesPart = false}},
    {signOut, {.acts = "account", .thing = "this sign-out", .takesPart = false}},
    {screeningStep, {.acts = enrolmentActs, .thing = "this screening answer", .takesPart = false}},
    {savePartImage, {.kind = Kind::overFirst, .acts = enrolmentActs, .takesPart = false}},
    {saveConsent, {.acts = enrolmentActs, .thing = "this consent", .takesPart = false}},
    {saveUserTasks, {.takesPart = false}},
    {surveyStep, {.acts = "survey", .runOf = surveyTask, .thing = answer}},
    {flareSurveyStep, {.acts = "flareSurvey", .runOf = surveyTask, .thing = answer}},
    {medicationStep, {.acts = "medication", .runOf = medicationTask, .thing = answer}},
    {medicalHistoryStep, {.acts = "medicalHistory", .thing = answer}},
    {adverseEventStep, {.acts = "adverseEvent", .runOf = adverseEventActedOn, .thing = answer}},
    {adverseEventFollowUpStep, {.acts = "adverseEvent", .runOf = adverseEventActedOn, .thing = answer}},
    {saveAdverseEvent, {.acts = "adverseEvent", .runOf = adverseEventActedOn, .thing = "this adverse event"}},
    {saveHealthInfo, {.kind = Kind::overFirst}},
    {saveSurveyImage, {.kind = Kind::overFirst}},
    {saveFlareSurveyImage, {.kind = Kind::overFirst}},
    {saveAffectedImage, {.thing = "this photograph"}},
    {saveGalleryImage, {.thing = "this photograph"}},
    {saveEstimation, {.thing = "this estimate"}},
    {saveAppointment, {.thing = "this appointment"}},
    {saveVoiceNote, {.thing = "this voice note"}},
    {saveTextNote, {.thing = "this note"}},
    {savePhotoDiary, {.thing = "this photo-diary entry"}},
    {saveTicket, {.thing = "this ticket"}},
    {addMedicine, {.thing = "this medicine"}},
    {updateMedication, {.thing = "this end date"}},
    {saveEnvironment, {.thing = "this environment record"}},
    {saveDrugLog, {.thing = "this dose"}},
};

std::string capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

CorrectionRule correctionRuleOf(Handler handler) {
  for (const auto& [listed, rule] : rules) {
    if (listed == handler) return rule;
  }
  return {};
}

std::string refusalWords(const CorrectionRule& rule, CorrectionRefusal why) {
  const std::string thing = rule.thing;
  const std::string unchangeable = ", so it can no longer be changed. " + std::string(rule.nextStep);
  switch (why) {
    case CorrectionRefusal::keptBeforeUpgrade:
      return capitalised(thing) + " was first sent before the study's server was upgraded" + unchangeable;
    case CorrectionRefusal::builtOnSince:
      return "What you have sent since builds on " + thing + unchangeable;
    case CorrectionRefusal::changedSince:
      if (rule.changedSinceWords) return rule.changedSinceWords;
      return "What " + thing + " was first sent with has been changed since" + unchangeable;
    case CorrectionRefusal::usedSince:
      if (rule.usedSinceWords) return rule.usedSinceWords;
      return "What " + thing + " first made has been used since" + unchangeable;
  }
  return "";
}

std::string actsOf(const CorrectionRule& rule, const Call& call, const std::string& changes) {
  if (!rule.acts) return "";
  std::string acts = rule.acts;
  if (rule.runOf) acts += " " + rule.runOf(call, changes);
  return acts;
}

}  // namespace study_server
