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
};

// What a read of where a questionnaire stands tells of a step in doubt: stored where the back end
// stands on another question than the one the step left (or past the last), and, stored, whether
// the answer on screen changed since the step went, so that change was never sent.
struct StepReadShows {
  bool stored = false;
  bool changeNotSent = false;
};

// The one rule for every questionnaire: the step that left `left`, held against a read that stands
// on `standsOn` (none past the last question) with `answerNow` on screen.
inline StepReadShows readShowsOfStep(const StepTaken& left, std::optional<std::int64_t> standsOn,
                                     const std::string& answerNow) {
  const bool stored = standsOn != std::optional<std::int64_t>(left.question);
  return {.stored = stored, .changeNotSent = stored && answerNow != left.answer};
}

}  // namespace app
