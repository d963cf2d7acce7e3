#include "server/corrections.h"

#include <utility>

namespace study_server {
namespace {

using Kind = CorrectionRule::Kind;

// Every call not listed undoes its first and depends on nothing but the rows it changed.
const std::pair<Handler, CorrectionRule> rules[] = {
    {signUp, {Kind::undoesFirst, "account", nullptr, true}},
    {verifyCode, {Kind::undoesFirst, "account"}},
    {editPatient, {Kind::undoesFirst, "account"}},
    {withdraw, {Kind::undoesFirst, "account"}},
    {signOut, {Kind::undoesFirst, "account"}},
    {screeningStep, {Kind::undoesFirst, "enrolment"}},
    {savePartImage, {Kind::overFirst, "enrolment"}},
    {saveConsent, {Kind::undoesFirst, "enrolment"}},
    {surveyStep, {Kind::undoesFirst, "survey", "surveyId"}},
    {flareSurveyStep, {Kind::undoesFirst, "flareSurvey", "surveyId"}},
    {medicationStep, {Kind::undoesFirst, "medication", "taskId"}},
    {medicalHistoryStep, {Kind::undoesFirst, "medicalHistory"}},
    {adverseEventStep, {Kind::undoesFirst, "adverseEvents"}},
    {adverseEventFollowUpStep, {Kind::undoesFirst, "adverseEvents"}},
    {saveAdverseEvent, {Kind::undoesFirst, "adverseEvents"}},
    {saveHealthInfo, {Kind::overFirst}},
    {saveSurveyImage, {Kind::overFirst}},
    {saveFlareSurveyImage, {Kind::overFirst}},
};

}  // namespace

CorrectionRule correctionRuleOf(Handler handler) {
  for (const auto& [listed, rule] : rules) {
    if (listed == handler) return rule;
  }
  return {};
}

std::string actsOf(const CorrectionRule& rule, const Call& call) {
  if (!rule.acts) return "";
  std::string acts = rule.acts;
  if (rule.actsNamedBy) acts += " " + call.text(rule.actsNamedBy);
  return acts;
}

}  // namespace study_server
