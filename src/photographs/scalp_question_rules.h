#pragma once

#include <optional>
#include <string>

namespace app {

// The two optional scalp questions (right side, then left side) and the yes-or-no answer on
// screen. A tap flips the tapped button; when it ends selected the other is cleared and the answer
// is the tapped one, when it ends cleared the answer is the opposite one.
class ScalpQuestionRules {
 public:
  struct Question {
    const char* text;
    const char* photoTitle;
    const char* photoDesc;
    const char* storedKey;
  };

  // Shows question `currentQuestionCount` unanswered.
  void setupQuestion();
  void tapYes();
  void tapNo();
  // Moves on to the next question.
  void nextQuestion() { ++currentQuestionCount_; }

  // 1 (right side) or 2 (left side); none past the two questions.
  std::optional<int> currentQues() const { return currentQues_; }
  int currentQuestionCount() const { return currentQuestionCount_; }
  // The question on screen; none past the two questions.
  std::optional<Question> question() const;
  bool isLeftSide() const { return currentQues_ && *currentQues_ >= 2; }
  // True for yes, false for no, none while unanswered.
  std::optional<bool> isProceed() const { return isProceed_; }
  bool yesSelected() const { return yesSelected_; }
  bool noSelected() const { return noSelected_; }

 private:
  void tap(bool yes);

  int currentQuestionCount_ = 1;
  std::optional<int> currentQues_;
  std::optional<bool> isProceed_;
  bool yesSelected_ = false;
  bool noSelected_ = false;
};

}  // namespace app
