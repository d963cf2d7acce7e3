#pragma once

#include <cstdint>
#include <string>

#include "server/call.h"
#include "server/demo_study.h"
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
  // The step was one already taken, sent again: what finishing it makes is made already.
  bool repeated = false;
};

// Carries out one step of a questionnaire: "NONE" shows the current question, "TRUE" stores the
// answer to it and moves on, "FALSE" goes back. The answers stay stored per question, so going
// back or coming again later shows them. A "TRUE" on the last question finishes it. A "TRUE"
// that repeats the last step word for word is that step again: its answer replaces the one that
// step stored and it is answered with the question now due, whatever the kind of answer. One
// whose answer names choices of another question only is answered the same way and stored
// nowhere.
QuestionnaireStep questionnaireStep(StudyState& state, const Call& call, const std::string& questionnaire,
                                    std::int64_t surveyId, std::int64_t taskId, const QuestionnaireShape& shape);

// A choice's id: its question's id and its number among the question's choices, so no two
// questions share one.
std::int64_t choiceId(const DemoQuestion& question, std::size_t index);

// How many of a questionnaire's questions the participant has answered for a task.
std::int64_t answeredCount(StudyState& state, std::int64_t userId, const std::string& questionnaire,
                           std::int64_t taskId);

}  // namespace study_server
