#pragma once

#include <cstdint>
#include <string>

#include "server/call.h"
#include "server/study_state.h"

namespace study_server {

// How one family of step-by-step questionnaires names its reply's members.
struct QuestionnaireShape {
  const char* questionKey;  // "surveyQuestion"
  const char* answerKey;    // "surveyAnswer"
  // The reply's "message" once the last answer is in; the app chooses its closing screen by it.
  const char* closingMessage = "Thank you, your answers are saved";
};

// Where a questionnaire stands after one step.
struct QuestionnaireStep {
  ordered_json data;  // the reply's "data"
  bool finished = false;
};

// Carries out one step of a questionnaire: "NONE" shows the current question, "TRUE" stores the
// answer to it and moves on, "FALSE" goes back. The answers stay stored per question, so going
// back or coming again later shows them. A "TRUE" on the last question finishes it. A "TRUE"
// whose answer names choices of another question only is a repeated step: it is answered with
// the question now due and stored nowhere.
QuestionnaireStep questionnaireStep(StudyState& state, const Call& call, const std::string& questionnaire,
                                    std::int64_t surveyId, std::int64_t taskId, const QuestionnaireShape& shape);

// How many of a questionnaire's questions the participant has answered for a task.
std::int64_t answeredCount(StudyState& state, std::int64_t userId, const std::string& questionnaire,
                           std::int64_t taskId);

}  // namespace study_server
