#pragma once

#include <cstdint>
#include <optional>

namespace app {

// Whether the answer on a question screen is the participant's own, given and not yet sent, and
// what a reply does to it. A screen reads where its questionnaire stands as it appears again (after
// the lock) or after a step it could not settle; such a read shows the question on screen again
// with the answer the server holds, which is not what the participant gave. The answer given stays
// until the participant changes it, or a step carrying it is answered, or a reply shows another
// question (the answer was stored, or the server stands elsewhere): then that question comes as the
// server holds it.
class UnsentAnswer {
 public:
  // The participant changed the answer to the question on screen.
  void changed() { given_ = true; }
  // A step carrying the answer was answered: what the server shows now is what it holds.
  void sent() { given_ = false; }
  // A reply shows the question `shown` (its id; none when the reply names none). Answers whether
  // the answer on screen stays as it is; otherwise the question is taken as the reply brings it.
  bool keepsAnswerFor(std::optional<std::int64_t> shown) {
    const bool keeps = given_ && shown && shown == onScreen_;
    if (!keeps) {
      onScreen_ = shown;
      given_ = false;
    }
    return keeps;
  }
  bool isGiven() const { return given_; }

 private:
  std::optional<std::int64_t> onScreen_;
  bool given_ = false;
};

}  // namespace app
