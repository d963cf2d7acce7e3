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
  // Whether each question must be answered and a step name only the questionnaire's questions
  // (the screening, which decides who takes part): an empty answer leaves the answer stored
  // unless the phone tells the participant emptied it (answerClearedHeader) or it answers a
  // checkbox question (whose screens send the ticks on screen), else it is refused with a 400.
  bool checksAnswers = false;
  // Whether one question may be left blank (the scored surveys): an empty answer to a question
  // with none stored is kept as blank while no other question is, else refused with the rule's
  // words. The reply's "skipCount" counts the blanks of the other questions.
  bool leavesOneBlank = false;
  // Whether the stored answer's "choiceDescription" gives the texts typed for its "other" choices
  // (the JSON object the step sent as "choiceDescString") rather than the answer's words.
  bool choiceDescriptionIsOtherTexts = false;
  // How its screens name the choice a step chose. Every questionnaire's answers are checked
  // against its question's choices (and a number question's against its range, a date
  // question's against today) whatever else it checks; what a participant typed beside a choice
  // rides in the description and is not.
  enum class ChoiceNamed {
    byId,  // the choice's id as "answer" (a checkbox's ids joined with ","): the screening, surveys
    // Its id or its words as "answer", or with none its words as "answerDescription": the
    // medication questionnaire and the participant information, whose screens send either
    byIdOrWords,
    byWords,  // its words as "answer" (a checkbox's joined with ",", as listed): the adverse events
  };
  ChoiceNamed choicesNamed = ChoiceNamed::byId;
};

// Where a questionnaire stands after one step.
struct QuestionnaireStep {
  ordered_json data;  // the reply's "data"
  bool finished = false;
  // Finished by an answer that ends it before its last question ("No" to whether any medicine
  // was used): what its later questions would name is not made.
  bool declined = false;
};

// Carries out one step of a questionnaire: "NONE" shows the current question, "TRUE" stores the
// answer to it and moves on, "FALSE" keeps the answer on screen (when not empty; an emptied one
// takes the stored answer away) and goes back.
// The answers stay stored per question, so going back or coming again later shows them. A
// "TRUE" on the last question, or with a choice that ends the questionnaire, finishes it.
// A step answers the question the server showed last, as sent, unless it names another of the
// questionnaire's questions ("quesID", the question's id; where answers are checked, one naming
// none is refused) or is the repeat of a keyed step
// (idempotency.h): then it answers the question its first try answered, and leaves the
// questionnaire where the first try left it.
QuestionnaireStep questionnaireStep(StudyState& state, const Call& call, const std::string& questionnaire,
                                    std::int64_t surveyId, std::int64_t taskId, const QuestionnaireShape& shape);

// Forgets a participant's answers to one questionnaire of one task and where it stood: it starts
// empty at its first question.
void startAfresh(StudyState& state, std::int64_t userId, const std::string& questionnaire, std::int64_t taskId);

// A choice's id: its question's id and its number among the question's choices, so no two
// questions share one.
std::int64_t choiceId(const DemoQuestion& question, std::size_t index);

// How many of a questionnaire's questions the participant has answered for a task.
std::int64_t answeredCount(StudyState& state, std::int64_t userId, const std::string& questionnaire,
                           std::int64_t taskId);

}  // namespace study_server
