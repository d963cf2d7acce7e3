#pragma once

#include <functional>
#include <string>

namespace app {

// What a questionnaire screen asks of its engine, whichever questionnaire the engine runs: the
// Next report once the answer is drawn, and the answers the screen's pickers hand back.
class QuestionnaireEngine {
 public:
  virtual ~QuestionnaireEngine() = default;

  // Tells the screen whether Next may be used, once it shows the answer.
  virtual void reportAnswered() = 0;
  // A step could not be sent: the answer stays as it was, ready to be shown again.
  virtual void replyFailed() = 0;
  // The screen's pickers.
  virtual void pickUnit(const std::string& unit) = 0;
  virtual void pickDate(const std::string& dateText, const std::string& milliseconds) = 0;

  // Set by the screen: open the picker (or the search) of a type.
  std::function<void(const std::string&)> reloadScreen = [](const std::string&) {};
};

}  // namespace app
