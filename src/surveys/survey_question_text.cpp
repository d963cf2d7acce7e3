#include "src/surveys/survey_question_text.h"

#include "src/base/screen_font.h"

namespace app {

platform::NSAttributedString emphasisedQuestion(const std::string& text, std::int64_t indexQues) {
  platform::NSTextAttributes regular;
  regular.font = screenFont("Roboto-Regular", 18);
  platform::NSAttributedString shown(text, regular);
  if (indexQues == 0) return shown;
  const std::string phrase = indexQues == 1 ? "on average" : "worst itch";
  const std::size_t at = text.find(phrase);
  if (at == std::string::npos) return shown;
  platform::NSTextAttributes bold;
  bold.font = screenFont("Roboto-Bold", 18);
  shown.addAttributes(bold, at, phrase.size());
  return shown;
}

}  // namespace app
