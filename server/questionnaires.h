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
  // Whether its screen's Previous sends the answer on screen, to be kept before moving back.
  bool keepsAnswerOnPrevious = false;
  // Whether each answer must be one of its question's (the screening, which decides who takes
  // part): one refused is answered 400 with the reason, and an empty one leaves the answer stored.
  bool checksAnswers = false;
};

// Where a questionnaire stands after one step.
struct QuestionnaireStep {
  ordered_json data;  // the reply's "data"
  bool finished = false;
  // The step was one already taken, sent again: nothing new is kept, or what finishing it makes
  // is made already.
  bool repeated = false;
};

// Carries out one step of a questionnaire: "NONE" shows the current question, "TRUE" stores the
// answer to it and moves on, "FALSE" goes back (keeping a non-empty answer first where the
// shape says so). The answers stay stored per question, so going back or coming again later
// shows them. A "TRUE" on the last question finishes it. Every step answers the question the
// server showed last, as the requests name none: a step sent again after its reply was lost
// answers the question shown in that lost reply, but for one naming only choices of another
// question, which is stored nowhere and answered with the question due, and the step that
// finished it, which answers the last question again and finishes nothing new.
QuestionnaireStep questionnaireStep(StudyState& state, const Call& call, const std::string& questionnaire,
                                    std::int64_t surveyId, std::int64_t taskId, const QuestionnaireShape& shape);

// A choice's id: its question's id and its number among the question's choices, so no two
// questions share one.
std::int64_t choiceId(const DemoQuestion& question, std::size_t index);

// How many of a questionnaire's questions the participant has answered for a task.
std::int64_t answeredCount(StudyState& state, std::int64_t userId, const std::string& questionnaire,
                           std::int64_t taskId);

}  // namespace study_server
