#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// A step the participant takes on a question screen: the question it leaves (numbered as the
// screen numbers its questions), what it answers there (a text that changes whenever the answer
// does), and whether it moves forward.
struct StepTaken {
  std::int64_t question = 0;
  std::string answer;
  bool forward = true;
  // The answer the question came with, stored, in the form of `answer`; none where it came with
  // none, or the questionnaire's replies do not say.
  std::optional<std::string> shownStored = std::nullopt;
};

// What a read of where a questionnaire stands tells of a step in doubt: stored where the back end
// stands on another question than the one the step left (or past the last), or where the step
// finished the questionnaire there; and, stored, whether the answer on screen changed since the
// step went, so that change was never sent.
struct StepReadShows {
  bool stored = false;
  bool changeNotSent = false;
  // Stored, and the questionnaire finished by it (`readShowsOfStep`).
  bool finished = false;
};

// The one rule for every questionnaire: the step that left `left`, held against a read that stands
// on `standsOn` (none past the last question) holding `storedThere` for that question (none where
// it holds none, or the replies do not say), with `answerNow` on screen. A finished questionnaire
// opens again at its first question with its answers kept, so a step forward that finished it from
// there (an answer that ends it early) is read on the question it left: stored where that question
// now holds the step's very answer and came with another or none. Position alone would take it for
// one not answered.
inline StepReadShows readShowsOfStep(const StepTaken& left, std::optional<std::int64_t> standsOn,
                                     const std::string& answerNow,
                                     const std::optional<std::string>& storedThere = std::nullopt) {
  const bool sameQuestion = standsOn == std::optional<std::int64_t>(left.question);
  const bool finished = sameQuestion && left.forward && storedThere && *storedThere == left.answer &&
                        left.shownStored != storedThere;
  const bool stored = !sameQuestion || finished;
  return {.stored = stored, .changeNotSent = stored && answerNow != left.answer, .finished = finished};
}

}  // namespace app
